/*
 * Converts between QString and CP932 bytes with ICU's windows-31j converter, one per thread, reset
 * before each use so no state carries over between calls. Each direction sizes a buffer for the
 * worst case, converts, and cuts the buffer to the written length. An empty input or an ICU
 * failure gives an empty result.
 */
#include "common/Cp932.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>

namespace mdr::cp932 {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread, opened on first use; its state is reset before every call.
UConverter* converter() {
    // Opened once per thread on first use; throws std::runtime_error when ICU has no windows-31j.
    thread_local ConverterPtr instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr opened(ucnv_open("windows-31j", &status));
        if (U_FAILURE(status) || !opened) throw std::runtime_error("ICU converter windows-31j is not available");
        ucnv_setSubstChars(opened.get(), "?", 1, &status);
        return opened;
    }();
    ucnv_reset(instance.get());
    return instance.get();
}

const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

}  // namespace

QByteArray encode(const QString& text) {
    if (text.isEmpty()) return {};
    UConverter* cnv = converter();
    const auto length = static_cast<int32_t>(text.size());
    // ICU's worst-case size: 10 UTF-16 units with a maximum character size of 2 give (10 + 10) * 2
    // = 40 bytes.
    QByteArray bytes(UCNV_GET_MAX_BYTES_FOR_STRING(length, ucnv_getMaxCharSize(cnv)), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t written =
        ucnv_fromUChars(cnv, bytes.data(), static_cast<int32_t>(bytes.size()), utf16(text), length, &status);
    if (U_FAILURE(status)) return {};
    bytes.truncate(written);
    return bytes;
}

QString decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    UConverter* cnv = converter();
    // A CP932 byte gives at most one UTF-16 unit; twice that leaves room for odd input.
    QString text(bytes.size() * 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = ucnv_toUChars(cnv, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                    bytes.constData(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return {};
    text.truncate(written);
    return text;
}

qsizetype byteLength(const QString& text) { return encode(text).size(); }

bool isLeadByte(char byte) {
    // The byte is read as unsigned, so bytes from 0x80 up compare as 128 to 255 instead of
    // negative values.
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

}  // namespace mdr::cp932

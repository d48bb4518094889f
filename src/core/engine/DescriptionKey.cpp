#include "engine/DescriptionKey.h"

#include "common/TextRoutines.h"

#include <algorithm>

namespace mdr {

namespace {
constexpr QChar kSlash(0xFF0F);  // ／
constexpr std::string_view kSlashUtf8("\xEF\xBC\x8F");
}  // namespace

QString descriptionKey(const QString& tekiyou1) {
    const qsizetype slash = tekiyou1.indexOf(kSlash);
    QString key = truncateUtf16(slash >= 0 ? tekiyou1.left(slash) : tekiyou1, kDescriptionKeyLength);
    return key.isEmpty() ? QString::fromUtf8(kOtherDescription) : key;
}

std::string_view descriptionKeyUtf8(std::string_view text) {
    const size_t slash = text.find(kSlashUtf8);
    if (slash != std::string_view::npos) text = text.substr(0, slash);

    // A UTF-8 text of at most 40 bytes has at most 40 UTF-16 units. Longer ones are cut
    // after 40 units; a character outside the BMP (two units) that would end on unit 41
    // is left out, as truncateUtf16 leaves out a surrogate pair split at its end.
    if (text.size() > static_cast<size_t>(kDescriptionKeyLength)) {
        size_t pos = 0;
        int units = 0;
        while (pos < text.size()) {
            const auto lead = static_cast<unsigned char>(text[pos]);
            size_t bytes = 1;
            int width = 1;
            if (lead >= 0xF0) {
                bytes = 4;
                width = 2;
            } else if (lead >= 0xE0) {
                bytes = 3;
            } else if (lead >= 0xC0) {
                bytes = 2;
            }
            if (units + width > kDescriptionKeyLength) break;
            units += width;
            pos = std::min(pos + bytes, text.size());
        }
        text = text.substr(0, pos);
    }
    if (text.empty()) return std::string_view(kOtherDescription);
    return text;
}

}  // namespace mdr

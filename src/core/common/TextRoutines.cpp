/*
 * Truncation by UTF-16 units or CP932 bytes that never splits a surrogate pair or a character,
 * blank removal, and the text after a full-width slash.
 */
#include "common/TextRoutines.h"

#include "common/Cp932.h"

namespace mdr {

namespace {
constexpr QChar halfWidthBlank = u' ';
constexpr QChar fullWidthBlank = u'\u3000';
constexpr QChar fullWidthSlash = u'\uFF0F';  // "／"
constexpr qsizetype afterSlashLimit = 100;
}  // namespace

QString truncateUtf16(const QString& text, qsizetype n) {
    if (n <= 0) return {};
    if (text.size() <= n) return text;
    // For example, with n = 3 and "ab" followed by a surrogate pair, the third unit is a high
    // surrogate, so "ab" is returned.
    if (text.at(n - 1).isHighSurrogate()) return text.left(n - 1);
    return text.left(n);
}

qsizetype cp932Width(char32_t c) {
    if (c < 0x80) return 1;
    if (c >= 0xFF61 && c <= 0xFF9F) return 1;  // half-width katakana
    // A character the code page lacks counts as a double-byte one.
    const QByteArray bytes = cp932::encode(QString::fromUcs4(&c, 1));
    // A "?" from the encoder marks a character CP932 lacks; the character "?" itself returns 1
    // earlier.
    return bytes == "?" ? 2 : bytes.size();
}

QString truncateCp932(const QString& text, qsizetype n) {
    if (n <= 0) return {};
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A lone surrogate is counted as a character of its own.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        bytes += cp932Width(c);
        // For example, with n = 3 and "aあb", the count goes 1, 3, 4; 4 is over the limit, so "aあ"
        // is returned.
        if (bytes > n) break;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

QString removeSpaces(const QString& text) {
    QString result = text;
    result.remove(halfWidthBlank);
    result.remove(fullWidthBlank);
    return result;
}

QString afterSlash(const QString& text) {
    const qsizetype slash = text.indexOf(fullWidthSlash);
    if (slash < 0) return text;
    // The blanks are counted over the whole text, including the part before the slash; the slash
    // itself is not kept.
    return QString(text.count(halfWidthBlank), halfWidthBlank) + QString(text.count(fullWidthBlank), fullWidthBlank) +
           truncateUtf16(text.mid(slash + 1), afterSlashLimit);
}

}  // namespace mdr

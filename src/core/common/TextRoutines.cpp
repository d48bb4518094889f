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
    if (text.at(n - 1).isHighSurrogate()) return text.left(n - 1);
    return text.left(n);
}

QString truncateCp932(const QString& text, qsizetype n) {
    if (n <= 0) return {};
    const QByteArray bytes = cp932::encode(text);
    if (bytes.size() <= n) return cp932::decode(bytes);
    // Walk character by character: a trail byte can look like a lead byte.
    qsizetype end = 0;
    while (end < n) {
        const bool doubleByte = cp932::isLeadByte(bytes.at(end)) && end + 1 < bytes.size();
        if (!doubleByte) {
            ++end;
        } else if (end + 1 < n) {
            end += 2;
        } else {
            break;  // the n-th byte starts a double-byte character
        }
    }
    return cp932::decode(bytes.left(end));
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
    return QString(text.count(halfWidthBlank), halfWidthBlank) + QString(text.count(fullWidthBlank), fullWidthBlank) +
           truncateUtf16(text.mid(slash + 1), afterSlashLimit);
}

}  // namespace mdr

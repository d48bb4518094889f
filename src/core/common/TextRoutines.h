#pragma once
// Text trimming and truncation shared by the screens; they respect surrogate pairs and
// double-byte characters of the Japanese code page.

#include <QString>

namespace mdr {

// The first n UTF-16 units of the text; n-1 when the n-th unit is the first half of a
// surrogate pair; the whole text when it is not longer than n.
QString truncateUtf16(const QString& text, qsizetype n);

// The first n bytes of the text in CP932; n-1 when the n-th byte is the lead byte of a
// double-byte character. The result always fits the code page: characters CP932 cannot hold
// come back as "?".
QString truncateCp932(const QString& text, qsizetype n);

// The text with every half-width (U+0020) and full-width (U+3000) blank deleted.
QString removeSpaces(const QString& text);

// Unchanged when the text holds no "／"; otherwise one half-width blank for every half-width
// blank of the text, then one full-width blank for every full-width blank, then at most 100
// characters after the first "／".
QString afterSlash(const QString& text);

}  // namespace mdr

#pragma once
// Text trimming and truncation shared by the screens; they respect surrogate pairs and
// double-byte characters of the Japanese code page.

#include <QString>

namespace mdr {

// The first n UTF-16 units of the text; n-1 when the n-th unit is the first half of a
// surrogate pair; the whole text when it is not longer than n.
QString truncateUtf16(const QString& text, qsizetype n);

// The bytes the character takes in CP932; a character the code page lacks counts as two.
qsizetype cp932Width(char32_t c);

// The longest start of the text that takes at most n bytes in CP932 (a character is never
// split). Every character is kept as it is: one CP932 lacks counts as two bytes.
QString truncateCp932(const QString& text, qsizetype n);

// The text with every half-width (U+0020) and full-width (U+3000) blank deleted.
QString removeSpaces(const QString& text);

// Unchanged when the text holds no "／"; otherwise one half-width blank for every half-width
// blank of the text, then one full-width blank for every full-width blank, then at most 100
// characters after the first "／".
QString afterSlash(const QString& text);

}  // namespace mdr

#pragma once
// The Japanese Windows code page (CP932, Shift-JIS with the Windows extensions) through ICU.
// Used for byte limits of texts such as the 40-byte descriptions and for Shift-JIS files.

#include <QByteArray>
#include <QString>

namespace mdr::cp932 {

// The text in CP932. A character the code page cannot hold becomes "?" (one byte), as the
// Windows conversion does.
QByteArray encode(const QString& text);
// CP932 bytes as text. A byte sequence that is not CP932 becomes a substitution character.
QString decode(const QByteArray& bytes);
// The number of CP932 bytes of the text (encode(text).size()).
qsizetype byteLength(const QString& text);
// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool isLeadByte(char byte);

}  // namespace mdr::cp932

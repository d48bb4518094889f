#pragma once
// Rich text (RTF) as the settlement report's note keeps it: the text of a document read, and a
// plain text written as a document. Our own small reader: groups, control words and symbols,
// "\par" and "\line" as line breaks, "\tab", "\'xx" bytes in the document's code page (CP932
// unless "\ansicpg" names another single-byte one), "\uN" characters with their "\ucN"
// replacement characters skipped, "\binN" data skipped, and the destinations that hold no text
// (font and colour tables, style sheets, document information, pictures, fields' instructions,
// every "\*" group) left out. Formatting is not kept.

#include <QByteArray>
#include <QString>

namespace mdr::richtext {

// True when the bytes start like an RTF document ("{\rtf", blanks before it allowed).
bool isRichText(const QByteArray& bytes);

// The text of a document, paragraphs separated by "\n", without trailing line breaks. Bytes that
// are no RTF document are taken as plain CP932 text.
QString plainText(const QByteArray& document);

// A document holding the text: one paragraph per line, characters of CP932 as "\'xx" escapes,
// any other character as "\uN?". plainText(fromPlainText(t)) gives t back (line breaks as "\n",
// trailing ones dropped).
QByteArray fromPlainText(const QString& text);

}  // namespace mdr::richtext

#pragma once
// Reading back what a PDF of our writer shows, for tests of the printed reports.

#include <QByteArray>
#include <QStringList>

namespace mdr::print {

// The text objects of a PDF in the order they were written, read back through the font's
// ToUnicode map (a report with one font has one). Enough for the PDFs our writer makes: every
// stream deflated, each text object a run of two-byte glyph codes shown with Tj.
QStringList pdfTextRuns(const QByteArray& pdf);

// The same runs in their compatibility forms: where the font draws several code points with
// one glyph (金 and the radical ⾦, a blank and a tab) the PDF's map names the lowest of them.
QStringList normalizedTexts(QStringList texts);

}  // namespace mdr::print

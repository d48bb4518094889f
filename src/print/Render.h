#pragma once
// Painting laid-out pages: into any painter, an image, a printer, the print preview (from
// which the user prints or saves a PDF) and a PDF file. The same items are drawn everywhere.

#include "Layout.h"

#include "common/Outcome.h"

#include <QImage>

#include <functional>

class QDialog;
class QPainter;
class QPrinter;
class QWidget;

namespace mdr::print {

// Paints one page with the painter's origin at the paper's top-left corner, scaled by the
// resolution of the painter's device.
void paintPage(QPainter& painter, const LaidOutPage& page);

// One page as an image (white paper) of `dpi` dots per inch.
QImage renderPage(const LaidOutReport& report, int index, int dpi = 150);

// Sets the printer to the report's paper and orientation (whole sheet, no margins of its own)
// and prints the pages of the printer's page range (all when none is chosen).
bool printReport(QPrinter& printer, const LaidOutReport& report);

// Writes the report as a PDF with its fonts embedded.
Outcome writePdf(const QString& path, const LaidOutReport& report);

// Shows the report in the print preview. `run` shows the dialog and returns its result: the
// screens pass ui::Modal::run so tests can drive it; empty runs the dialog's own modal loop.
using DialogRunner = std::function<int(QDialog&)>;
int previewReport(QWidget* parent, const LaidOutReport& report, const DialogRunner& run = {});

} // namespace mdr::print

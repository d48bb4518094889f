#pragma once
// Painting laid-out pages into any painter, an image and a PDF file (Qt Gui only: what the
// command-line tool needs). Printer and print preview are in Preview.h.

#include "Layout.h"

#include "common/Outcome.h"

#include <QImage>
#include <QPageLayout>

class QPainter;

namespace mdr::print {

// The report's paper and orientation as a page layout of the whole sheet, without margins.
QPageLayout pageLayoutOf(const LaidOutReport& report);

// Paints one page with the painter's origin at the paper's top-left corner, scaled by the
// resolution of the painter's device.
void paintPage(QPainter& painter, const LaidOutPage& page);

// One page as an image (white paper) of `dpi` dots per inch.
QImage renderPage(const LaidOutReport& report, int index, int dpi = 150);

// Writes the report as a PDF with its fonts embedded.
Outcome writePdf(const QString& path, const LaidOutReport& report);

}  // namespace mdr::print

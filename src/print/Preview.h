#pragma once
// The report on a printer and in the print preview, from which the user prints or saves a PDF.

#include "Render.h"

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace mdr::print {

// Sets the printer to the report's paper and orientation (whole sheet, no margins of its own)
// and prints the pages of the printer's page range (all when none is chosen).
bool printReport(QPrinter& printer, const LaidOutReport& report);

// Shows the report in the print preview. `run` shows the dialog and returns its result: the
// screens pass ui::Modal::run so tests can drive it; empty runs the dialog's own modal loop.
using DialogRunner = std::function<int(QDialog&)>;
int previewReport(QWidget* parent, const LaidOutReport& report, const DialogRunner& run = {});

}  // namespace mdr::print

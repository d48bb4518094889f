#pragma once
// The one way a screen shows a printed report: the report is built under the error boundary
// with the wait cursor, a report with nothing to print shows its message instead, and the
// pages open in the print preview through Modal::run.

#include "print/reports/ReportParts.h"

#include <functional>

class QWidget;

namespace mdr::ui {

// True when the preview was shown; `shown` (optional) receives its pages.
bool showPrintPreview(QWidget* parent, const std::function<print::PrintResult()>& build,
                      print::LaidOutReport* shown = nullptr);

}  // namespace mdr::ui

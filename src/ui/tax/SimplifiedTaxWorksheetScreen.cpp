#include "ui/tax/SimplifiedTaxWorksheetScreen.h"

#include "print/reports/TaxWorksheetReport.h"

namespace mdr::ui {

SimplifiedTaxWorksheetScreen::SimplifiedTaxWorksheetScreen(TaxWorksheetService& worksheet,
                                                           const print::TaxWorksheetPrinter& printer, QWidget* parent)
    : TaxWorksheetScreen(worksheet, printer, "syohizei2", QString::fromUtf8(print::kSimplifiedWorksheetTitle),
                         QString(), parent) {}

}  // namespace mdr::ui

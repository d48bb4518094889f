#include "ui/tax/GeneralTaxWorksheetScreen.h"

#include "print/reports/TaxWorksheetReport.h"
#include "tax/TaxCategories.h"

namespace mdr::ui {

GeneralTaxWorksheetScreen::GeneralTaxWorksheetScreen(TaxWorksheetService& worksheet,
                                                     const print::TaxWorksheetPrinter& printer, QWidget* parent)
    : TaxWorksheetScreen(worksheet, printer, "syohizei", QString::fromUtf8(print::kGeneralWorksheetTitle),
                         generalWorksheetCategoryLine(), parent) {}

}  // namespace mdr::ui

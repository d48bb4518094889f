#pragma once
// "消費税計算資料" under the simplified method: the summary "集計一覧表" (WTBL9) by sales account
// and business class, and the list "取引明細" (WTBL9b) of every side of a taxable sales account.

#include "ui/tax/TaxWorksheetScreen.h"

namespace mdr::ui {

class SimplifiedTaxWorksheetScreen : public TaxWorksheetScreen {
    Q_OBJECT
public:
    // worksheet: a service of the simplified method.
    SimplifiedTaxWorksheetScreen(TaxWorksheetService& worksheet, const print::TaxWorksheetPrinter& printer,
                                 QWidget* parent = nullptr);
};

}  // namespace mdr::ui

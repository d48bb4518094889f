#pragma once
// "消費税計算資料" under the general method: the summary "消費税計算" (WTBL) by account and tax
// category, the list "消費税仕訳一覧表" (WTBL2) of every side of a FlgF-1 account, and the line of
// category codes under the head.

#include "ui/tax/TaxWorksheetScreen.h"

namespace mdr::ui {

class GeneralTaxWorksheetScreen : public TaxWorksheetScreen {
    Q_OBJECT
public:
    // worksheet: a service of the general method.
    GeneralTaxWorksheetScreen(TaxWorksheetService& worksheet, const print::TaxWorksheetPrinter& printer,
                              QWidget* parent = nullptr);
};

}  // namespace mdr::ui

#include "ui/accounts/AccountListPrint.h"

#include "print/reports/ChartListPrinter.h"
#include "ui/widgets/PrintPreview.h"

namespace mdr::ui {

void previewAccountList(const print::ChartListPrinter& printer, QWidget* parent) {
    showPrintPreview(parent, [&] { return printer.accountList(); });
}

void previewSubAccountList(const print::ChartListPrinter& printer, QWidget* parent) {
    showPrintPreview(parent, [&] { return printer.subAccountList(); });
}

}  // namespace mdr::ui

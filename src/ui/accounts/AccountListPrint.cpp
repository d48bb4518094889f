#include "ui/accounts/AccountListPrint.h"

#include "print/reports/AccountListReport.h"
#include "print/reports/SubAccountListReport.h"
#include "store/Workspace.h"
#include "ui/widgets/PrintPreview.h"

namespace mdr::ui {

void previewAccountList(Workspace& workspace, QWidget* parent) {
    showPrintPreview(parent, [&] { return print::runAccountListPrint(workspace.unit); });
}

void previewSubAccountList(Workspace& workspace, QWidget* parent) {
    showPrintPreview(parent, [&] { return print::runSubAccountListPrint(workspace.unit); });
}

}  // namespace mdr::ui

#include "ui/accounts/AccountListPrint.h"

#include "print/Preview.h"
#include "print/reports/AccountListReport.h"
#include "print/reports/SubAccountListReport.h"
#include "store/Workspace.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

namespace mdr::ui {

namespace {

void preview(const print::PrintResult& result, QWidget* parent) {
    if (result.outcome.kind != Outcome::Kind::Done) {
        Dialogs::show(parent, result.outcome);
        return;
    }
    print::previewReport(parent, result.doc, Modal::run);
}

}  // namespace

void previewAccountList(Workspace& workspace, QWidget* parent) {
    preview(print::runAccountListPrint(workspace.unit), parent);
}

void previewSubAccountList(Workspace& workspace, QWidget* parent) {
    preview(print::runSubAccountListPrint(workspace.unit), parent);
}

}  // namespace mdr::ui

#include "ui/accounts/AccountListPrint.h"

#include "print/Preview.h"
#include "print/reports/AccountListReport.h"
#include "print/reports/SubAccountListReport.h"
#include "store/TDM.h"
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

} // namespace

void previewAccountList(TDM& dm, QWidget* parent) { preview(print::runAccountListPrint(dm.ConnectMain), parent); }

void previewSubAccountList(TDM& dm, QWidget* parent) {
    preview(print::runSubAccountListPrint(dm.ConnectMain), parent);
}

} // namespace mdr::ui

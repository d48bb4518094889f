/*
 * Builds a report and previews its pages through Modal::run. A result whose outcome is not Done
 * shows its message instead, and a throw shows the error.
 */
#include "ui/widgets/PrintPreview.h"

#include "print/Preview.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"

namespace mdr::ui {

bool showPrintPreview(QWidget* parent, const std::function<print::PrintResult()>& build, print::LaidOutReport* shown) {
    print::PrintResult result;
    const bool built = ErrorBoundary::run(parent, [&] {
        // The cursor lives inside the command, so an exception unwinds it before ErrorBoundary
        // shows the error.
        BusyCursor busy;
        result = build();
    });
    if (!built) return false;
    if (result.outcome.kind != Outcome::Kind::Done) {
        Dialogs::show(parent, result.outcome);
        return false;
    }
    if (shown) *shown = result.doc;
    print::previewReport(parent, shown ? *shown : result.doc, Modal::run);
    return true;
}

}  // namespace mdr::ui

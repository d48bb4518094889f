// The account editor's "科目印刷" and "補助科目印刷" open their lists in the print preview.

#include "core/reports/ReportFixture.h"
#include "print/reports/ReportParts.h"
#include "store/ProgramSettings.h"
#include "ui/accounts/ChartOfAccountsEditor.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

using namespace mdr;
using namespace mdr::ui;

namespace {

// Runs the chart-of-accounts editor through a scripted modal runner. The runner is installed
// before the editor runs, so the editor and every print preview it opens pass through the same
// lambda. A preview dialog is recognised by its type, rendered so its page count can be read,
// recorded as its title and page count, and then rejected. Any other dialog is taken to be the
// editor, whose two print buttons are checked and clicked. A sub-account row is inserted between
// the two clicks of Button2, so only the second click yields a preview.
TEST(AccountListPrintTest, PrintButtonsPreviewTheChartAndTheSubAccounts) {
    test::ReportFixture fx;
    ProgramSettings settings{fx.dir.path()};
    Dialogs::startScript();
    QStringList previews;
    Modal::setRunner([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            // Forces the pages to be laid out now, so pageCount right after it counts real pages.
            widget->updatePreview();
            previews << QStringLiteral("%1 %2").arg(preview->windowTitle()).arg(widget->pageCount());
            return int(QDialog::Rejected);
        }
        auto& editor = static_cast<ChartOfAccountsEditor&>(dialog);
        for (const char* name : {"Button1", "Button2"}) {
            EXPECT_TRUE(editor.button(QString::fromLatin1(name))->isEnabled()) << name;
            EXPECT_TRUE(editor.button(QString::fromLatin1(name))->toolTip().isEmpty()) << name;
        }
        editor.button(QStringLiteral("Button1"))->click();
        // No sub-account yet: the message instead of an empty list.
        editor.button(QStringLiteral("Button2"))->click();
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{QString::fromUtf8(print::kNothingToPrint)});
        fx.unit.exec(QStringLiteral(
            "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '001', 'A銀行')"));
        editor.button(QStringLiteral("Button2"))->click();
        return int(QDialog::Accepted);
    });
    ChartOfAccountsEditor editor(fx.workspace, settings);
    Modal::run(editor);
    // Both previews ran inside the editor's modal run, so the list is complete once Modal::run
    // returns.
    EXPECT_EQ(previews, (QStringList{"勘定科目一覧表 3", "補助科目一覧表 1"}));
}

}  // namespace

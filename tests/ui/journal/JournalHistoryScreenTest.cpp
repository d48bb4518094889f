// "訂正・削除履歴": a voucher's records with the lines before and after side by side, the search
// by operation, the check of the chain after another tool changed a record, and the print.

#include "core/journal/JournalFixture.h"
#include "journal/JournalHistory.h"
#include "ui/journal/JournalHistoryScreen.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

namespace mdr::test {
namespace {

using namespace mdr::ui;

QStringList column(QTableView* grid, int c) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r) texts << grid->model()->index(r, c).data().toString();
    return texts;
}

TEST(JournalHistoryScreen, ShowsTheChangesOfAVoucherSideBySideAndChecksTheChain) {
    Dialogs::startScript();
    JournalFixture f;
    f.open();
    ASSERT_TRUE(f.write({{1, "5020", "1000", "1110", "1000"}}).written);
    f.entry->openForCorrection(1);
    ASSERT_TRUE(f.write({{1, "5020", "1200", "1110", "1200"}}).written);
    ASSERT_TRUE(f.entry->deleteVoucher().ok());

    const JournalHistoryService service(f.workspace);
    JournalHistoryScreen screen(service, 1);
    auto* grid = screen.findChild<QTableView*>(QStringLiteral("GridHistory"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(column(grid, 3), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(column(grid, 4), (QStringList{"追加", "訂正", "削除"}));
    const QString first = QStringLiteral("1-1 2025-06-01 5020 1000 | 1110 1000");
    const QString corrected = QStringLiteral("1-1 2025-06-01 5020 1200 | 1110 1200");
    EXPECT_EQ(column(grid, 6), (QStringList{"", first, corrected}));
    EXPECT_EQ(column(grid, 7), (QStringList{first, corrected, ""}));

    auto* operation = screen.findChild<QComboBox*>(QStringLiteral("ComboOperation"));
    auto* search = screen.findChild<QPushButton*>(QStringLiteral("BtnSearch"));
    operation->setCurrentIndex(operation->findData(QString::fromLatin1(kHistoryImportReplace)));
    search->click();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    operation->setCurrentIndex(operation->findData(QString::fromLatin1(kHistoryVoucher)));
    search->click();
    EXPECT_EQ(grid->model()->rowCount(), 3);

    auto* verify = screen.findChild<QPushButton*>(QStringLiteral("BtnVerify"));
    verify->click();
    EXPECT_EQ(Dialogs::shownTexts().last(), QStringLiteral("訂正・削除履歴 3 件の連鎖は正常です。"));
    {
        Database other;
        other.openExisting(f.unit.path());
        other.exec(QStringLiteral("UPDATE JournalHistory SET at = '2020-01-01 00:00:00' WHERE id = 2"));
    }
    verify->click();
    EXPECT_EQ(Dialogs::shownTexts().last(),
              QStringLiteral("訂正・削除履歴の記録 2 が連鎖に合いません。記録が変更されています。"));

    int previews = 0;
    Modal::setRunner([&](QDialog&) {
        ++previews;
        return int(QDialog::Rejected);
    });
    screen.findChild<QPushButton*>(QStringLiteral("BtnPrint"))->click();
    Modal::setRunner({});
    EXPECT_EQ(previews, 1);
    Dialogs::stopScript();
}

}  // namespace
}  // namespace mdr::test

// The entry grid driven by keys as a user types a voucher: the order Enter takes through a
// line, amounts, the pickers behind short and empty codes, the learned lists, the arrows.

#include "accounts/LearnedLists.h"
#include "ui/accounts/TWKTBL0.h"
#include "ui/accounts/TWKTBL1.h"
#include "ui/accounts/Thojo_SEL.h"
#include "ui/accounts/Tkamoku_SEL.h"
#include "ui/accounts/Ttekiyou.h"
#include "ui/widgets/DataGrid.h"
#include "ui/journal/EntryScreenFixture.h"

#include <QLabel>
#include <QPushButton>

namespace mdr::test {
namespace {

using F = EntryGrid::Field;

TEST_F(EntryScreenTest, EnterWalksATaxableLineAndTheNextLine) {
    run([&](TInput3& screen) {
        EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
        QStringList path;
        auto step = [&](const char* script) {
            keys(script);
            path << where(screen);
        };
        step(">");       // day → debit code of line 1
        step("5020>");   // purchases: taxable, no sub-accounts → debit amount
        EXPECT_EQ(shown_(screen, 1, EntryGrid::LName), QStringLiteral("仕入"));
        step("5000>");   // proposal fills the category → category field
        EXPECT_EQ(text(screen, 1, F::LCategory), QStringLiteral("3"));
        EXPECT_EQ(shown_(screen, 1, EntryGrid::LLabel), dm.state.TaxLabels[3]);
        step(">");       // → credit code
        step("1120>");   // bank account kept by sub-account → credit sub-account
        step("001>");    // → credit amount
        EXPECT_EQ(shown_(screen, 1, EntryGrid::RSubName), QStringLiteral("北銀行"));
        step(">");       // empty: takes the debit amount; no tax flag → description 1
        EXPECT_EQ(text(screen, 1, F::RAmount), QStringLiteral("5,000"));
        EXPECT_TRUE(text(screen, 1, F::RCategory).isEmpty());
        type(QStringLiteral("文具"));
        step(">");       // → description 2
        type(QStringLiteral("６月分"));
        step(">");       // → debit code of line 2
        EXPECT_EQ(path, (QStringList{"Lcode@1", "LKingaku@1", "LflgS@1", "Rcode@1", "RHcode@1", "RKingaku@1",
                                     "tekiyou1@1", "tekiyou2@1", "Lcode@2"}));
        EXPECT_EQ(screen.grid()->debitTotal()->text(), QStringLiteral("5,000"));
        EXPECT_EQ(screen.grid()->creditTotal()->text(), QStringLiteral("5,000"));

        pressKey(focus(), Qt::Key_F7);
        EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(screen.control<QLabel>("WrittenNotice")->isVisible());
        EXPECT_EQ(screen.control<QLineEdit>("EditSNo")->text(), QStringLiteral("2"));
        EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
    });
    Statement line = dm.ConnectMain.prepare(QStringLiteral(
        "SELECT SNo, Sub_No, hizuke, Lcode, Lkingaku, LflgS, Rcode, RHcode, Rkingaku, RflgS, tekiyou1, tekiyou2 "
        "FROM denpyou1"));
    ASSERT_TRUE(line.step());
    QStringList values;
    for (int c = 0; c < 12; ++c) values << line.text(c);
    EXPECT_EQ(values, (QStringList{"1", "1", "2025-06-01", "5020", "5000", "3", "1120", "001", "5000", "",
                                   "文具", "６月分"}));
    EXPECT_FALSE(line.step());
}

} // namespace
} // namespace mdr::test

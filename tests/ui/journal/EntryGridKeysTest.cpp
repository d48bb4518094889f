// The entry grid driven by keys as a user types a voucher: the order Enter takes through a
// line, amounts, the pickers behind short and empty codes, the learned lists, the arrows.

#include "accounts/LearnedLists.h"
#include "ui/accounts/LearnedAccountPicker.h"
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

TEST_F(EntryScreenTest, AmountKeys) {
    const struct {
        const char* keys;
        const char* text;
    } cases[] = {
        {"12/", "12000"},   // "/" appends 000
        {"3/", "3000"},
        {"1.5", "15"},      // no decimal point
        {"-2/", "-2000"},   // a minus reverses an entry
        {"2//", "2000000"},
        {"ab7", "7"},       // letters are refused
    };
    run([&](TInput3& screen) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.keys);
            screen.grid()->focusField(0, F::LAmount);
            screen.grid()->field(0, F::LAmount)->clear();
            keys(c.keys);
            EXPECT_EQ(text(screen, 1, F::LAmount), QString::fromLatin1(c.text));
        }
        keys("<");  // to the debit code: the amount shows with separators
        EXPECT_EQ(text(screen, 1, F::LAmount), QStringLiteral("7"));
        screen.grid()->focusField(0, F::RAmount);
        keys("1234567<");
        EXPECT_EQ(text(screen, 1, F::RAmount), QStringLiteral("1,234,567"));
    });
}

TEST_F(EntryScreenTest, CodesConfirmedByEnter) {
    run([&](TInput3& screen) {
        // A short code: the account picker opens at the first code not less than it.
        QString pickerAt;
        on[QStringLiteral("kamoku_SEL")] = [&](QDialog& dialog) { pickerAt = static_cast<ui::Tkamoku_SEL&>(dialog).code(); };
        screen.grid()->focusField(0, F::LCode);
        keys("502>");
        EXPECT_EQ(pickerAt, QStringLiteral("5020"));
        EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("5020"));
        EXPECT_EQ(where(screen), QStringLiteral("LKingaku@1"));

        // Closed on a heading: code and name go, the cursor moves on.
        screen.grid()->focusField(1, F::LCode);
        keys("5>");
        EXPECT_EQ(pickerAt, QStringLiteral("5000"));
        EXPECT_TRUE(text(screen, 2, F::LCode).isEmpty());
        EXPECT_EQ(where(screen), QStringLiteral("LKingaku@2"));

        // A full code: no picker; an unknown one is removed and the cursor stays.
        shown.clear();
        on[QStringLiteral("hojo_SEL")] = [](QDialog&) {};  // closed on its first row
        screen.grid()->focusField(2, F::LCode);
        keys("1120>");
        EXPECT_EQ(where(screen), QStringLiteral("LHcode@3"));  // kept by sub-account
        EXPECT_EQ(shown_(screen, 3, EntryGrid::LName), QStringLiteral("普通預金１"));
        keys("2>");  // fewer than three characters: the sub-account picker of 1120
        EXPECT_EQ(shown.last(), QStringLiteral("hojo_SEL"));
        EXPECT_EQ(text(screen, 3, F::LSub), QStringLiteral("001"));
        EXPECT_EQ(where(screen), QStringLiteral("LKingaku@3"));
        screen.grid()->focusField(3, F::LCode);
        keys("9998>");
        EXPECT_TRUE(text(screen, 4, F::LCode).isEmpty());
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@4"));
        EXPECT_EQ(shown, QStringList{QStringLiteral("hojo_SEL")});

        // Another account drops the sub-account of the one before.
        screen.grid()->focusField(2, F::LCode);
        keys("1110>");
        EXPECT_TRUE(text(screen, 3, F::LSub).isEmpty());
        EXPECT_TRUE(shown_(screen, 3, EntryGrid::LSubName).isEmpty());
    });
}

TEST_F(EntryScreenTest, EmptyCodesOpenTheLearnedLists) {
    LearnedLists lists(dm.ConnectMain, 4);
    lists.recordDebitAccount(QStringLiteral("6100"));
    lists.recordDebitAccount(QStringLiteral("5020"));
    lists.recordCreditAccount(QStringLiteral("5020"), QStringLiteral("1110"));
    auto codes = [](QDialog& dialog) {
        QStringList texts;
        auto* grid = static_cast<ui::LearnedAccountPicker&>(dialog).grid();
        for (int r = 0; r < grid->rowCount(); ++r) texts << grid->item(r, 0)->text();
        return texts;
    };
    run([&](TInput3& screen) {
        screen.grid()->focusField(0, F::LCode);
        // Esc in the learned list: nothing chosen, the field stays empty and keeps the cursor.
        on[QStringLiteral("WKTBL0")] = [&](QDialog& dialog) { pressKey(static_cast<ui::TWKTBL0&>(dialog).grid(), Qt::Key_Escape); };
        keys(">");
        EXPECT_TRUE(text(screen, 1, F::LCode).isEmpty());
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@1"));

        QStringList debitList;
        on[QStringLiteral("WKTBL0")] = [&](QDialog& dialog) {
            debitList = codes(dialog);
            pressKey(static_cast<ui::TWKTBL0&>(dialog).grid(), Qt::Key_Down);
            pressKey(static_cast<ui::TWKTBL0&>(dialog).grid(), Qt::Key_Return);
        };
        keys(">");
        EXPECT_EQ(debitList, (QStringList{"5020", "6100"}));
        EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("6100"));
        // 6100 was never used with a credit account: the account picker instead.
        on[QStringLiteral("kamoku_SEL")] = [&](QDialog& dialog) { static_cast<ui::Tkamoku_SEL&>(dialog).positionAt(QStringLiteral("1110")); };
        keys("800>>>");
        EXPECT_EQ(shown.last(), QStringLiteral("kamoku_SEL"));
        EXPECT_EQ(text(screen, 1, F::RCode), QStringLiteral("1110"));
        on[QStringLiteral("tekiyou")] = [&](QDialog& dialog) { static_cast<ui::Ttekiyou&>(dialog).cancel(); };
        keys(">>>");  // credit amount filled, description 1 (picker cancelled), description 2

        // Line 2: the debit used last comes first; the credit list of 5020 shows 1110.
        QStringList creditList;
        on[QStringLiteral("WKTBL0")] = [&](QDialog& dialog) {
            debitList = codes(dialog);
            pressKey(static_cast<ui::TWKTBL0&>(dialog).grid(), Qt::Key_Down);
            pressKey(static_cast<ui::TWKTBL0&>(dialog).grid(), Qt::Key_Return);
        };
        on[QStringLiteral("WKTBL1")] = [&](QDialog& dialog) {
            creditList = codes(dialog);
            pressKey(static_cast<ui::TWKTBL1&>(dialog).grid(), Qt::Key_Return);
        };
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@2"));
        keys(">");
        EXPECT_EQ(debitList, (QStringList{"6100", "5020"}));
        EXPECT_EQ(text(screen, 2, F::LCode), QStringLiteral("5020"));
        keys("500>>>");
        EXPECT_EQ(creditList, QStringList{QStringLiteral("1110")});
        EXPECT_EQ(text(screen, 2, F::RCode), QStringLiteral("1110"));
        keys(">");
    });
    QStringList learned;
    for (const LearnedAccount& account : lists.creditAccounts(QStringLiteral("6100"))) learned << account.code;
    EXPECT_EQ(learned, QStringList{QStringLiteral("1110")});  // learned when the credit code was left
    learned.clear();
    for (const LearnedAccount& account : lists.debitAccounts()) learned << account.code;
    EXPECT_EQ(learned, (QStringList{"5020", "6100"}));
}

} // namespace
} // namespace mdr::test

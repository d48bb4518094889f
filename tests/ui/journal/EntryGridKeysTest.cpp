// The entry grid driven by keys as a user types a voucher: the order Enter takes through a
// line, amounts, the pickers behind short and empty codes, the learned lists, the arrows.

#include "accounts/LearnedLists.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/accounts/DescriptionPicker.h"
#include "ui/accounts/LearnedAccountPicker.h"
#include "ui/accounts/LearnedCreditPicker.h"
#include "ui/accounts/LearnedDebitPicker.h"
#include "ui/accounts/SubAccountPicker.h"
#include "ui/journal/EntryScreenFixture.h"
#include "ui/tax/TaxNotationDialog.h"
#include "ui/widgets/DataGrid.h"

#include <QLabel>
#include <QPushButton>

namespace mdr::test {
namespace {

using F = EntryGrid::Field;

// Types vouchers into the journal entry screen through the fixture's key scripts. After each key
// it checks where the cursor lands, what the fields show, which picker opens and what reaches the
// store. Each test body runs inside run, which passes in the open screen; pickers are scripted by
// object name through on, and shown records the screens opened. where names the focused field by
// column name and line, such as LKingaku@1. The scripts use '>' for Enter, '!' for Esc, and '^',
// 'v', '<' and '}' for up, down, left and right. Stored lines are seeded with fillEntryRows and
// read back with readEntryRows or a direct query.
TEST_F(EntryScreenTest, EnterWalksATaxableLineAndTheNextLine) {
    run([&](JournalEntryScreen& screen) {
        EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
        QStringList path;
        auto step = [&](const char* script) {
            keys(script);
            path << where(screen);
        };
        step(">");      // day → debit code of line 1
        step("5020>");  // purchases: taxable, no sub-accounts → debit amount
        EXPECT_EQ(shown_(screen, 1, EntryGrid::LName), QStringLiteral("仕入"));
        step("5000>");  // proposal fills the category → category field
        EXPECT_EQ(text(screen, 1, F::LCategory), QStringLiteral("3"));
        // The label beside the category is the unit's label for that category number.
        EXPECT_EQ(shown_(screen, 1, EntryGrid::LLabel), workspace.state.taxLabels[3]);
        step(">");      // → credit code
        step("1120>");  // bank account kept by sub-account → credit sub-account
        step("001>");   // → credit amount
        EXPECT_EQ(shown_(screen, 1, EntryGrid::RSubName), QStringLiteral("北銀行"));
        step(">");  // empty: takes the debit amount; no tax flag → description 1
        // The empty credit amount took the debit's 5000, shown with a separator.
        EXPECT_EQ(text(screen, 1, F::RAmount), QStringLiteral("5,000"));
        EXPECT_TRUE(text(screen, 1, F::RCategory).isEmpty());
        type(QStringLiteral("文具"));
        step(">");  // → description 2
        type(QStringLiteral("６月分"));
        step(">");  // → debit code of line 2
        EXPECT_EQ(path, (QStringList{"Lcode@1", "LKingaku@1", "LflgS@1", "Rcode@1", "RHcode@1", "RKingaku@1",
                                     "tekiyou1@1", "tekiyou2@1", "Lcode@2"}));
        EXPECT_EQ(screen.grid()->debitTotal()->text(), QStringLiteral("5,000"));
        EXPECT_EQ(screen.grid()->creditTotal()->text(), QStringLiteral("5,000"));

        // F7 writes the voucher; afterwards no message may have appeared and the voucher number
        // moves on to 2.
        pressKey(focus(), Qt::Key_F7);
        EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(screen.control<QLabel>("WrittenNotice")->isVisible());
        EXPECT_EQ(screen.control<QLineEdit>("EditSNo")->text(), QStringLiteral("2"));
        EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
    });
    // Read after run returns, so the voucher is checked as stored: amounts without separators, the
    // date as 2025-06-01, category 3 on the debit and none on the credit.
    Statement line = workspace.unit.prepare(QStringLiteral(
        "SELECT SNo, Sub_No, hizuke, Lcode, Lkingaku, LflgS, Rcode, RHcode, Rkingaku, RflgS, tekiyou1, tekiyou2 "
        "FROM denpyou1"));
    ASSERT_TRUE(line.step());
    QStringList values;
    for (int c = 0; c < 12; ++c) values << line.text(c);
    EXPECT_EQ(values,
              (QStringList{"1", "1", "2025-06-01", "5020", "5000", "3", "1120", "001", "5000", "", "文具", "６月分"}));
    EXPECT_FALSE(line.step());
}

TEST_F(EntryScreenTest, AmountKeys) {
    const struct {
        const char* keys;
        const char* text;
    } cases[] = {
        {"12/", "12000"},                   // "/" appends 000
        {"3/", "3000"},     {"1.5", "15"},  // no decimal point
        {"-2/", "-2000"},                   // a minus reverses an entry
        {"2//", "2000000"}, {"ab7", "7"},   // letters are refused
    };
    // Each case clears the debit amount first so the scripts don't add up; while the field has
    // focus the text stays without separators.
    run([&](JournalEntryScreen& screen) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.keys);
            screen.grid()->focusField(0, F::LAmount);
            screen.grid()->field(0, F::LAmount)->clear();
            keys(c.keys);
            EXPECT_EQ(text(screen, 1, F::LAmount), QString::fromLatin1(c.text));
        }
        // Leaving the field formats the last case's 7, which needs no separator, while 1234567
        // gains two.
        keys("<");  // to the debit code: the amount shows with separators
        EXPECT_EQ(text(screen, 1, F::LAmount), QStringLiteral("7"));
        screen.grid()->focusField(0, F::RAmount);
        keys("1234567<");
        EXPECT_EQ(text(screen, 1, F::RAmount), QStringLiteral("1,234,567"));
    });
}

TEST_F(EntryScreenTest, AmountBeyondTheLimitIsRefused) {
    const QString tooLarge = QStringLiteral("金額は 999,999,999,999 円までです。");
    run([&](JournalEntryScreen& screen) {
        keys(">5020>");
        ASSERT_EQ(where(screen), QStringLiteral("LKingaku@1"));
        const QString total = screen.grid()->debitTotal()->text();
        // Fourteen digits exceed the limit: the message shows, the field is emptied and no
        // category is proposed.
        keys("10000000000000>");  // Enter: refused, the cursor stays
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{tooLarge});
        EXPECT_EQ(where(screen), QStringLiteral("LKingaku@1"));
        EXPECT_TRUE(text(screen, 1, F::LAmount).isEmpty());
        EXPECT_TRUE(text(screen, 1, F::LCategory).isEmpty());
        // The same refusal applies when the cursor leaves with the left arrow, and the debit total
        // keeps the value read before.
        keys("10000000000000<");  // leaving the field: refused too
        EXPECT_EQ(Dialogs::shownTexts(), (QStringList{tooLarge, tooLarge}));
        EXPECT_TRUE(text(screen, 1, F::LAmount).isEmpty());
        EXPECT_EQ(screen.grid()->debitTotal()->text(), total);
        // No stored line carries an amount, so neither refusal reached the store.
        for (const EntryRow& row : readEntryRows(workspace.master)) EXPECT_FALSE(row.debit.amount.has_value());
    });
}

TEST_F(EntryScreenTest, CodesConfirmedByEnter) {
    run([&](JournalEntryScreen& screen) {
        // A short code: the account picker opens at the first code not less than it.
        QString pickerAt;
        // The action only reads where the picker opened. Leaving it unaccepted still puts the
        // picker's row into the field, as 5020 below shows.
        on[QStringLiteral("kamoku_SEL")] = [&](QDialog& dialog) {
            pickerAt = static_cast<ui::AccountPicker&>(dialog).code();
        };
        screen.grid()->focusField(0, F::LCode);
        keys("502>");
        EXPECT_EQ(pickerAt, QStringLiteral("5020"));
        EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("5020"));
        EXPECT_EQ(where(screen), QStringLiteral("LKingaku@1"));

        // Closed on a heading: code and name go, the cursor moves on.
        screen.grid()->focusField(1, F::LCode);
        // 5 opens the picker at the heading 5000; the code is emptied, but the cursor still moves
        // on to the amount.
        keys("5>");
        EXPECT_EQ(pickerAt, QStringLiteral("5000"));
        EXPECT_TRUE(text(screen, 2, F::LCode).isEmpty());
        EXPECT_EQ(where(screen), QStringLiteral("LKingaku@2"));

        // A full code: no picker; an unknown one is removed and the cursor stays.
        shown.clear();
        // The empty action leaves the sub-account picker on its first row, 001.
        on[QStringLiteral("hojo_SEL")] = [](QDialog&) {};  // closed on its first row
        screen.grid()->focusField(2, F::LCode);
        // A four-character code is taken as it stands. 1120 keeps sub-accounts, so the cursor
        // stops at the sub-account field.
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
        // Since shown was cleared, only the sub-account picker opened; neither full code opened
        // the account picker.
        EXPECT_EQ(shown, QStringList{QStringLiteral("hojo_SEL")});

        // Another account drops the sub-account of the one before.
        screen.grid()->focusField(2, F::LCode);
        keys("1110>");
        EXPECT_TRUE(text(screen, 3, F::LSub).isEmpty());
        EXPECT_TRUE(shown_(screen, 3, EntryGrid::LSubName).isEmpty());
    });
}

// A picker takes the window focus; the screen gets it back only after the cursor has moved on.
// Leaving the code field must still learn the account and the field lose its colour.
TEST_F(EntryScreenTest, FieldsAreLeftWhileAPickerHasTheWindow) {
    run([&](JournalEntryScreen& screen) {
        // Activating the dialog's window inside the action leaves the screen inactive after the
        // picker returns.
        on[QStringLiteral("kamoku_SEL")] = [&](QDialog& dialog) { QApplication::setActiveWindow(&dialog); };
        screen.grid()->focusField(0, F::LCode);
        keys("502>");
        EXPECT_NE(QApplication::activeWindow(), &screen);
        // The account is learned although the code field lost focus while the screen was inactive.
        LearnedLists lists(workspace.unit, 4);
        ASSERT_EQ(lists.debitAccounts().size(), 1);
        EXPECT_EQ(lists.debitAccounts()[0].code, QStringLiteral("5020"));
        // The code field gives up the focus colour and the amount field takes it even before the
        // screen is active again.
        EXPECT_NE(screen.grid()->field(0, F::LCode)->palette().color(QPalette::Base), EntryGrid::focusColour());
        EXPECT_EQ(screen.grid()->field(0, F::LAmount)->palette().color(QPalette::Base), EntryGrid::focusColour());
        QApplication::setActiveWindow(&screen);
        EXPECT_EQ(where(screen), QStringLiteral("LKingaku@1"));
        keys("700>");
        // Input goes on as usual: 700 and Enter propose category 3 for 5020.
        EXPECT_EQ(text(screen, 1, F::LCategory), QStringLiteral("3"));
    });
}

TEST_F(EntryScreenTest, EmptyCodesOpenTheLearnedLists) {
    // 6100 and then 5020 are learned as debits, and 1110 as a credit of 5020; no credit is learned
    // for 6100.
    LearnedLists lists(workspace.unit, 4);
    lists.recordDebitAccount(QStringLiteral("6100"));
    lists.recordDebitAccount(QStringLiteral("5020"));
    lists.recordCreditAccount(QStringLiteral("5020"), QStringLiteral("1110"));
    // Reads the codes in column 0 of a learned picker's grid, top to bottom.
    auto codes = [](QDialog& dialog) {
        QStringList texts;
        auto* grid = static_cast<ui::LearnedAccountPicker&>(dialog).grid();
        for (int r = 0; r < grid->rowCount(); ++r) texts << grid->item(r, 0)->text();
        return texts;
    };
    run([&](JournalEntryScreen& screen) {
        screen.grid()->focusField(0, F::LCode);
        // Esc in the learned list: nothing chosen, the field stays empty and keeps the cursor.
        on[QStringLiteral("WKTBL0")] = [&](QDialog& dialog) {
            pressKey(static_cast<ui::LearnedDebitPicker&>(dialog).grid(), Qt::Key_Escape);
        };
        // Enter on the empty debit code opens the debit list; Esc there leaves the field empty
        // with the cursor in place.
        keys(">");
        EXPECT_TRUE(text(screen, 1, F::LCode).isEmpty());
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@1"));

        QStringList debitList;
        on[QStringLiteral("WKTBL0")] = [&](QDialog& dialog) {
            debitList = codes(dialog);
            pressKey(static_cast<ui::LearnedDebitPicker&>(dialog).grid(), Qt::Key_Down);
            pressKey(static_cast<ui::LearnedDebitPicker&>(dialog).grid(), Qt::Key_Return);
        };
        keys(">");
        // The later-recorded 5020 comes first, so Down and Enter picked 6100.
        EXPECT_EQ(debitList, (QStringList{"5020", "6100"}));
        EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("6100"));
        // 6100 was never used with a credit account: the account picker instead.
        on[QStringLiteral("kamoku_SEL")] = [&](QDialog& dialog) {
            static_cast<ui::AccountPicker&>(dialog).positionAt(QStringLiteral("1110"));
        };
        // 800 fills the amount, and the next Enter leaves the proposed category for the credit
        // code. The third Enter, on the empty code, opens the picker that the action placed on
        // 1110.
        keys("800>>>");
        EXPECT_EQ(shown.last(), QStringLiteral("kamoku_SEL"));
        EXPECT_EQ(text(screen, 1, F::RCode), QStringLiteral("1110"));
        on[QStringLiteral("tekiyou")] = [&](QDialog& dialog) { static_cast<ui::DescriptionPicker&>(dialog).cancel(); };
        keys(">>>");  // credit amount filled, description 1 (picker cancelled), description 2

        // Line 2: the debit used last comes first; the credit list of 5020 shows 1110.
        QStringList creditList;
        on[QStringLiteral("WKTBL0")] = [&](QDialog& dialog) {
            debitList = codes(dialog);
            pressKey(static_cast<ui::LearnedDebitPicker&>(dialog).grid(), Qt::Key_Down);
            pressKey(static_cast<ui::LearnedDebitPicker&>(dialog).grid(), Qt::Key_Return);
        };
        on[QStringLiteral("WKTBL1")] = [&](QDialog& dialog) {
            creditList = codes(dialog);
            pressKey(static_cast<ui::LearnedCreditPicker&>(dialog).grid(), Qt::Key_Return);
        };
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@2"));
        keys(">");
        // 6100, used last, now leads the debit list, so Down and Enter choose 5020 from second
        // place.
        EXPECT_EQ(debitList, (QStringList{"6100", "5020"}));
        EXPECT_EQ(text(screen, 2, F::LCode), QStringLiteral("5020"));
        // 500, then the category, then the empty credit code, which opens the credit list of 5020;
        // Enter takes its first row.
        keys("500>>>");
        EXPECT_EQ(creditList, QStringList{QStringLiteral("1110")});
        EXPECT_EQ(text(screen, 2, F::RCode), QStringLiteral("1110"));
        keys(">");
    });
    // Read after run: 1110 is now a learned credit of 6100, and the debit list shows 5020, chosen
    // last, ahead of 6100.
    QStringList learned;
    for (const LearnedAccount& account : lists.creditAccounts(QStringLiteral("6100"))) learned << account.code;
    EXPECT_EQ(learned, QStringList{QStringLiteral("1110")});  // learned when the credit code was left
    learned.clear();
    for (const LearnedAccount& account : lists.debitAccounts()) learned << account.code;
    EXPECT_EQ(learned, (QStringList{"5020", "6100"}));
}

TEST_F(EntryScreenTest, ArrowKeys) {
    const struct {
        int line;
        F field;
        const char* key;
        const char* to;  // where the focus goes
    } cases[] = {
        {1, F::LCode, "^", "EditDay"},      {2, F::LCode, "^", "Lcode@1"},        {2, F::LCode, "v", "Lcode@3"},
        {1, F::LCode, "}", "LKingaku@1"},   {1, F::LCode, "<", "Lcode@1"},        {2, F::LAmount, "^", "LKingaku@1"},
        {2, F::LAmount, "v", "LflgS@2"},    {3, F::LAmount, "v", "LKingaku@4"},   {2, F::LAmount, "<", "Lcode@2"},
        {2, F::LAmount, "}", "Rcode@2"},    {2, F::LCategory, "^", "LKingaku@2"}, {2, F::LCategory, "v", "LKingaku@3"},
        {2, F::LCategory, "}", "Rcode@2"},  {2, F::RCode, "v", "RHcode@2"},       {3, F::RCode, "v", "Rcode@4"},
        {2, F::RCode, "<", "LKingaku@2"},   {2, F::RCode, "}", "RKingaku@2"},     {2, F::RSub, "^", "Rcode@2"},
        {2, F::RSub, "v", "Rcode@3"},       {2, F::RSub, "}", "RKingaku@2"},      {2, F::RAmount, "}", "tekiyou1@2"},
        {2, F::RAmount, "<", "Rcode@2"},    {2, F::Desc1, "<", "RKingaku@2"},     {2, F::Desc1, "v", "tekiyou2@2"},
        {2, F::Desc1, "^", "tekiyou1@1"},   {2, F::Desc2, "^", "tekiyou1@2"},     {2, F::Desc2, "v", "tekiyou1@3"},
        {20, F::Desc2, "v", "tekiyou2@20"}, {1, F::LAmount, "^", "LKingaku@1"},
    };
    // Line 2 holds a taxable debit and a credit kept by sub-account; line 3 nothing.
    std::vector<EntryRow> rows(20);
    for (int i = 0; i < 20; ++i) rows[i].Sub_No = i + 1;
    rows[1].debit.code = QStringLiteral("5020");
    rows[1].debit.amount = Money::fromYen(100);
    rows[1].debit.category = QStringLiteral("3");
    rows[1].credit.code = QStringLiteral("1120");
    rows[1].credit.subCode = QStringLiteral("001");
    run([&](JournalEntryScreen& screen) {
        // The voucher number comes from the open screen, so the rows are stored inside run and the
        // grid is reloaded from them.
        for (EntryRow& row : rows) row.SNo = screen.entry().currentVoucherNo;
        fillEntryRows(workspace.master, rows);
        screen.grid()->load();
        for (const auto& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2 %3").arg(c.line).arg(int(c.field)).arg(QLatin1String(c.key)).toStdString());
            screen.grid()->focusField(c.line - 1, c.field);
            keys(c.key);
            EXPECT_EQ(where(screen), QString::fromLatin1(c.to));
        }
        // With Ctrl the description keeps the left arrow for its caret.
        screen.grid()->focusField(1, F::Desc1);
        pressKey(focus(), Qt::Key_Left, {}, Qt::ControlModifier);
        EXPECT_EQ(where(screen), QStringLiteral("tekiyou1@2"));
    });
}

TEST_F(EntryScreenTest, FieldsTakeTheFocusColourAndReadOnlyFieldsPassItOn) {
    run([&](JournalEntryScreen& screen) {
        EntryGrid* grid = screen.grid();
        grid->focusField(0, F::Desc1);
        // The focused field takes the base colour 255,128,0; Down from description 1 hands it to
        // description 2 on the same line.
        EXPECT_EQ(grid->field(0, F::Desc1)->palette().color(QPalette::Base), QColor(255, 128, 0));
        keys("v");
        EXPECT_NE(grid->field(0, F::Desc1)->palette().color(QPalette::Base), QColor(255, 128, 0));
        EXPECT_EQ(grid->field(0, F::Desc2)->palette().color(QPalette::Base), QColor(255, 128, 0));

        const struct {
            EntryGrid::Display display;
            const char* to;
        } cases[] = {{EntryGrid::LName, "LKingaku@3"},  {EntryGrid::LSubName, "LKingaku@3"},
                     {EntryGrid::LLabel, "LKingaku@3"}, {EntryGrid::RName, "RKingaku@3"},
                     {EntryGrid::RLabel, "RKingaku@3"}, {EntryGrid::NotationName, "RKingaku@3"}};
        for (const auto& c : cases) {
            grid->display(2, c.display)->setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(where(screen), QString::fromLatin1(c.to));
        }
        // A category can only be typed over a proposed one: an empty one is passed by.
        grid->field(4, F::LCategory)->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(where(screen), QStringLiteral("Rcode@5"));
        grid->field(4, F::RCategory)->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(where(screen), QStringLiteral("tekiyou1@5"));
    });
}

TEST_F(EntryScreenTest, EscPutsBackTheLineAsLastStored) {
    run([&](JournalEntryScreen& screen) {
        keys(">5020>1000>>");  // the amount's Enter stored the line
        // 1110 is typed into the credit code but not confirmed with Enter.
        type(QStringLiteral("1110"));
        EXPECT_EQ(where(screen), QStringLiteral("Rcode@1"));
        keys("!");
        EXPECT_TRUE(text(screen, 1, F::RCode).isEmpty());
        EXPECT_EQ(text(screen, 1, F::LAmount), QStringLiteral("1,000"));
        EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("5020"));
    });
}

TEST_F(EntryScreenTest, CategoryLeftBecomesTheNextProposal) {
    run([&](JournalEntryScreen& screen) {
        // 5020 with 1000 proposes category 3 and leaves the cursor on the category.
        keys(">5020>1000>");
        EXPECT_EQ(text(screen, 1, F::LCategory), QStringLiteral("3"));
        // Backspace clears the proposal so that 2 can be typed in its place.
        pressKey(focus(), Qt::Key_Backspace);
        keys("2>");  // the label follows the code
        EXPECT_EQ(shown_(screen, 1, EntryGrid::LLabel), workspace.state.taxLabels[2]);
        // 1110 keeps no sub-account, so Enter goes to the credit amount. Enter on the empty amount
        // takes the debit amount and, with no tax flag on 1110, goes to description 1.
        keys("1110>>");
        EXPECT_EQ(where(screen), QStringLiteral("tekiyou1@1"));
        screen.grid()->focusField(1, F::LCode);
        keys("6100>2000>");
        EXPECT_EQ(text(screen, 2, F::LCategory), QStringLiteral("2"));
        // An account without a tax flag: no category, the field is skipped.
        screen.grid()->focusField(2, F::LCode);
        keys("1110>300>");
        EXPECT_TRUE(text(screen, 3, F::LCategory).isEmpty());
        EXPECT_EQ(where(screen), QStringLiteral("Rcode@3"));
    });
}

TEST_F(EntryScreenTest, SimplifiedMethodProposesTheAccountsFlag) {
    // Under the simplified method the proposal comes from the account's FlgF, set to 4 for 4010
    // here.
    setTaxMode(kTaxModeSimplified);
    workspace.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 4 WHERE code = '4010'"));
    run([&](JournalEntryScreen& screen) {
        // Day, debit 1110 with 5000, credit 4010, then Enter on the empty credit amount, which
        // takes 5000 and stops at the proposed category.
        keys(">1110>5000>4010>>");
        EXPECT_EQ(text(screen, 1, F::RCategory), QStringLiteral("4"));
        EXPECT_EQ(shown_(screen, 1, EntryGrid::RLabel), workspace.state.taxLabels[4]);
        EXPECT_EQ(where(screen), QStringLiteral("RflgS@1"));
        EXPECT_FALSE(screen.grid()->notationButton(0)->isVisibleTo(&screen));
    });
}

TEST_F(EntryScreenTest, InsertAndDeleteLines) {
    // Stores twenty lines for the current voucher, the first count of them with 5020 and amounts
    // 1, 2, 3 and so on, then reloads the grid.
    auto fill = [&](JournalEntryScreen& screen, int count) {
        std::vector<EntryRow> rows(20);
        for (int i = 0; i < 20; ++i) {
            rows[i].SNo = screen.entry().currentVoucherNo;
            rows[i].Sub_No = i + 1;
            if (i < count) {
                rows[i].debit.code = QStringLiteral("5020");
                rows[i].debit.amount = Money::fromYen(i + 1);
            }
        }
        fillEntryRows(workspace.master, rows);
        screen.grid()->load();
    };
    auto amounts = [&](JournalEntryScreen& screen) {
        // Debit amounts of the first seven lines, with empty strings for blank lines.
        QStringList texts;
        for (int line = 1; line <= 7; ++line) texts << text(screen, line, F::LAmount);
        return texts;
    };
    auto insert = [&](JournalEntryScreen& screen) { return screen.control<QPushButton>("BtnInsertLine"); };
    run([&](JournalEntryScreen& screen) {
        fill(screen, 5);
        screen.grid()->focusField(2, F::LAmount);
        insert(screen)->click();
        EXPECT_EQ(amounts(screen), (QStringList{"1", "2", "", "3", "4", "5", ""}));
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@4"));
        // The store still holds exactly twenty lines after the shift.
        EXPECT_EQ(readEntryRows(workspace.master).size(), 20u);

        screen.grid()->focusField(1, F::Desc1);
        screen.control<QPushButton>("BtnDeleteLine")->click();
        EXPECT_EQ(amounts(screen), (QStringList{"1", "", "3", "4", "5", "", ""}));
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@1"));
        std::vector<EntryRow> rows = readEntryRows(workspace.master);
        ASSERT_EQ(rows.size(), 20u);
        // The freed last place is refilled with an empty line numbered 20.
        EXPECT_EQ(rows.back().Sub_No, 20);
        EXPECT_FALSE(rows.back().debit.amount.has_value());

        // No room: line 20 in use, or the cursor on line 20.
        Dialogs::clearShown();
        fill(screen, 20);
        screen.grid()->focusField(0, F::LCode);
        insert(screen)->click();
        fill(screen, 3);
        screen.grid()->focusField(19, F::LCode);
        insert(screen)->click();
        EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"これ以上の挿入は出来ません。", "これ以上の挿入は出来ません。"}));
        EXPECT_EQ(amounts(screen), (QStringList{"1", "2", "3", "", "", "", ""}));
    });
}

TEST_F(EntryScreenTest, DateFields) {
    run([&](JournalEntryScreen& screen) {
        auto* year = screen.control<QLineEdit>("EditYear");
        auto* month = screen.control<QLineEdit>("EditMonth");
        // The screen opens on 2025, 6 and 1.
        EXPECT_EQ(year->text() + month->text() + screen.control<QLineEdit>("EditDay")->text(),
                  QStringLiteral("202561"));
        keys("^");
        EXPECT_EQ(where(screen), QStringLiteral("EditMonth"));
        // From the month, two Up presses reach the year and stop there.
        keys("^^");
        EXPECT_EQ(where(screen), QStringLiteral("EditYear"));  // Up in the year does nothing
        year->clear();
        // 3001 is taken on Enter, and the cursor moves to the month before the check runs.
        keys("3001>");
        EXPECT_EQ(where(screen), QStringLiteral("EditMonth"));
        QCoreApplication::processEvents();  // the check runs once the field is left
        EXPECT_EQ(Dialogs::shownTexts(),
                  QStringList{QStringLiteral("このシステムでは入力できませんのでバージョンアップして下さい。")});
        // The rejected year is cleared and the cursor is taken back to it.
        EXPECT_TRUE(year->text().isEmpty());
        EXPECT_EQ(where(screen), QStringLiteral("EditYear"));
        keys(">");  // Enter in an empty year stays
        EXPECT_EQ(where(screen), QStringLiteral("EditYear"));
        // 2025 is kept and v moves to the month, where 13 is refused on Enter with a second
        // message while the cursor stays.
        keys("2025v13>");
        QCoreApplication::processEvents();
        EXPECT_EQ(Dialogs::shownTexts().last(), QStringLiteral("もう一度,入れ直してください。"));
        EXPECT_EQ(where(screen), QStringLiteral("EditMonth"));
        keys("7>");
        EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
        // The day is not checked here; Down goes to the grid's current line.
        keys("31");
        screen.grid()->focusField(4, F::Desc2);
        screen.control<QLineEdit>("EditDay")->setFocus();
        keys("v");
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@5"));
        // Two messages in all, one for the year and one for the month; the day caused none.
        EXPECT_EQ(Dialogs::shownTexts().size(), 2) << Dialogs::shownTexts().join(QLatin1Char('|')).toStdString();
    });
}

TEST_F(EntryScreenTest, SpecialNotationMarksTheLine) {
    run([&](JournalEntryScreen& screen) {
        // The notation dialog picks the cell at row 1, column 1 and confirms with Button1.
        on[QStringLiteral("syohizeiset")] = [](QDialog& dialog) {
            auto& notation = static_cast<ui::TaxNotationDialog&>(dialog);
            notation.grid()->setCurrentCell(1, 1);
            notation.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        };
        keys(">5020>1000>");
        screen.grid()->notationButton(0)->click();
        EXPECT_EQ(where(screen), QStringLiteral("Lcode@2"));
        EXPECT_FALSE(shown_(screen, 1, EntryGrid::NotationName).isEmpty());
        EXPECT_EQ(readEntryRows(workspace.master)[0].flgX, 2);
    });
}

}  // namespace
}  // namespace mdr::test

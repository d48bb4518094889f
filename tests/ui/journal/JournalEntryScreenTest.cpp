// The entry screen's header and pages: modes, writing with its refusals, moving through the
// vouchers, copy, delete, and the list, search and check pages with the voucher they select.

#include "journal/MemorizedVouchers.h"
#include "ui/journal/EntryScreenFixture.h"
#include "ui/journal/JournalMaintenanceDialog.h"
#include "ui/journal/VoucherTemplatesDialog.h"
#include "ui/widgets/GridExport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace mdr::test {
namespace {

using F = EntryGrid::Field;

class EntryScreenPagesTest : public EntryScreenTest {
protected:
    // A voucher of one line stored directly.
    void store(int sno, const char* date, const char* lcode, int amount, const char* rcode,
               const char* description = "") {
        Statement insert = workspace.unit.prepare(
            QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Lkingaku, Rcode, Rkingaku, tekiyou1) "
                           "VALUES (:s, 1, :d, :l, :a, :r, :a, :t)"));
        insert.bind(":s", sno).bind(":d", QString::fromLatin1(date)).bind(":l", QString::fromLatin1(lcode));
        insert.bind(":a", amount)
            .bind(":r", QString::fromLatin1(rcode))
            .bind(":t", QString::fromUtf8(description))
            .run();
    }
    QStringList journal() {
        Statement rows = workspace.unit.prepare(
            QStringLiteral("SELECT SNo, hizuke, Lcode, Lkingaku, Rcode, Rkingaku FROM denpyou1 ORDER BY SNo, Sub_No"));
        QStringList lines;
        while (rows.step())
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4), rows.text(5));
        return lines;
    }
    static QString number(JournalEntryScreen& screen) { return screen.control<QLineEdit>("EditSNo")->text(); }
    static QString mode(JournalEntryScreen& screen) { return screen.control<QLabel>("ModeLabel")->text(); }
    static QStringList column(QTableView* table, int col) {
        QStringList texts;
        for (int r = 0; r < table->model()->rowCount(); ++r) texts << table->model()->index(r, col).data().toString();
        return texts;
    }
};

TEST_F(EntryScreenPagesTest, OpensANewVoucherWithTheHelpOfTheTaxMode) {
    struct Case {
        int taxMode;
        const char* heading;  // empty: no note
        bool notation;
    } cases[] = {{kTaxModeGeneral, "【本則　消費税の区分】", true},
                 {kTaxModeSimplified, "【簡易　消費税の区分】", false},
                 {kTaxModeNone, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxMode);
        setTaxMode(c.taxMode);
        run([&](JournalEntryScreen& screen) {
            EXPECT_EQ(screen.windowTitle(), QStringLiteral("令和7年度"));
            EXPECT_EQ(number(screen), QStringLiteral("1"));
            EXPECT_EQ(screen.control<QLineEdit>("EditCount")->text(), QStringLiteral("0"));
            EXPECT_EQ(mode(screen), QStringLiteral("新規登録モード"));
            EXPECT_EQ(screen.control<QLabel>("ModeLabel")->palette().color(QPalette::Window), QColor(255, 255, 0));
            for (const char* hidden : {"BtnNewEntry", "BtnCopy", "BtnDelete", "BtnRevert"})
                EXPECT_FALSE(screen.control<QPushButton>(hidden)->isVisibleTo(&screen)) << hidden;
            EXPECT_EQ(screen.control<QPushButton>("BtnTemplate")->text(), QStringLiteral("雛型読出"));
            EXPECT_EQ(screen.control<QGroupBox>("TaxHelp")->isVisibleTo(&screen), *c.heading != 0);
            if (*c.heading) {
                EXPECT_TRUE(screen.control<QLabel>("TaxHelpText")->text().startsWith(QString::fromUtf8(c.heading)));
            }
            EXPECT_EQ(screen.grid()->notationButton(0)->isVisibleTo(&screen), c.notation);
            EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
        });
    }
}

TEST_F(EntryScreenPagesTest, WriteRefusalsKeepTheScreen) {
    const struct {
        const char* name;
        const char* date;   // typed into year, month, day
        const char* lines;  // keys from the debit code of line 1
        const char* message;
    } cases[] = {
        {"debits and credits differ", "2025,6,1", "5020>1000>>1110>900>", "(B) 伝票が不備ですから登録できません。"},
        {"a code without an amount", "2025,6,1", "5020>}1110>", "(A) 伝票が不備ですから登録できません。"},
        {"before the fiscal year", "2024,12,31", "5020>1000>>1110>>",
         "会計期首よりも古い年月日になっていますので、訂正してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](JournalEntryScreen& screen) {
            const QStringList date = QString::fromLatin1(c.date).split(QLatin1Char(','));
            screen.control<QLineEdit>("EditYear")->setText(date[0]);
            screen.control<QLineEdit>("EditMonth")->setText(date[1]);
            screen.control<QLineEdit>("EditDay")->setText(date[2]);
            screen.grid()->focusField(0, F::LCode);
            keys(c.lines);
            Dialogs::clearShown();
            pressKey(focus(), Qt::Key_F7);
            EXPECT_EQ(Dialogs::shownTexts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("5020"));
            EXPECT_EQ(screen.control<QLineEdit>("EditYear")->text(), date[0]);
            EXPECT_FALSE(screen.control<QLabel>("WrittenNotice")->isVisible());
        });
        EXPECT_TRUE(journal().isEmpty());
    }
}

TEST_F(EntryScreenPagesTest, MovingThroughTheVouchers) {
    store(1, "2025-02-01", "5020", 100, "1110");
    store(2, "2025-03-01", "5020", 200, "1110");
    store(5, "2025-04-01", "6100", 500, "1110");
    run([&](JournalEntryScreen& screen) {
        EXPECT_EQ(number(screen), QStringLiteral("6"));
        EXPECT_EQ(screen.control<QLineEdit>("EditCount")->text(), QStringLiteral("3"));
        // From new entry any navigator button shows the last voucher.
        screen.control<QToolButton>("nbFirst")->click();
        EXPECT_EQ(number(screen), QStringLiteral("5"));
        EXPECT_EQ(mode(screen), QStringLiteral("訂正モード"));
        EXPECT_EQ(screen.control<QLabel>("ModeLabel")->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(screen.control<QPushButton>("BtnTemplate")->text(), QStringLiteral("雛型登録"));
        EXPECT_TRUE(screen.control<QPushButton>("BtnCopy")->isVisibleTo(&screen));
        EXPECT_EQ(screen.control<QLineEdit>("EditMonth")->text(), QStringLiteral("4"));
        screen.control<QToolButton>("nbFirst")->click();
        EXPECT_EQ(number(screen), QStringLiteral("1"));
        pressKey(focus(), Qt::Key_PageDown);
        EXPECT_EQ(number(screen), QStringLiteral("2"));
        pressKey(focus(), Qt::Key_PageUp);
        pressKey(focus(), Qt::Key_PageUp);  // at the first: the same voucher again
        EXPECT_EQ(number(screen), QStringLiteral("1"));

        auto* search = screen.control<QLineEdit>("EditSearchNo");
        search->setFocus();
        search->setText(QStringLiteral("5"));
        keys(">");
        EXPECT_EQ(number(screen), QStringLiteral("5"));
        search->setFocus();
        search->setText(QStringLiteral("4"));  // unknown: the list stays
        keys(">");
        EXPECT_EQ(number(screen), QStringLiteral("5"));

        pressKey(focus(), Qt::Key_F5);
        EXPECT_EQ(number(screen), QStringLiteral("6"));
        EXPECT_EQ(mode(screen), QStringLiteral("新規登録モード"));
        EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
    });
}

TEST_F(EntryScreenPagesTest, CorrectCopyAndDelete) {
    store(1, "2025-02-01", "5020", 100, "1110");
    store(2, "2025-03-01", "5020", 200, "1110");
    run(
        [&](JournalEntryScreen& screen) {
            // Opened for correction of voucher 1: change its amount and write it back.
            EXPECT_EQ(number(screen), QStringLiteral("1"));
            screen.grid()->focusField(0, F::LAmount);
            keys("150>");
            screen.grid()->focusField(0, F::RAmount);
            keys("150>");
            pressKey(focus(), Qt::Key_F7);
            EXPECT_EQ(number(screen), QStringLiteral("1"));
            EXPECT_EQ(mode(screen), QStringLiteral("訂正モード"));

            // Copy: the same lines under the next number; voucher 1 stays.
            Dialogs::clearShown();
            screen.control<QPushButton>("BtnCopy")->click();
            EXPECT_EQ(Dialogs::shownTexts(), QStringList{QStringLiteral("この伝票を新規データとして複写します。")});
            EXPECT_EQ(number(screen), QStringLiteral("3"));
            EXPECT_EQ(mode(screen), QStringLiteral("新規登録モード"));
            pressKey(focus(), Qt::Key_F7);
            EXPECT_EQ(number(screen), QStringLiteral("4"));

            // Delete voucher 1 after its confirmation: voucher 2 takes its place.
            screen.control<QLineEdit>("EditSearchNo")->setFocus();
            screen.control<QLineEdit>("EditSearchNo")->setText(QStringLiteral("1"));
            keys(">");
            Dialogs::clearShown();
            Dialogs::queueAnswer(false);
            screen.control<QPushButton>("BtnDelete")->click();
            EXPECT_EQ(Dialogs::shownTexts(),
                      QStringList{QStringLiteral("画面の仕訳を削除します。\n削除してもよろしいですか。")});
            EXPECT_EQ(number(screen), QStringLiteral("1"));
            screen.control<QPushButton>("BtnDelete")->click();
            EXPECT_EQ(number(screen), QStringLiteral("2"));
            EXPECT_EQ(screen.control<QLineEdit>("EditCount")->text(), QStringLiteral("2"));
        },
        EntryMode::Correction, 1);
    EXPECT_EQ(journal(), (QStringList{"2 2025-03-01 5020 200 1110 200", "3 2025-02-01 5020 150 1110 150"}));
}

TEST_F(EntryScreenPagesTest, TemplateStoredFromACorrectionIsReadIntoANewVoucher) {
    store(1, "2025-02-01", "5020", 100, "1110", "家賃");
    MemorizedTemplate rent{1, QStringLiteral("家賃"), 0};
    ASSERT_TRUE(MemorizedVouchers(workspace.unit).add(rent).ok());
    run(
        [&](JournalEntryScreen& screen) {
            on[QStringLiteral("ShiwakeMem3")] = [](QDialog& dialog) {
                static_cast<ui::VoucherTemplatesDialog&>(dialog).storeButton()->click();
            };
            screen.control<QPushButton>("BtnTemplate")->click();
            pressKey(focus(), Qt::Key_F5);
            EXPECT_TRUE(text(screen, 1, F::LCode).isEmpty());
            on[QStringLiteral("ShiwakeMem3")] = [](QDialog& dialog) {
                static_cast<ui::VoucherTemplatesDialog&>(dialog).chooseButton()->click();
            };
            screen.control<QPushButton>("BtnTemplate")->click();
            EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("5020"));
            EXPECT_EQ(text(screen, 1, F::Desc1), QStringLiteral("家賃"));
            EXPECT_EQ(screen.grid()->debitTotal()->text(), QStringLiteral("100"));
            EXPECT_EQ(number(screen), QStringLiteral("2"));
            EXPECT_EQ(where(screen), QStringLiteral("EditDay"));
        },
        EntryMode::Correction, 1);
}

TEST_F(EntryScreenPagesTest, AuxiliaryOperationsReloadTheChangedJournal) {
    store(1, "2025-02-01", "5020", 100, "1110");
    store(2, "2025-03-01", "6100", 200, "1110");
    run([&](JournalEntryScreen& screen) {
        EXPECT_EQ(number(screen), QStringLiteral("3"));
        on[QStringLiteral("Input_Work2")] = [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("2"));
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("2"));
            dialog.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        };
        screen.control<QPushButton>("BtnAux")->click();
        // Voucher 2 went: the count and the next number follow the journal.
        EXPECT_EQ(screen.control<QLineEdit>("EditCount")->text(), QStringLiteral("1"));
        EXPECT_EQ(number(screen), QStringLiteral("2"));
    });
}

TEST_F(EntryScreenPagesTest, DeletingTheOnlyVoucherLeavesANewOne) {
    store(1, "2025-02-01", "5020", 100, "1110");
    run(
        [&](JournalEntryScreen& screen) {
            screen.control<QPushButton>("BtnDelete")->click();
            EXPECT_EQ(number(screen), QStringLiteral("1"));
            EXPECT_EQ(mode(screen), QStringLiteral("新規登録モード"));
        },
        EntryMode::Correction, 1);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(EntryScreenPagesTest, ListPageSelectsTheVoucherToCorrect) {
    store(1, "2025-06-01", "5020", 100, "1110");
    store(2, "2025-05-20", "6100", 200, "1110");
    store(3, "2025-06-01", "4010", 300, "1110");
    run([&](JournalEntryScreen& screen) {
        keys(">5020>");  // a new voucher in progress
        screen.pages()->setCurrentIndex(JournalEntryScreen::kListPage);
        auto* list = screen.control<QTableView>("DBGrid1");
        // The period list of today (its dates start on today).
        EXPECT_EQ(column(list, 0), (QStringList{"1", "3"}));
        EXPECT_EQ(column(list, 4), (QStringList{"仕入", "売上"}));
        EXPECT_EQ(column(list, 2)[0], QStringLiteral("25/06/01"));
        EXPECT_EQ(screen.entry().selectedVoucherNo, 1);
        EXPECT_FALSE(screen.control<QPushButton>("BtnTemplate")->isVisibleTo(&screen));
        EXPECT_TRUE(screen.control<QLabel>("PageHint")->isVisibleTo(&screen));
        EXPECT_EQ(mode(screen), QStringLiteral("仕訳一覧表"));  // the label says what the page does

        screen.control<QRadioButton>("RadioByDate")->click();
        EXPECT_EQ(column(list, 0), (QStringList{"2", "1", "3"}));
        EXPECT_EQ(list->currentIndex().row(), 1);  // still on voucher 1
        screen.control<QRadioButton>("RadioByNumber")->click();
        EXPECT_EQ(column(list, 0), (QStringList{"1", "2", "3"}));
        screen.control<QToolButton>("nbLast")->click();  // the navigator moves through the list
        EXPECT_EQ(screen.entry().selectedVoucherNo, 3);

        screen.pages()->setCurrentIndex(JournalEntryScreen::kEntryPage);
        EXPECT_EQ(number(screen), QStringLiteral("3"));
        EXPECT_EQ(mode(screen), QStringLiteral("訂正モード"));
        EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("4010"));
    });
}

TEST_F(EntryScreenPagesTest, NothingChosenKeepsTheVoucherAndItsMode) {
    store(1, "2025-06-01", "5020", 100, "1110");
    run(
        [&](JournalEntryScreen& screen) {
            screen.pages()->setCurrentIndex(JournalEntryScreen::kCheckPage);
            screen.pages()->setCurrentIndex(JournalEntryScreen::kEntryPage);
            EXPECT_EQ(mode(screen), QStringLiteral("訂正モード"));
            pressKey(focus(), Qt::Key_F5);
            keys(">5020>");
            screen.pages()->setCurrentIndex(JournalEntryScreen::kCheckPage);
            EXPECT_EQ(mode(screen), QStringLiteral("仕訳点検"));
            screen.pages()->setCurrentIndex(JournalEntryScreen::kEntryPage);
            EXPECT_EQ(mode(screen), QStringLiteral("新規登録モード"));
            EXPECT_EQ(text(screen, 1, F::LCode), QStringLiteral("5020"));
        },
        EntryMode::Correction, 1);
}

TEST_F(EntryScreenPagesTest, SearchPage) {
    store(1, "2025-02-01", "5020", 100, "1110", "水道代\"A\"");
    store(2, "2025-03-01", "1110", 250, "5020", "電気代 カ）ミドリ");
    store(3, "2025-04-01", "6100", 900, "1120", "100%充電 charge");
    run([&](JournalEntryScreen& screen) {
        screen.pages()->setCurrentIndex(JournalEntryScreen::kSearchPage);
        EXPECT_EQ(screen.control<QDateEdit>("DateTimePicker3")->date(), QDate(2025, 1, 1));
        EXPECT_EQ(screen.control<QDateEdit>("DateTimePicker4")->date(), QDate(2025, 6, 1));
        auto* debit = screen.control<QLineEdit>("EditDebitCode");
        auto* credit = screen.control<QLineEdit>("EditCreditCode");
        auto* description = screen.control<QLineEdit>("EditDescription");
        auto* from = screen.control<QLineEdit>("EditAmountFrom");
        auto* to = screen.control<QLineEdit>("EditAmountTo");
        auto* grid = screen.control<QTableView>("DBGrid2");
        auto search = [&](const char* d, const char* c, const char* t, const char* lo, const char* hi) {
            debit->setText(QString::fromLatin1(d));
            credit->setText(QString::fromLatin1(c));
            description->setText(QString::fromUtf8(t));
            from->setText(QString::fromLatin1(lo));
            to->setText(QString::fromLatin1(hi));
            screen.control<QPushButton>("BtnSearch")->click();
            return column(grid, 0);
        };
        EXPECT_EQ(search("5020", "5020", "", "", ""), (QStringList{"1", "2"}));  // either side
        EXPECT_EQ(search("5020", "1110", "", "", ""), QStringList{"1"});
        EXPECT_EQ(search("", "", "\"A\"", "", ""), QStringList{"1"});  // quotes are text
        EXPECT_EQ(search("", "", "%", "", ""), QStringList{"3"});      // so is a percent sign
        EXPECT_EQ(search("", "", "", "200", "900"), (QStringList{"2", "3"}));
        EXPECT_EQ(search("", "", "", "", "250"), (QStringList{"1", "2"}));  // no lower bound
        auto* counterparty = screen.control<QLineEdit>("EditCounterparty");
        counterparty->setText(QStringLiteral("ｶ)ﾐﾄﾞﾘ"));  // half-width kana
        EXPECT_EQ(search("", "", "", "", ""), QStringList{"2"});
        counterparty->setText(QStringLiteral("ＣＨＡＲＧＥ"));
        EXPECT_EQ(search("", "", "", "", ""), QStringList{"3"});  // full-width letters, case folded
        counterparty->clear();
        EXPECT_EQ(search("", "", "", "300", ""), QStringList{"3"});  // no upper bound
        EXPECT_EQ(screen.control<QLabel>("SearchFooter")->text().simplified(),
                  QStringLiteral("件数 1 借方合計 900 貸方合計 900"));
        EXPECT_EQ(screen.entry().selectedVoucherNo, 3);

        // Enter in a code field: a short code opens the picker, a full one moves on.
        on[QStringLiteral("kamoku_SEL")] = [](QDialog&) {};
        debit->setFocus();
        debit->setText(QStringLiteral("61"));
        keys(">");
        EXPECT_EQ(debit->text(), QStringLiteral("6100"));
        EXPECT_EQ(screen.control<QLabel>("LabelDebitName")->text(), QStringLiteral("消耗品費"));
        keys(">");
        EXPECT_EQ(where(screen), QStringLiteral("EditCreditCode"));
        keys(">");  // empty: on to the description
        EXPECT_EQ(where(screen), QStringLiteral("EditDescription"));
        keys(">");
        EXPECT_EQ(where(screen), QStringLiteral("EditCounterparty"));
        keys(">");
        EXPECT_EQ(where(screen), QStringLiteral("EditAmountFrom"));

        screen.pages()->setCurrentIndex(JournalEntryScreen::kEntryPage);
        EXPECT_EQ(number(screen), QStringLiteral("3"));
    });
}

TEST_F(EntryScreenPagesTest, CheckPage) {
    store(1, "2025-02-01", "5020", 100, "1110");
    run([&](JournalEntryScreen& screen) {
        screen.pages()->setCurrentIndex(JournalEntryScreen::kCheckPage);
        screen.control<QPushButton>("BtnCheck")->click();
        EXPECT_EQ(Dialogs::shownTexts(),
                  QStringList{QStringLiteral(
                      "点検の結果、不正な伝票はありませんでした。ただし、仕訳の間違いなどは点検の対象外です。")});
        EXPECT_EQ(screen.entry().selectedVoucherNo, std::nullopt);
    });
    store(2, "2025-02-02", "9998", 100, "1120");
    run([&](JournalEntryScreen& screen) {
        screen.pages()->setCurrentIndex(JournalEntryScreen::kCheckPage);
        Dialogs::clearShown();
        screen.control<QPushButton>("BtnCheck")->click();
        EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
        auto* findings = screen.control<QTableView>("DBGrid3");
        EXPECT_EQ(column(findings, 7), (QStringList{"不正な科目コード", "補助科目がない"}));
        EXPECT_EQ(column(findings, 3)[0], QStringLiteral("9998(?"
                                                         "?)"));
        screen.control<QToolButton>("nbFirst")->click();
        EXPECT_EQ(screen.entry().selectedVoucherNo, 2);
    });
}

}  // namespace
}  // namespace mdr::test

// A new user's first hour, with the keyboard only: the company name, a unit registered and
// chosen, its initial settings, a chart template, three vouchers (the later ones through the
// learned lists), the period dialog finished by Enter and the trial balance. Every screen is
// finished by keys sent to whatever has the focus; what landed is read back at the end.

#include "support/MainMenuFixture.h"

#include "store/Database.h"
#include "ui/accounts/DescriptionPicker.h"
#include "ui/accounts/LearnedCreditPicker.h"
#include "ui/accounts/LearnedDebitPicker.h"
#include "ui/journal/JournalEntryScreen.h"
#include "ui/main/CompanyNameDialog.h"
#include "ui/main/UnitRegistryDialog.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/TrialBalanceScreen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

namespace mdr::test {
namespace {

using namespace mdr::ui;

// The screens being answered, innermost last. The offscreen platform does not always hand the
// activation back to the screen under a closed picker as a desktop does; a key goes to the
// innermost screen then.
QList<QWidget*> driven;
QWidget* focus() {
    if (!QApplication::focusWidget() && !driven.isEmpty()) QApplication::setActiveWindow(driven.last());
    return QApplication::focusWidget();
}
QString step;

void press(int key, const QString& text = {}) {
    QWidget* target = focus();
    ASSERT_NE(target, nullptr) << "nothing has the focus at " << step.toStdString() << " in "
                               << (QApplication::activeWindow()
                                       ? QApplication::activeWindow()->objectName().toStdString()
                                       : std::string("no window"));
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();  // an editor opened by the key takes the focus
}
void enter() { press(Qt::Key_Return, QStringLiteral("\r")); }
void type(const QString& text) {
    for (QChar ch : text)
        press(ch.isLetter() && ch.unicode() < 128 ? ch.toUpper().unicode() : ch.unicode(), QString(ch));
}
// Tab until the control named `objectName` has the focus (at most `limit` presses).
bool tabTo(const QString& objectName, int limit = 40) {
    for (int i = 0; i < limit; ++i) {
        if (focus() && focus()->objectName() == objectName) return true;
        press(Qt::Key_Tab);
    }
    return focus() && focus()->objectName() == objectName;
}
// Enter until the dialog has closed (an Enter-moves-on dialog walks its fields to the run button).
bool enterUntilClosed(QDialog& dialog, int limit = 40) {
    for (int i = 0; i < limit && dialog.isVisible(); ++i) enter();
    return !dialog.isVisible();
}

class FirstHour : public MainMenuFixture {};

TEST_F(FirstHour, WithTheKeyboardOnly) {
    QStringList screens;
    QStringList trialBalance;
    onUnitSettings = [&](UnitSettingsDialog& settings) {
        QApplication::setActiveWindow(&settings);
        settings.fiscalStartEdit()->setFocus();
        settings.fiscalStartEdit()->selectAll();  // the date is typed over
        type(QStringLiteral("2026/01/01"));
        EXPECT_TRUE(enterUntilClosed(settings)) << "the initial settings cannot be finished by Enter";
    };
    onTemplateChoice = [&](ChartTemplateDialog& choice) {
        QApplication::setActiveWindow(&choice);
        press(Qt::Key_Space, QStringLiteral(" "));  // the first business type
        EXPECT_TRUE(enterUntilClosed(choice)) << "the template choice cannot be finished by Enter";
    };
    std::function<int(QDialog&)> answer;
    onScreen = [&](QDialog& dialog) {
        // The window under a screen gets the focus back when the screen closes.
        QWidget* under = QApplication::activeWindow();
        screens << dialog.objectName();
        driven << &dialog;
        QApplication::setActiveWindow(&dialog);
        const int result = answer(dialog);
        driven.removeLast();
        if (under) QApplication::setActiveWindow(under);
        return result;
    };
    answer = [&](QDialog& dialog) {
        if (qobject_cast<CompanyNameDialog*>(&dialog)) {
            type(QStringLiteral("ミドリ商店"));
            EXPECT_TRUE(enterUntilClosed(dialog));
        } else if (qobject_cast<UnitRegistryDialog*>(&dialog)) {
            // Name, Enter, folder, Enter; then Tab to 登録 and Enter.
            type(QStringLiteral("FY2026"));
            enter();
            type(QStringLiteral("data/2026"));
            enter();
            EXPECT_TRUE(tabTo(QStringLiteral("BitBtn1")));
            enter();
        } else if (auto* entry = qobject_cast<JournalEntryScreen*>(&dialog)) {
            // The day field has the cursor; today's date stands in the fields.
            EXPECT_EQ(focus() ? focus()->objectName() : QString(), QStringLiteral("EditDay"));
            enter();
            type(QStringLiteral("5020"));  // 仕入 paid in cash, with a description typed
            enter();
            type(QStringLiteral("10000"));
            enter();
            type(QStringLiteral("1110"));
            enter();
            enter();  // the credit amount takes the debit amount
            type(QStringLiteral("仕入"));
            enter();
            enter();
            press(Qt::Key_F7);
            EXPECT_EQ(entry->control<QLineEdit>("EditSNo")->text(), QStringLiteral("2"));
            // Two more vouchers: an empty code opens the learned list, Enter takes its first row;
            // an empty description opens the description list, Enter takes its first row.
            for (int voucher = 2; voucher <= 3; ++voucher) {
                step = QStringLiteral("voucher %1").arg(voucher);
                enter();  // day → debit code
                enter();  // empty: the learned debit accounts
                type(QStringLiteral("2500"));
                enter();
                enter();  // empty credit code: the learned credit accounts of 5020
                enter();  // the credit amount
                enter();  // empty description: the learned descriptions
                enter();
                press(Qt::Key_F7);
            }
            EXPECT_EQ(entry->control<QLineEdit>("EditSNo")->text(), QStringLiteral("4"));
            step = QStringLiteral("entry close");
            press(Qt::Key_Escape);  // from the day field: the screen closes
        } else if (qobject_cast<LearnedDebitPicker*>(&dialog)) {
            enter();
        } else if (qobject_cast<LearnedCreditPicker*>(&dialog)) {
            enter();
        } else if (qobject_cast<DescriptionPicker*>(&dialog)) {
            auto* descriptions = static_cast<DescriptionPicker*>(&dialog);
            if (descriptions->grid()->rowCount() == 1 && descriptions->grid()->item(0, 0)->text().isEmpty()) {
                type(QStringLiteral("仕入"));  // the first one is typed into the empty list
                enter();
            }
            enter();
        } else if (qobject_cast<PeriodDialog*>(&dialog)) {
            EXPECT_TRUE(enterUntilClosed(dialog)) << "the period dialog cannot be finished by Enter";
        } else if (auto* balances = qobject_cast<TrialBalanceScreen*>(&dialog)) {
            for (int row = 0; row < balances->grid(1)->rowCount(); ++row)
                trialBalance << balances->grid(1)->rowTexts(row).join(QLatin1Char('|'));
            step = QStringLiteral("trial balance close");
            press(Qt::Key_Escape);
        } else {
            ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        }
        return dialog.result();
    };
    startWindow();
    QApplication::setActiveWindow(window.get());

    auto activate = [&](const char* objectName) {
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(objectName));
        ASSERT_NE(control, nullptr) << objectName;
        QApplication::setActiveWindow(window.get());  // back from the screen before
        control->setFocus();                          // as Tab would bring it
        press(Qt::Key_Space, QStringLiteral(" "));
    };
    activate("Button18");
    activate("RadioItem0");
    ASSERT_TRUE(workspace.state.unitSelected());
    activate("Button7");
    activate("Button4");

    EXPECT_EQ(screens.first(), QStringLiteral("SetUphoujinmei"));
    EXPECT_TRUE(screens.contains(QStringLiteral("Input3")));
    Statement lines = workspace.unit.prepare(
        QStringLiteral("SELECT SNo, Lcode, Lkingaku, Rcode, Rkingaku, tekiyou1 FROM denpyou1 ORDER BY SNo"));
    QStringList journal;
    while (lines.step()) {
        QStringList values;
        for (int c = 0; c < 6; ++c) values << lines.text(c);
        journal << values.join(QLatin1Char(' '));
    }
    EXPECT_EQ(journal, (QStringList{"1 5020 10000 1110 10000 仕入", "2 5020 2500 1110 2500 仕入",
                                    "3 5020 2500 1110 2500 仕入"}));
    // The trial balance's income statement shows the purchases of the three vouchers.
    const QString purchases = trialBalance.filter(QStringLiteral("5020")).value(0);
    EXPECT_TRUE(purchases.contains(QStringLiteral("15,000"))) << trialBalance.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace mdr::test

#pragma once
// The journal entry screen shown on a unit with the first built-in chart, a fiscal year from
// 2025-01-01 and "today" 2025-06-01, driven by keys sent to whatever has the focus. Pickers and
// dialogs the screen opens are answered by what the test puts into `on`.

#include "accounts/ChartTemplates.h"
#include "journal/EntryTables.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "tax/TaxCategories.h"
#include "ui/journal/EntryGrid.h"
#include "ui/journal/JournalEntryScreen.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <map>
#include <ostream>

// Readable QStrings in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace mdr::test {

using ui::Dialogs;
using ui::EntryGrid;
using ui::JournalEntryScreen;
using ui::Modal;

inline void pressKey(QWidget* target, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

class EntryScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.openMaster();
        dir.makeUnit(QStringLiteral("unit"), workspace.unit);
        loadChartTemplate(workspace.unit, workspace.state.programDir, 0);
        // Purchases, supplies and sales are taxable; the first bank account is kept by
        // sub-account.
        workspace.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1 WHERE code IN ('5020', '6100', '4010')"));
        workspace.unit.exec(QStringLiteral("UPDATE kamoku SET FlgD = 1 WHERE code = '1120'"));
        workspace.unit.exec(QStringLiteral(
            "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '001', '北 銀行'), "
            "('1120', '002', '南銀行')"));
        workspace.state.unitName = QStringLiteral("令和7年度");
        workspace.state.selectedUnitIndex = 0;
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        workspace.state.accountCodeLength = 4;
        setTaxMode(kTaxModeGeneral);
        Dialogs::startScript();
        Modal::setRunner([this](QDialog& dialog) {
            shown << dialog.objectName();
            auto found = on.find(dialog.objectName());
            if (found == on.end()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            if (&dialog == screen_) QApplication::setActiveWindow(&dialog);
            found->second(dialog);
            return dialog.result();
        });
    }
    void TearDown() override {
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    void setTaxMode(int mode) {
        workspace.state.taxMode = mode;
        fillTaxTables(workspace.state);
        fillTaxLabels(workspace.state);
    }

    // Opens the screen as the main menu (new entry) or the ledger (correction of a voucher)
    // does and runs `body` while it is shown.
    void run(const std::function<void(JournalEntryScreen&)>& body, EntryMode mode = EntryMode::NewVoucher,
             std::optional<int> selectedVoucherNo = {}) {
        JournalEntryScreen screen(workspace, mode);
        screen.entry().selectedVoucherNo = selectedVoucherNo;
        screen.entry().today = [] { return QDate(2025, 6, 1); };
        screen_ = &screen;
        on[QStringLiteral("Input3")] = [&](QDialog&) { body(screen); };
        Modal::run(screen);
        screen_ = nullptr;
    }

    QWidget* focus() const { return QApplication::focusWidget(); }
    // Keys as a short script: characters as typed; '>' Enter, '!' Esc, '^' 'v' '<' '}' arrows.
    void keys(const char* script) {
        for (const char* c = script; *c; ++c) {
            switch (*c) {
                case '>':
                    pressKey(focus(), Qt::Key_Return, QStringLiteral("\r"));
                    break;
                case '!':
                    pressKey(focus(), Qt::Key_Escape, QStringLiteral("\x1b"));
                    break;
                case '^':
                    pressKey(focus(), Qt::Key_Up);
                    break;
                case 'v':
                    pressKey(focus(), Qt::Key_Down);
                    break;
                case '<':
                    pressKey(focus(), Qt::Key_Left);
                    break;
                case '}':
                    pressKey(focus(), Qt::Key_Right);
                    break;
                default: {
                    const QChar ch = QChar::fromLatin1(*c);
                    pressKey(focus(), ch.toUpper().unicode(), QString(ch));
                    break;
                }
            }
        }
    }
    void type(const QString& text) {
        for (QChar ch : text) pressKey(focus(), ch.toUpper().unicode(), QString(ch));
    }

    // Where the focus is: "Lcode@1" for a grid field of line 1, the objectName otherwise.
    QString where(ui::JournalEntryScreen& screen) const {
        int line = 0;
        ui::EntryGrid::Field field = ui::EntryGrid::LCode;
        if (screen.grid()->locate(focus(), line, field))
            return QStringLiteral("%1@%2").arg(focus()->objectName()).arg(line + 1);
        return focus() ? focus()->objectName() : QStringLiteral("(none)");
    }

    QString text(ui::JournalEntryScreen& screen, int line, ui::EntryGrid::Field field) const {
        return screen.grid()->field(line - 1, field)->text();
    }
    QString shown_(ui::JournalEntryScreen& screen, int line, ui::EntryGrid::Display display) const {
        return screen.grid()->display(line - 1, display)->text();
    }

    TempProgramDir dir;
    Workspace workspace{dir.path()};
    std::map<QString, std::function<void(QDialog&)>> on;
    QStringList shown;
    ui::JournalEntryScreen* screen_ = nullptr;
};

}  // namespace mdr::test

#pragma once
// A program folder with one unit that has the first built-in chart, a fiscal year starting on
// 2025-01-01 under the general tax method, and the entry screen's state object shown on it.

#include "accounts/ChartTemplates.h"
#include "journal/VoucherEntry.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "tax/TaxCategories.h"

#include <QStringList>

#include <vector>

namespace mdr::test {

// One screen line to type: position, debit code and amount, credit code and amount.
struct TypedLine {
    int position;
    QString Lcode, Lkingaku, Rcode, Rkingaku;
    QString tekiyou1 = {};
};

struct JournalFixture {
    TempProgramDir dir;
    Workspace workspace{dir.path()};
    const Database& unit = workspace.unit;
    const Database& master = workspace.master;
    std::unique_ptr<VoucherEntry> entry;

    JournalFixture() {
        workspace.openMaster();
        dir.makeUnit(QStringLiteral("unit"), workspace.unit);
        loadChartTemplate(workspace.unit, workspace.state.programDir, 0);
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        workspace.state.taxMode = kTaxModeGeneral;
        fillTaxLabels(workspace.state);
        entry = std::make_unique<VoucherEntry>(workspace.state, workspace.master, workspace.unit);
        entry->today = [] { return QDate(2025, 6, 1); };
    }

    // Shows the screen in new-entry mode, as the main menu opens it.
    void open() {
        entry->mode = EntryMode::NewVoucher;
        entry->prepareEntryTables();
        entry->firstActivation();
    }

    // A journal line stored directly, as imported or older data would be.
    void store(int sno, int sub, const QString& date, const QString& lcode, const QVariant& lamount,
               const QString& rcode, const QVariant& ramount) const {
        Statement insert =
            unit.prepare(QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku) "
                                        "VALUES (:s, :n, :d, :l, :r, :la, :ra)"));
        insert.bind(":s", sno).bind(":n", sub).bind(":d", date).bind(":l", lcode).bind(":r", rcode);
        insert.bind(":la", lamount).bind(":ra", ramount).run();
    }

    // Types the lines into the scratch table over what it holds and sets the date fields.
    void type(const std::vector<TypedLine>& lines, QDate date = QDate(2025, 6, 1)) const {
        std::vector<EntryRow> rows = readEntryRows(master);
        for (const TypedLine& line : lines) {
            EntryRow& row = rows.at(line.position - 1);
            row.debit.code = line.Lcode;
            row.debit.amount = line.Lkingaku.isEmpty() ? std::nullopt : Money::parse(line.Lkingaku);
            row.credit.code = line.Rcode;
            row.credit.amount = line.Rkingaku.isEmpty() ? std::nullopt : Money::parse(line.Rkingaku);
            row.tekiyou1 = line.tekiyou1;
        }
        fillEntryRows(master, rows);
        entry->dateFields = EntryDateFields::of(date);
    }

    PutOutcome write(const std::vector<TypedLine>& lines, QDate date = QDate(2025, 6, 1)) const {
        type(lines, date);
        return entry->writeVoucher();
    }

    // The journal as "SNo/Sub_No hizuke Lcode Lkingaku Rcode Rkingaku" lines.
    QStringList journal() const {
        Statement rows = unit.prepare(QStringLiteral(
            "SELECT SNo, Sub_No, hizuke, Lcode, Lkingaku, Rcode, Rkingaku FROM denpyou1 ORDER BY SNo, Sub_No"));
        QStringList lines;
        while (rows.step())
            lines << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                         .arg(rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4), rows.text(5),
                              rows.text(6));
        return lines;
    }
};

}  // namespace mdr::test

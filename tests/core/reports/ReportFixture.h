#pragma once
// A program folder with one unit for the printed reports: the first built-in chart (1110 現金,
// 4010 売上 on the credit side, 5020 仕入 and 6100 消耗品費 on the debit side of the profit and
// loss), the general tax method, and a Head row with the names and seal captions.

#include "accounts/ChartTemplates.h"
#include "common/Money.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "tax/TaxCategories.h"

#include <QDate>
#include <QVariant>

namespace mdr::test {

// One journal line as stored: the columns the prints read, NULL where a QVariant is invalid.
struct StoredLine {
    int sno;
    int sub;
    QString date;
    QString Lcode;
    QVariant Lkingaku;
    QString Rcode;
    QVariant Rkingaku;
    QString tekiyou1 = {};
    QVariant LflgS = {};
    QVariant RflgS = {};
    QVariant FlgX = {};
    QVariant cnect = {};
};

struct ReportFixture {
    TempProgramDir dir;
    Workspace workspace{dir.path()};
    const Database& unit = workspace.unit;
    const Database& master = workspace.master;

    ReportFixture() {
        workspace.openMaster();
        dir.makeUnit(QStringLiteral("unit"), workspace.unit);
        workspace.state.unitDataPath = QStringLiteral("unit/");
        loadChartTemplate(workspace.unit, workspace.state.programDir, 0);
        ensureHeadRow(workspace.unit);
        workspace.unit.exec(QStringLiteral(
            "UPDATE Head SET \"法人名\" = '山田　太郎', \"施設名\" = '山田 商店　本店', \"職印１\" = '社長', "
            "\"職印２\" = '経理', \"自期日\" = '2025-04-01', \"至期日\" = '2025-04-30', \"会計期首\" = '2025-01-01'"));
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        workspace.state.taxMode = kTaxModeGeneral;
        fillTaxLabels(workspace.state);
    }

    void store(const StoredLine& line) const {
        Statement insert = unit.prepare(QStringLiteral(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1, LflgS, RflgS, "
            "FlgX, cnect) VALUES (:s, :n, :d, :l, :r, :la, :ra, :t, :ls, :rs, :x, :c)"));
        insert.bind(":s", line.sno).bind(":n", line.sub).bind(":d", line.date);
        insert.bind(":l", line.Lcode.isEmpty() ? QVariant() : QVariant(line.Lcode));
        insert.bind(":r", line.Rcode.isEmpty() ? QVariant() : QVariant(line.Rcode));
        insert.bind(":la", line.Lkingaku).bind(":ra", line.Rkingaku).bind(":t", line.tekiyou1);
        insert.bind(":ls", line.LflgS).bind(":rs", line.RflgS).bind(":x", line.FlgX).bind(":c", line.cnect).run();
    }

    // A voucher of lines debiting `debit` and crediting `credit` at the given line numbers,
    // line n for n x 100 yen.
    void voucher(int sno, const QString& date, const QString& debit, const QString& credit,
                 std::initializer_list<int> subs) const {
        for (int sub : subs) store({sno, sub, date, debit, sub * 100, credit, sub * 100});
    }
};

}  // namespace mdr::test

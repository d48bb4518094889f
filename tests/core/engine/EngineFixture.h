#pragma once
// A unit with a built-in chart for the balance computation: voucher lines stored directly in
// denpyou1, a run of computeBalances, and the figures of a row read back as text.

#include "accounts/ChartTemplates.h"
#include "engine/BalanceEngine.h"
#include "store/UnitSettings.h"
#include "support/TempProgramDir.h"
#include "tax/TaxCategories.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace mdr::test {

// What else a voucher line carries besides its two codes and amounts.
struct LineExtras {
    QString tekiyou1 = {};
    QVariant LflgS = {};
    QVariant RflgS = {};
    int FlgU = 0;
    QString LHcode = {};
    QString RHcode = {};
};

class EngineFixture : public ::testing::Test {
protected:
    TempProgramDir dir;
    Database unit;
    AppState state;
    int nextVoucher = 1;

    // template: the built-in chart to load, -1 for none.
    void openUnit(int chartTemplate) {
        dir.makeUnit(QStringLiteral("unit"), unit);
        unit.exec(QStringLiteral("PRAGMA synchronous = OFF"));  // many small writes; durability is not tested here
        ensureHeadRow(unit);
        unit.exec(QStringLiteral("UPDATE Head SET \"会計期首\" = '2025-01-01'"));
        state.fiscalStart = QDate(2025, 1, 1);
        fillTaxTables(state);
        if (chartTemplate >= 0) loadChartTemplate(unit, dir.path(), chartTemplate);
    }

    void SetUp() override { openUnit(0); }

    // One voucher of one line; an empty code stores NULL, and so does an invalid amount.
    void post(const QString& date, const QString& lcode, const QVariant& lamount, const QString& rcode,
              const QVariant& ramount, const LineExtras& extras = {}) {
        Statement insert = unit.prepare(QStringLiteral(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, "
            "tekiyou1, LflgS, RflgS, FlgU) VALUES (:s, 1, :d, :l, :r, :lh, :rh, :la, :ra, :t, :ls, :rs, :u)"));
        auto textOrNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        insert.bind(":s", nextVoucher++).bind(":d", date);
        insert.bind(":l", textOrNull(lcode)).bind(":r", textOrNull(rcode));
        insert.bind(":lh", textOrNull(extras.LHcode)).bind(":rh", textOrNull(extras.RHcode));
        insert.bind(":la", lamount).bind(":ra", ramount);
        insert.bind(":t", extras.tekiyou1).bind(":ls", extras.LflgS).bind(":rs", extras.RflgS);
        insert.bind(":u", extras.FlgU).run();
    }

    // The same amount on both sides.
    void post(const QString& date, const QString& lcode, const QString& rcode, qlonglong amount,
              const LineExtras& extras = {}) {
        post(date, lcode, amount, rcode, amount, extras);
    }

    void set(const QString& code, const char* column, const QVariant& value) {
        Statement update = unit.prepare(QStringLiteral("UPDATE kamoku SET %1 = :v WHERE code = :c")
                                            .arg(quoteIdentifier(QString::fromUtf8(column))));
        update.bind(":v", value).bind(":c", code).run();
    }

    void calc(QDate from, QDate to, QDate fiscalStart = QDate(2025, 1, 1), const CalcProgress& progress = {}) {
        computeBalances(unit, state, fiscalStart, from, to, progress);
    }
    void calcYear() { calc(QDate(2025, 1, 1), QDate(2025, 12, 31)); }

    // "前残高 借方 貸方 残高 残高合計 差異" of a kamoku row; NULL shows as "-".
    QString figures(const QString& code, const QString& table = QStringLiteral("kamoku")) const {
        const QString key =
            table == QLatin1String("kamoku") ? QStringLiteral("code") : QStringLiteral("kamoku_CD || '/' || hojo_CD");
        Statement row = unit.prepare(QStringLiteral("SELECT \"前残高\", \"借方\", \"貸方\", \"残高\", \"残高合計\", "
                                                    "\"差異\" FROM %1 WHERE %2 = :c")
                                         .arg(table, key));
        row.bind(":c", code);
        if (!row.step()) return QStringLiteral("no row ") + code;
        QStringList values;
        for (int i = 0; i < 6; ++i) {
            std::optional<Money> value = Money::fromVariant(row.value(i));
            values << (value ? value->toPlainString() : QStringLiteral("-"));
        }
        return values.join(QLatin1Char(' '));
    }

    QVariant column(const QString& code, const char* name) const {
        Statement row = unit.prepare(
            QStringLiteral("SELECT %1 FROM kamoku WHERE code = :c").arg(quoteIdentifier(QString::fromUtf8(name))));
        row.bind(":c", code);
        return row.step() ? row.value(0) : QVariant();
    }

    QString money(const QString& code, const char* name) const {
        std::optional<Money> value = Money::fromVariant(column(code, name));
        return value ? value->toPlainString() : QStringLiteral("-");
    }
};

}  // namespace mdr::test

#pragma once
// A unit with the built-in sole-proprietor chart, vouchers posted straight into denpyou1 and the
// period stored and computed as the period dialog does it, for the books that read the balances.

#include "core/engine/EngineFixture.h"
#include "engine/Period.h"

namespace mdr::test {

class ReportsFixture : public EngineFixture {
protected:
    // Stores the period in Head and computes the balances for it.
    void computePeriod(QDate from, QDate to, int adjustmentMode = kAdjustmentInclude) {
        const Outcome outcome = runAggregationPeriod(unit, state, from, to, adjustmentMode);
        ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    }

    // Gives an account sub-accounts (FlgD 1) with their names, codes "001", "002", ….
    void addSubAccounts(const QString& code, const QStringList& names) {
        set(code, "FlgD", 1);
        Statement insert = unit.prepare(
            QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES (:k, :h, :n)"));
        for (int i = 0; i < names.size(); ++i)
            insert.bind(":k", code)
                .bind(":h", QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')))
                .bind(":n", names.at(i))
                .run();
    }
};

}  // namespace mdr::test

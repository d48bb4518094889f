/*
 * Reads and stores the aggregation period in Head and computes balances over it.
 * openAggregationPeriod fills in a period that was never set, periodDate and checkPeriod validate
 * what the dialog enters, and runAggregationPeriod stores the dates and runs computeBalances
 * inside one transaction.
 */
#include "engine/Period.h"

#include "engine/BalanceEngine.h"

namespace mdr {

AggregationPeriod openAggregationPeriod(const Database& unit, const AppState& state, QDate today) {
    Statement head = unit.prepare(QStringLiteral("SELECT \"自期日\", \"至期日\" FROM Head LIMIT 1"));
    AggregationPeriod period;
    // With no Head row both dates stay invalid, so the defaults below are used, and the UPDATE
    // then changes no row.
    if (head.step()) {
        period.from = head.date(0);
        period.to = head.date(1);
    }
    // Ends the SELECT before Head is written below.
    head.reset();
    if (!period.from.isValid()) {
        // Without a fiscal start, the period opens on the first of January of today's year.
        period.from = state.fiscalStart.isValid() ? state.fiscalStart : QDate(today.year(), 1, 1);
        period.to = today;
        Statement store = unit.prepare(QStringLiteral("UPDATE Head SET \"自期日\" = :from, \"至期日\" = :to"));
        store.bind(":from", period.from).bind(":to", period.to).run();
    }
    if (!period.to.isValid()) period.to = today;
    return period;
}

QDate periodDate(int year, int month, int day) {
    if (year < kPeriodFirstYear || year > kPeriodLastYear) return {};
    return QDate(year, month, day);  // invalid unless a calendar date
}

Outcome checkPeriod(QDate from, QDate to) {
    if (!from.isValid() || !to.isValid()) return Outcome::error(QString::fromUtf8(kPeriodDateWrong));
    return Outcome::done();
}

Outcome runAggregationPeriod(const Database& unit, AppState& state, QDate from, QDate to, int adjustmentMode,
                             const CalcProgress& progress) {
    // Set before the dates are checked, so a rejected date still changes the mode kept in state.
    state.adjustmentMode = adjustmentMode;
    if (!from.isValid() || !to.isValid()) return Outcome::error(QString::fromUtf8(kPeriodDateRetry));

    Transaction transaction(unit);
    try {
        Statement store = unit.prepare(QStringLiteral("UPDATE Head SET \"自期日\" = :from, \"至期日\" = :to"));
        store.bind(":from", from).bind(":to", to).run();
        // No Head row was updated, so nothing is computed and the same message as for a bad date
        // is given.
        if (unit.changes() == 0) return Outcome::error(QString::fromUtf8(kPeriodDateRetry));
    } catch (const DbError&) {
        return Outcome::error(QString::fromUtf8(kPeriodDateRetry));
    }

    try {
        // The dates are read back from Head, so the computation uses them as stored, with the
        // fiscal start from the same row.
        Statement head = unit.prepare(QStringLiteral("SELECT \"会計期首\", \"自期日\", \"至期日\" FROM Head LIMIT 1"));
        head.step();
        const QDate fiscalStart = head.date(0), first = head.date(1), last = head.date(2);
        head.reset();
        computeBalances(unit, state, fiscalStart, first, last, progress);
        // Reached only when computeBalances returns; a DbError from it skips the commit.
        transaction.commit();
    } catch (const DbError& error) {
        return Outcome::error(QString::fromUtf8(kPeriodCalcFailed) + QLatin1Char('\n') + error.message());
    }
    return Outcome::done();
}

}  // namespace mdr

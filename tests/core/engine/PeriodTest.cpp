// The aggregation period: its first proposal, the checks of the typed dates with their two
// messages, and storing the period together with the computation in one transaction.

#include "engine/Period.h"

#include "core/engine/EngineFixture.h"

using namespace mdr;
using mdr::test::EngineFixture;

namespace {

// Adds a reader of the period stored in Head, so each test can see whether a run wrote that period
// or kept it.
class AggregationPeriodTest : public EngineFixture {
protected:
    QString storedPeriod() const {
        Statement head = unit.prepare("SELECT \"自期日\", \"至期日\" FROM Head");
        head.step();
        // Both dates come back as one string, for example "2025-01-01 2025-08-20".
        return head.text(0) + " " + head.text(1);
    }
};

// With no period stored yet, the proposal runs from the fixture's fiscal start (2025-01-01) to the
// day passed in as today, and opening writes that pair to Head.
TEST_F(AggregationPeriodTest, FirstOpeningProposesFiscalStartAndTodayAndStoresThem) {
    AggregationPeriod period = openAggregationPeriod(unit, state, QDate(2025, 8, 20));
    EXPECT_EQ(period.from, QDate(2025, 1, 1));
    EXPECT_EQ(period.to, QDate(2025, 8, 20));
    EXPECT_EQ(storedPeriod(), "2025-01-01 2025-08-20");

    period = openAggregationPeriod(unit, state, QDate(2025, 9, 30));  // a later day keeps the stored period
    EXPECT_EQ(period.to, QDate(2025, 8, 20));
}

// periodDate gives a valid date only for a real calendar day from 1990-01-01 to 2999-12-31. The
// date 2023-02-29 fails because 2023 is not a leap year.
TEST(PeriodDate, AcceptsCalendarDatesWithinTheSpinRanges) {
    const struct {
        int year, month, day;
        bool valid;
    } cases[] = {
        {2023, 2, 29, false},  {2024, 2, 29, true}, {2025, 4, 31, false}, {2025, 13, 1, false},
        {1989, 12, 31, false}, {1990, 1, 1, true},  {2999, 12, 31, true}, {3000, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2-%3").arg(c.year).arg(c.month).arg(c.day).toStdString());
        EXPECT_EQ(periodDate(c.year, c.month, c.day).isValid(), c.valid);
    }
    // checkPeriod answers an invalid date with kPeriodDateWrong. runAggregationPeriod uses
    // kPeriodDateRetry for the same input.
    EXPECT_EQ(checkPeriod(periodDate(2023, 2, 29), QDate(2025, 1, 1)).message, QString::fromUtf8(kPeriodDateWrong));
    EXPECT_EQ(checkPeriod(QDate(2025, 1, 1), periodDate(2025, 4, 31)).kind, Outcome::Kind::Error);
    EXPECT_TRUE(checkPeriod(QDate(2025, 1, 1), QDate(2025, 4, 30)).ok());
}

TEST_F(AggregationPeriodTest, RunStoresThePeriodAndComputesFromTheFiscalStart) {
    openAggregationPeriod(unit, state, QDate(2025, 8, 20));
    post("2024-12-31", "6100", "1110", 1);  // before 会計期首
    post("2025-02-01", "6100", "1110", 10);
    post("2025-05-10", "6100", "1110", 100, {.FlgU = 1});

    // The 1 yen before 会計期首 is not counted, and the February 10 lands in 前残高. kAdjustmentExclude
    // drops the May adjustment of 100, which gives "10 0 0 0 10 10".
    Outcome outcome = runAggregationPeriod(unit, state, QDate(2025, 5, 1), QDate(2025, 5, 31), kAdjustmentExclude);
    EXPECT_TRUE(outcome.ok()) << outcome.message.toStdString();
    EXPECT_EQ(storedPeriod(), "2025-05-01 2025-05-31");
    EXPECT_EQ(state.adjustmentMode, kAdjustmentExclude);
    EXPECT_EQ(figures("6100"), "10 0 0 0 10 10");

    // A first day after the last day is taken as entered: every counted line is before it.
    outcome = runAggregationPeriod(unit, state, QDate(2025, 6, 1), QDate(2025, 5, 31), kAdjustmentInclude);
    // Under kAdjustmentInclude, both the 10 and the 100 fall before June 1, so all 110 is 前残高.
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(figures("6100"), "110 0 0 0 110 110");
}

TEST_F(AggregationPeriodTest, RefusalsAndFailuresLeaveHeadAndBalancesAsTheyWere) {
    post("2025-02-01", "6100", "1110", 10);
    ASSERT_TRUE(runAggregationPeriod(unit, state, QDate(2025, 1, 1), QDate(2025, 3, 31), kAdjustmentInclude).ok());

    Outcome outcome = runAggregationPeriod(unit, state, periodDate(2023, 2, 29), QDate(2025, 3, 31), kAdjustmentOnly);
    EXPECT_EQ(outcome.kind, Outcome::Kind::Error);
    EXPECT_EQ(outcome.message, QString::fromUtf8(kPeriodDateRetry));
    EXPECT_EQ(state.adjustmentMode, kAdjustmentOnly);  // the choice is kept even so
    EXPECT_EQ(storedPeriod(), "2025-01-01 2025-03-31");

    post("2025-02-02", "6100", "1110", 20);
    // X1 is not a usable account code, so the computation throws.
    unit.exec("INSERT INTO kamoku (code, FlgA, FlgB, FlgC) VALUES ('X1', 0, 1, 0)");
    outcome = runAggregationPeriod(unit, state, QDate(2025, 2, 1), QDate(2025, 2, 28), kAdjustmentInclude);
    EXPECT_EQ(outcome.kind, Outcome::Kind::Error);
    EXPECT_EQ(outcome.message,
              QString::fromUtf8(kPeriodCalcFailed) + "\n" + QString::fromUtf8(kCalcBadAccountCode).arg("X1"));
    // The balances are those of the first run and do not contain the 20 posted since, so the
    // stored period and the computation are undone together.
    EXPECT_EQ(storedPeriod(), "2025-01-01 2025-03-31");
    EXPECT_EQ(figures("6100"), "0 10 0 10 10 10");
    EXPECT_FALSE(unit.inTransaction());
}

}  // namespace

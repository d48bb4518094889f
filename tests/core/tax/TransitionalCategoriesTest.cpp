// The transitional categories of purchases from suppliers who issue no qualified invoice, as the
// balance computation posts them on the tax-exclusive basis: the deductible share goes to
// 仮払消費税 (1410), the rest stays on the expense.

#include "core/engine/EngineFixture.h"

using namespace mdr;

namespace {

class TransitionalCategories : public mdr::test::EngineFixture {};

TEST_F(TransitionalCategories, PurchaseSplitsTheDeductibleShareOffTheExpense) {
    struct Case {
        qlonglong amount;
        int category;
        const char* expense;  // 6100 借方
        const char* tax;      // 1410 借方
    };
    const Case cases[] = {
        {110000, 14, "103000", "7000"},  // 10 000 × 70%
        {108000, 13, "102400", "5600"},  // 8 000 × 70%
        {110000, 16, "107000", "3000"},  // 10 000 × 30%
        {108000, 15, "105600", "2400"},  // 8 000 × 30%
        {110000, 7, "102000", "8000"},   // the 80% code keeps its meaning
    };
    state.taxBasis = 1;
    state.roundingMode = kRoundDown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        unit.exec("DELETE FROM denpyou1");
        post("2026-11-01", "6100", "1110", c.amount, {.LflgS = c.category});
        calc(QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2026, 1, 1));
        EXPECT_EQ(money("6100", "借方"), c.expense);
        EXPECT_EQ(money("1410", "借方"), c.tax);
        EXPECT_EQ(money("1110", "貸方"), QString::number(c.amount));
    }
}

}  // namespace

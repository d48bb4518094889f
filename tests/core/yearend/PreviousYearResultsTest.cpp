// Previous-year figures of the profit and loss and manufacturing lines: which lines take a
// typed figure, 予算 and 予算増減額, and the three derivation passes.

#include "yearend/PreviousYearResults.h"

#include "core/yearend/YearEndFixture.h"

using namespace mdr;

namespace {

// Same fresh unit per test; results works on the fixture's workspace.
class PreviousYear : public test::YearEndFixture {
protected:
    PreviousYearResults results{workspace};

    // ASSERT stops only this helper; the message carries the code and the refusal text of the
    // outcome.
    void type(const char* code, qlonglong yen) {
        const Outcome outcome = results.setResult(QString::fromLatin1(code), Money::fromYen(yen));
        ASSERT_TRUE(outcome.ok()) << code << " " << outcome.message.toStdString();
    }
    QString budget(const char* code) const { return value(QString::fromLatin1(code), "予算"); }
};

// With 補正額２ 500 and 前年度予算 800000, typing 1000000 gives 当初予算 1000000, 予算 1000000 + 500 = 1000500
// and 予算増減額 1000500 − 800000 = 200500.
TEST_F(PreviousYear, TypingSetsBudgetAndItsChange) {
    set(QStringLiteral("4010"), "補正額２", 500);
    set(QStringLiteral("4010"), "前年度予算", 800000);
    type("4010", 1000000);
    EXPECT_EQ(value(QStringLiteral("4010"), "当初予算"), QStringLiteral("1000000"));
    EXPECT_EQ(budget("4010"), QStringLiteral("1000500"));
    EXPECT_EQ(value(QStringLiteral("4010"), "予算増減額"), QStringLiteral("200500"));
    // Back to nothing: the derived values are NULL, not 0.
    set(QStringLiteral("4010"), "補正額２", QVariant());
    set(QStringLiteral("4010"), "前年度予算", QVariant());
    // Clearing the typed figure with nullopt while both inputs are NULL leaves NULL in the derived
    // columns, not 0.
    ASSERT_TRUE(results.setResult(QStringLiteral("4010"), std::nullopt).ok());
    EXPECT_EQ(budget("4010"), QStringLiteral("-"));
    EXPECT_EQ(value(QStringLiteral("4010"), "予算増減額"), QStringLiteral("-"));
}

TEST_F(PreviousYear, RevenueLessExpensesInTheSubtotalAndTheTotalsBySide) {
    // 4010 lands on the credit side and 5020 on the debit side, as the quick totals show.
    type("4010", 1000000);
    type("5020", 600000);
    const SideTotals quick = results.quickTotals();
    EXPECT_EQ(quick.debit, Money::fromYen(600000));
    EXPECT_EQ(quick.credit, Money::fromYen(1000000));

    const SideTotals grand = results.recompute();
    // 差引金額１ on 5050 is 1000000 − 600000 = 400000.
    EXPECT_EQ(budget("5050"), QStringLiteral("400000"));  // 差引金額１ follows both in code order
    EXPECT_EQ(budget("4000"), QStringLiteral("1000000"));
    EXPECT_EQ(budget("5000"), QStringLiteral("600000"));
    EXPECT_EQ(value(QStringLiteral("4000"), "当初予算"), QStringLiteral("1000000"));
    EXPECT_EQ(budget("6000"), QStringLiteral("-")) << "a heading whose accounts are empty";
    EXPECT_EQ(grand.debit, Money::fromYen(600000));
    EXPECT_EQ(grand.credit, Money::fromYen(1000000));
}

TEST_F(PreviousYear, ABroughtForwardLineEntersHeadingsAndTotalsNegated) {
    set(QStringLiteral("6510"), "FlgE", 21);
    type("6510", 3000);  // a credit-side line under 繰戻額等
    type("4010", 10000);
    results.recompute();
    // 3000 typed on 6510 enters heading 6500 as −3000, and the total 9940 becomes 10000 − 3000 =
    // 7000, as does the credit quick total.
    EXPECT_EQ(budget("6500"), QStringLiteral("-3000"));
    EXPECT_EQ(budget("9940"), QStringLiteral("7000"));
    EXPECT_EQ(budget("6700"), QStringLiteral("7000")) << "the running balance counts the line against its side";
    EXPECT_EQ(results.quickTotals().credit, Money::fromYen(7000));
}

TEST_F(PreviousYear, OnlyAccountsAndMarkedLinesTakeATypedFigureOnBothStatements) {
    // A small manufacturing statement.
    workspace.unit.exec(QStringLiteral(
        "INSERT INTO kamoku (code, \"科目名\", FlgA, FlgB, FlgC, FlgH) VALUES "
        "('7000', '製造原価', 3, 3, 0, NULL), ('7010', '材料費', 0, 3, 0, NULL), ('7090', '調整', 9, 3, 0, 215)"));
    struct Case {
        const char* code;
        bool accepted;
    } cases[] = {{"7000", false}, {"7010", true}, {"7090", true}, {"4000", false}, {"5050", false}, {"1110", false}};
    for (const Case& c : cases)
        EXPECT_EQ(results.setResult(QString::fromLatin1(c.code), Money::fromYen(1)).ok(), c.accepted) << c.code;

    // lines(3) returns the manufacturing lines in code order: 6830, then 7000, 7010 and 7090, so
    // the heading sits at index 1.
    const std::vector<PreviousYearLine> manufacturing = results.lines(3);
    ASSERT_EQ(manufacturing.size(), 4u);  // with the template's own blank line 6830
    EXPECT_EQ(manufacturing[1].code, QStringLiteral("7000"));
    EXPECT_TRUE(manufacturing[1].derived());
    EXPECT_FALSE(manufacturing[3].derived()) << "a marked line is drawn like an account";
    results.recompute();
    // The heading 7000 ends at 1 even though 7010 and 7090 each hold 1.
    EXPECT_EQ(budget("7000"), QStringLiteral("1"));
    EXPECT_EQ(budget("7090"), QStringLiteral("1")) << "a marked line keeps its typed figure";
}

}  // namespace

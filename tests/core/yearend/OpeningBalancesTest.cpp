// Opening balances of the balance sheet: which lines take a typed value, the quick totals, the
// derived heading and total lines, and the sums of sub-accounts.

#include "yearend/OpeningBalances.h"

#include "core/yearend/YearEndFixture.h"

using namespace mdr;

namespace {

// Each test gets a fresh unit from YearEndFixture; opening works on the fixture's workspace, so
// the set and value helpers read and write the same rows as the methods under test.
class Opening : public test::YearEndFixture {
protected:
    OpeningBalances opening{workspace};

    // Renders an optional total the same way value renders a column, the amount or "-", so totals
    // and stored values compare against the same strings.
    static QString shown(const std::optional<Money>& amount) {
        return amount ? amount->toPlainString() : QStringLiteral("-");
    }
};

TEST_F(Opening, OnlyOrdinaryAccountsWithoutSubAccountsTakeATypedValue) {
    // Giving 1170 a sub-account sets its FlgD to 1, which produces the "fed by its sub-accounts"
    // case below.
    addSubAccount(QStringLiteral("1170"), QStringLiteral("001"), QStringLiteral("A銀行"));
    struct Case {
        const char* code;
        bool accepted;
    } cases[] = {
        {"1110", true},   // an ordinary account
        {"1000", false},  // a top heading
        {"1100", false},  // a small heading
        {"1490", false},  // a subtotal
        {"9910", false},  // a grand total
        {"3520", false},  // the profit line
        {"1170", false},  // fed by its sub-accounts
        {"4010", false},  // not on the balance sheet
    };
    for (const Case& c : cases) {
        // Each line is first cleared to NULL, so "-" afterwards proves that a refused call wrote
        // nothing and "700" proves that an accepted one did.
        const QString code = QString::fromLatin1(c.code);
        set(code, "期首繰越", QVariant());
        const Outcome outcome = opening.setOpening(code, Money::fromYen(700));
        EXPECT_EQ(outcome.ok(), c.accepted) << c.code;
        EXPECT_EQ(value(code, "期首繰越"), c.accepted ? QStringLiteral("700") : QStringLiteral("-")) << c.code;
    }
}

TEST_F(Opening, ABalancedOpeningSheetShowsEqualTotals) {
    // 1110 and 1210 fill the debit side with 200000 + 300000 = 500000, and 3010 puts 500000 on the
    // credit side.
    ASSERT_TRUE(opening.setOpening(QStringLiteral("1110"), Money::fromYen(200000)).ok());
    ASSERT_TRUE(opening.setOpening(QStringLiteral("1210"), Money::fromYen(300000)).ok());
    ASSERT_TRUE(opening.setOpening(QStringLiteral("3010"), Money::fromYen(500000)).ok());

    const SideTotals quick = opening.quickTotals();
    EXPECT_EQ(shown(quick.debit), QStringLiteral("500000"));
    EXPECT_EQ(shown(quick.credit), QStringLiteral("500000"));
    // recompute returns the same totals as quickTotals here, and it also writes every heading and
    // total line that the checks below read.
    const SideTotals grand = opening.recompute();
    EXPECT_EQ(shown(grand.debit), QStringLiteral("500000"));
    EXPECT_EQ(shown(grand.credit), QStringLiteral("500000"));

    // Top heading: every ordinary account below it; small heading: only the small accounts
    // (1110 is one, 1210 is not); subtotal since the previous subtotal.
    EXPECT_EQ(value(QStringLiteral("1000"), "期首繰越"), QStringLiteral("500000"));
    // 200000 because only 1110 counts toward this small heading; 1210 is outside it.
    EXPECT_EQ(value(QStringLiteral("1100"), "期首繰越"), QStringLiteral("200000"));
    EXPECT_EQ(value(QStringLiteral("1490"), "期首繰越"), QStringLiteral("500000"));
    EXPECT_EQ(value(QStringLiteral("3000"), "期首繰越"), QStringLiteral("500000"));
    EXPECT_EQ(value(QStringLiteral("9910"), "期首繰越"), QStringLiteral("500000"));
    EXPECT_EQ(value(QStringLiteral("9920"), "期首繰越"), QStringLiteral("500000"));
}

// Stale 123s sit on derived lines whose side stays empty; after recompute each holds NULL rather
// than 0 or 123, and the empty credit total comes back absent.
TEST_F(Opening, HeadingsAndTotalsOfZeroAreStoredAsNull) {
    // Stale values on derived lines, nothing on the liabilities side.
    for (const char* code : {"2000", "2330", "9920", "3500"}) set(QString::fromLatin1(code), "期首繰越", 123);
    ASSERT_TRUE(opening.setOpening(QStringLiteral("1110"), Money::fromYen(1000)).ok());
    const SideTotals grand = opening.recompute();
    EXPECT_EQ(shown(grand.debit), QStringLiteral("1000"));
    EXPECT_FALSE(grand.credit) << "a grand total of 0 is not shown";
    for (const char* code : {"2000", "2330", "9920", "3500"})
        EXPECT_EQ(value(QString::fromLatin1(code), "期首繰越"), QStringLiteral("-")) << code;
}

// Once 1120 has sub-accounts it refuses a direct value, and an unknown sub code (003) is refused
// too; setSubAccountOpening writes the sum 1000 + 2000 = 3000 to 1120 straight away, but the
// headings only reach 3000 after recompute.
TEST_F(Opening, SubAccountsFeedTheirAccountAndThenItsHeadings) {
    addSubAccount(QStringLiteral("1120"), QStringLiteral("001"), QStringLiteral("A銀行"));
    addSubAccount(QStringLiteral("1120"), QStringLiteral("002"), QStringLiteral("B銀行"));
    EXPECT_FALSE(opening.setOpening(QStringLiteral("1120"), Money::fromYen(5)).ok());
    ASSERT_TRUE(opening.setSubAccountOpening(QStringLiteral("1120"), QStringLiteral("001"), Money::fromYen(1000)).ok());
    ASSERT_TRUE(opening.setSubAccountOpening(QStringLiteral("1120"), QStringLiteral("002"), Money::fromYen(2000)).ok());
    EXPECT_FALSE(opening.setSubAccountOpening(QStringLiteral("1120"), QStringLiteral("003"), Money::fromYen(1)).ok());

    EXPECT_EQ(opening.sumSubAccounts(QStringLiteral("1120")), Money::fromYen(3000));
    EXPECT_EQ(value(QStringLiteral("1120"), "期首繰越"), QStringLiteral("3000"));
    EXPECT_EQ(opening.accountName(QStringLiteral("1120")), QStringLiteral("　　　普通預金１"));
    opening.recompute();
    EXPECT_EQ(value(QStringLiteral("1100"), "期首繰越"), QStringLiteral("3000"));
    EXPECT_EQ(value(QStringLiteral("1000"), "期首繰越"), QStringLiteral("3000"));
}

// Works on plain lines with no database: there is no grand-total line in the list, so both
// returned totals stay absent, yet the flgA 3 heading still takes the 10 of the account below it.
TEST(OpeningLines, AChartWithoutGrandTotalLinesLeavesTheCaptionsAlone) {
    std::vector<OpeningLine> lines(2);
    lines[0].code = QStringLiteral("1000");
    lines[0].flgA = 3;
    lines[1].code = QStringLiteral("1010");
    lines[1].flgA = 0;
    lines[1].flgC = 0;
    lines[1].opening = Money::fromYen(10);
    const SideTotals shown = recomputeOpeningLines(lines);
    EXPECT_FALSE(shown.debit);
    EXPECT_FALSE(shown.credit);
    EXPECT_EQ(lines[0].opening, Money::fromYen(10));
}

}  // namespace

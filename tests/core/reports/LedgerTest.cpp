// The general ledger built from the journal: the rows of a listing (opening, lines, month
// subtotals, total), the counter-account and "諸　口", the running balance of either side, the
// adjustment classes, net amounts under the tax-exclusive basis, dropping listings without
// lines, and agreement with the balance computation on a random year.

#include "core/reports/ReportsFixture.h"
#include "reports/Ledger.h"
#include "reports/LedgerIndexLabels.h"

#include <QRandomGenerator>

#include <tuple>

using namespace mdr;

namespace {

class LedgerTest : public test::ReportsFixture {
protected:
    Ledger build(const LedgerRequest& request) {
        Statement head = unit.prepare(QStringLiteral("SELECT \"自期日\", \"至期日\" FROM Head"));
        head.step();
        LedgerRules rules{head.date(0), head.date(1), state.adjustmentMode, state.taxBasis, state.roundingMode};
        return buildLedger(unit, rules, request);
    }
    Ledger account(const QString& code) { return build({LedgerKind::Account, LedgerScope::One, code, {}, {}, {}}); }

    // Each row as "label|debit|credit|balance" with the date and the counter-account before it.
    static QStringList lines(const LedgerGroup& group) {
        QStringList out;
        for (const LedgerRow& row : group.rows) {
            const QStringList texts = group.rowTexts(row, true);
            out << QStringList{texts[2], texts[4], texts[5], texts[7], texts[8], texts[9]}.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(LedgerTest, ListsLinesWithMonthSubtotalsAcrossTheYearAndTheTotal) {
    set("1110", "期首繰越", 50000);
    post("2025-11-30", "1110", "4010", 999);  // before the period: in the opening balance
    post("2025-12-05", "6040", "1110", 1200, {QStringLiteral("電車")});
    post("2025-12-05", "6040", "1110", 800, {QStringLiteral("バス")});
    post("2026-01-10", "1110", "4010", 5000, {QStringLiteral("売上")});
    post("2026-02-01", "1110", "4010", 7, {});  // after the period
    computePeriod(QDate(2025, 12, 1), QDate(2026, 1, 31));

    const Ledger ledger = account(QStringLiteral("1110"));
    ASSERT_EQ(ledger.groups.size(), 1u);
    EXPECT_EQ(lines(ledger.groups[0]), (QStringList{
                                           "||繰り越し|||50999",
                                           "2025/12/05|旅費交通費|電車||1200|49799",
                                           "|旅費交通費|バス||800|48999",
                                           "|| ＊＊ 12 月　計　＊＊|0|2000|48999",
                                           "2026/01/10|売上|売上|5000||53999",
                                           "|| ＊＊ 01 月　計　＊＊|5000|0|53999",
                                           "||　　　　合　　　計|5000|2000|53999",
                                       }));
    EXPECT_EQ(ledger.groups[0].lineCount, 3);
}

TEST_F(LedgerTest, CompoundSideShowsSundriesAndCreditSideBalanceRisesWithCredits) {
    // One side of a compound voucher: the amounts differ.
    post("2025-05-01", "1110", 3000, "4010", 1000);
    post("2025-05-01", "", QVariant(), "4010", 2000);
    post("2025-05-02", "4010", "1110", 500);
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));

    const Ledger sales = account(QStringLiteral("4010"));
    EXPECT_EQ(lines(sales.groups[0]), (QStringList{
                                          "||繰り越し|||0",
                                          "2025/05/01|諸　口|||1000|1000",
                                          "|諸　口|||2000|3000",
                                          "2025/05/02|現金||500||2500",
                                          "|| ＊＊ 05 月　計　＊＊|500|3000|2500",
                                          "||　　　　合　　　計|500|3000|2500",
                                      }));
    EXPECT_TRUE(sales.groups[0].counterCode(sales.groups[0].rows[1]).isEmpty());
    EXPECT_EQ(sales.groups[0].counterCode(sales.groups[0].rows[3]), QStringLiteral("1110"));
}

TEST_F(LedgerTest, LinesStoredOutOfOrderAreListedByDateVoucherAndLine) {
    post("2025-05-20", "1110", "4010", 300, {QStringLiteral("c")});
    post("2025-04-10", "1110", "4010", 100, {QStringLiteral("a")});
    post("2025-05-20", "1110", "4010", 200, {QStringLiteral("d")});
    // Voucher 1 corrected: written again, it is now stored after the others.
    unit.exec(QStringLiteral("CREATE TEMP TABLE corrected AS SELECT * FROM denpyou1 WHERE SNo = 1"));
    unit.exec(QStringLiteral("DELETE FROM denpyou1 WHERE SNo = 1"));
    unit.exec(QStringLiteral("INSERT INTO denpyou1 SELECT * FROM corrected"));
    computePeriod(QDate(2025, 1, 1), QDate(2025, 12, 31));

    EXPECT_EQ(lines(account(QStringLiteral("1110")).groups[0]), (QStringList{
                                                                    "||繰り越し|||0",
                                                                    "2025/04/10|売上|a|100||100",
                                                                    "|| ＊＊ 04 月　計　＊＊|100|0|100",
                                                                    "2025/05/20|売上|c|300||400",
                                                                    "|売上|d|200||600",
                                                                    "|| ＊＊ 05 月　計　＊＊|500|0|600",
                                                                    "||　　　　合　　　計|600|0|600",
                                                                }));
}

TEST_F(LedgerTest, AnEmptyPeriodStillHasOpeningSubtotalOfMonthZeroAndTotal) {
    set("2030", "期首繰越", 800);
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    EXPECT_EQ(lines(account(QStringLiteral("2030")).groups[0]), (QStringList{
                                                                    "||繰り越し|||800",
                                                                    "|| ＊＊ 00 月　計　＊＊|0|0|800",
                                                                    "||　　　　合　　　計|0|0|800",
                                                                }));
}

TEST_F(LedgerTest, AdjustmentOnlyListsAdjustmentsOverOrdinaryLinesInTheOpening) {
    post("2025-06-01", "1110", "4010", 1000);
    post("2025-12-31", "1110", "4010", 300, {.FlgU = 1});
    state.adjustmentMode = kAdjustmentOnly;
    computePeriod(QDate(2025, 1, 1), QDate(2025, 12, 31), kAdjustmentOnly);
    const LedgerGroup cash = account(QStringLiteral("1110")).groups[0];
    EXPECT_EQ(cash.opening, Money::fromYen(1000));
    EXPECT_EQ(cash.lineCount, 1);
    EXPECT_EQ(cash.closing, Money::fromYen(1300));

    state.adjustmentMode = kAdjustmentExclude;
    EXPECT_EQ(account(QStringLiteral("1110")).groups[0].lineCount, 1);
    EXPECT_EQ(account(QStringLiteral("1110")).groups[0].debitTotal, Money::fromYen(1000));
}

TEST_F(LedgerTest, TaxExclusiveBasisListsNetAmountsInBothLedgers) {
    state.taxBasis = 1;
    addSubAccounts(QStringLiteral("6040"), {QStringLiteral("出張")});
    post("2025-05-01", "6040", "1110", 1100, {.LflgS = 3, .LHcode = QStringLiteral("001")});
    computePeriod(QDate(2025, 1, 1), QDate(2025, 12, 31));
    EXPECT_EQ(account(QStringLiteral("6040")).groups[0].debitTotal, Money::fromYen(1000));
    const Ledger sub =
        build({LedgerKind::SubAccount, LedgerScope::One, QStringLiteral("6040"), QStringLiteral("001"), {}, {}});
    ASSERT_EQ(sub.groups.size(), 1u);
    EXPECT_EQ(sub.groups[0].rows[1].debitAmount(), Money::fromYen(1000));
    EXPECT_EQ(sub.groups[0].ownSubAccount(sub.groups[0].rows[1]), QStringLiteral("出張"));
    EXPECT_EQ(sub.groups[0].key, QStringLiteral("6040001"));
    EXPECT_EQ(figures(QStringLiteral("6040/001"), QStringLiteral("hojokamoku")).split(' ')[4],
              sub.groups[0].closing.toPlainString());
}

TEST_F(LedgerTest, DropsListingsWithoutLinesByTheChoice) {
    set("1120", "期首繰越", 700);  // no lines, a balance
    post("2025-05-01", "1110", "4010", 100);
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    auto keys = [&](bool printWithoutLines) {
        Ledger ledger =
            build({LedgerKind::Account, LedgerScope::Range, {}, {}, QStringLiteral("1110"), QStringLiteral("1121")});
        EXPECT_EQ(ledger.groups.size(), 3u);
        dropListingsWithoutLines(ledger, printWithoutLines);
        QStringList out;
        for (const LedgerGroup& group : ledger.groups) out << group.key;
        return out;
    };
    EXPECT_EQ(keys(true), (QStringList{"1110", "1120"}));
    EXPECT_EQ(keys(false), (QStringList{"1110"}));
}

TEST_F(LedgerTest, EveryAccountAgreesWithTheBalanceComputationOnARandomYear) {
    QRandomGenerator random(7);
    const QStringList codes{"1110", "1120", "1210", "2020", "2030", "3010", "4010", "6040", "6100"};
    int posted = 0;
    for (int i = 0; i < 400; ++i) {
        const QDate date = QDate(2025, 1, 1).addDays(random.bounded(365));
        const QString debit = codes[random.bounded(codes.size())];
        const QString credit = codes[random.bounded(codes.size())];
        const qlonglong amount = random.bounded(1, 100000);
        if (random.bounded(5) == 0)
            post(date.toString(Qt::ISODate), debit, amount, "", QVariant());  // one side of a compound voucher
        else
            post(date.toString(Qt::ISODate), debit, credit, amount, {.FlgU = random.bounded(10) == 0 ? 1 : 0});
        ++posted;
    }
    computePeriod(QDate(2025, 3, 1), QDate(2025, 10, 31));
    const Ledger ledger = build({LedgerKind::Account, LedgerScope::All, {}, {}, {}, {}});
    int listed = 0;
    for (const LedgerGroup& group : ledger.groups) {
        if (!codes.contains(group.key)) continue;
        EXPECT_EQ(money(group.key, "借方"), group.debitTotal.toPlainString()) << group.key.toStdString();
        EXPECT_EQ(money(group.key, "貸方"), group.creditTotal.toPlainString()) << group.key.toStdString();
        EXPECT_EQ(money(group.key, "残高合計"), group.closing.toPlainString()) << group.key.toStdString();
        EXPECT_TRUE(group.description1(group.rows.front()).startsWith(QStringLiteral("【")));
        // The lines were posted in random date order: listed by date, voucher and line, the date
        // on the first line of each.
        const LedgerRow* previous = nullptr;
        for (const LedgerRow& row : group.rows) {
            if (!row.isVoucherLine()) continue;
            if (previous) {
                EXPECT_LT(std::tuple(previous->lineDate, previous->voucherNo, previous->lineNo),
                          std::tuple(row.lineDate, row.voucherNo, row.lineNo));
            }
            EXPECT_EQ(row.dateShown, !previous || previous->lineDate != row.lineDate);
            previous = &row;
        }
        listed += group.lineCount;
    }
    const int sides = unit.scalar(QStringLiteral("SELECT sum((Lcode IS NOT NULL) + (Rcode IS NOT NULL AND "
                                                 "Rcode IS NOT Lcode)) FROM denpyou1 WHERE hizuke BETWEEN "
                                                 "'2025-03-01' AND '2025-10-31'"))
                          .toInt();
    EXPECT_EQ(listed, sides);
    EXPECT_GT(posted, listed / 2);
}

TEST_F(LedgerTest, IndexLabelsTakeTheTickedGroupsAndRefuseNone) {
    post("2025-05-01", "1110", "4010", 100);
    computePeriod(QDate(2025, 1, 1), QDate(2025, 12, 31));
    QStringList names;
    ASSERT_TRUE(indexLabelNames(unit, {}, names).ok());
    // The profit rows are ordinary accounts with figures too.
    EXPECT_EQ(names, (QStringList{"現金", "青申控除前所得", "売上", "青申控除前所得"}));
    IndexLabelChoices assetsOnly{true, false, false, false, false};
    ASSERT_TRUE(indexLabelNames(unit, assetsOnly, names).ok());
    EXPECT_TRUE(names.contains(QStringLiteral("普通預金１")));
    EXPECT_FALSE(names.contains(QStringLiteral("売上")));
    const Outcome none = indexLabelNames(unit, {false, false, false, false, true}, names);
    EXPECT_EQ(none.kind, Outcome::Kind::Warning);
    EXPECT_EQ(none.message, QString::fromUtf8(kIndexNoGroup));
    EXPECT_EQ(indexFontSize(QStringLiteral("8")), 8.0);
    EXPECT_EQ(indexFontSize(QStringLiteral("八")), std::nullopt);
}

}  // namespace

// The voucher sheets in WTBL8: where each line lands, the voucher kinds, the selection by date
// and by number, and what each printed row carries.

#include "core/reports/ReportFixture.h"
#include "reports/VoucherSheets.h"
#include "tax/SpecialNotationStore.h"

#include <gtest/gtest.h>

namespace mdr::test {
namespace {

class VoucherSheetsTest : public ::testing::Test {
protected:
    ReportFixture fx;

    ReportRows sheets(int rowsPerSheet, bool kinds = false) {
        VoucherSelection selection;
        selection.from = QDate(2025, 4, 1);
        selection.to = QDate(2025, 4, 30);
        return buildVoucherSheets(fx.master, fx.unit, fx.workspace.state, selection, rowsPerSheet, kinds);
    }

    // WTBL8 as "sheet/row voucher-line" texts, a filler row as "sheet/row voucher-".
    QStringList table() const {
        Statement rows =
            fx.master.prepare(QStringLiteral("SELECT SNo1, SNo2, SNo, Sub_No FROM WTBL8 ORDER BY SNo1, SNo2"));
        QStringList texts;
        while (rows.step())
            texts << QStringLiteral("%1/%2 %3-%4").arg(rows.text(0), rows.text(1), rows.text(2), rows.text(3));
        return texts;
    }
};

TEST_F(VoucherSheetsTest, LinesKeepTheirRowsAndLongVouchersContinueOnFurtherSheets) {
    // Voucher 1 has lines 1, 2 and 5; voucher 2 nine lines.
    fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2, 5});
    fx.voucher(2, QStringLiteral("2025-04-02"), QStringLiteral("6100"), QStringLiteral("1110"),
               {1, 2, 3, 4, 5, 6, 7, 8, 9});

    const ReportRows rows = sheets(7);
    EXPECT_EQ(table(), (QStringList{"1/1 1-1", "1/2 1-2", "1/3 1-",  "1/4 1-",  "1/5 1-5", "1/6 1-",  "1/7 1-",
                                    "2/1 2-1", "2/2 2-2", "2/3 2-3", "2/4 2-4", "2/5 2-5", "2/6 2-6", "2/7 2-7",
                                    "3/1 2-8", "3/2 2-9", "3/3 2-",  "3/4 2-",  "3/5 2-",  "3/6 2-",  "3/7 2-"}));
    ASSERT_EQ(rows.size(), 21);
    // The page part of the number, and the heading of each sheet from its first line.
    EXPECT_EQ(rows[14].value("pageNo").toInt(), 2);
    EXPECT_EQ(rows[13].value("pageNo").toInt(), 1);
    EXPECT_TRUE(rows[2].value("pageNo").isNull());
    for (int index : {14, 20}) {
        EXPECT_EQ(rows[index].value("sheetSNo").toInt(), 2);
        EXPECT_EQ(rows[index].value("sheetPageNo").toInt(), 2);
        EXPECT_EQ(rows[index].value("sheetDate").toDate(), QDate(2025, 4, 2));
    }

    // On the 20-row form both vouchers fit a sheet each.
    sheets(20);
    const QStringList long20 = table();
    ASSERT_EQ(long20.size(), 40);
    EXPECT_EQ(long20.mid(18, 4), (QStringList{"1/19 1-", "1/20 1-", "2/1 2-1", "2/2 2-2"}));
    EXPECT_EQ(long20.at(28), QStringLiteral("2/9 2-9"));
}

TEST_F(VoucherSheetsTest, ASheetHoldsOneVoucherAndOnePageOfIt) {
    // Voucher 2 was written from screen line 3: its lines must not fill the rest of voucher 1's
    // sheet. Voucher 3 has lines 1 and 10: line 10 belongs to its second page.
    fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2});
    fx.voucher(2, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {3, 4});
    fx.voucher(3, QStringLiteral("2025-04-02"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 10});

    const ReportRows rows = sheets(7);
    EXPECT_EQ(table(), (QStringList{"1/1 1-1", "1/2 1-2", "1/3 1-",   "1/4 1-",  "1/5 1-", "1/6 1-", "1/7 1-",
                                    "2/1 2-",  "2/2 2-",  "2/3 2-3",  "2/4 2-4", "2/5 2-", "2/6 2-", "2/7 2-",
                                    "3/1 3-1", "3/2 3-",  "3/3 3-",   "3/4 3-",  "3/5 3-", "3/6 3-", "3/7 3-",
                                    "4/1 3-",  "4/2 3-",  "4/3 3-10", "4/4 3-",  "4/5 3-", "4/6 3-", "4/7 3-"}));
    // A sheet that starts with blank rows takes its heading from its first line.
    EXPECT_EQ(rows[7].value("sheetSNo").toInt(), 2);
    EXPECT_EQ(rows[7].value("sheetDate").toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(rows[21].value("sheetPageNo").toInt(), 2);
}

TEST_F(VoucherSheetsTest, ALineNumberBelowOneStillGetsARow) {
    // Possible only in imported data; the layout must still end.
    fx.store({1, 0, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 100, QStringLiteral("1110"), 100});
    fx.store({1, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 200, QStringLiteral("1110"), 200});
    sheets(7);
    const QStringList rows = table();
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows.at(6), QStringLiteral("1/7 1-0"));
    EXPECT_EQ(rows.at(7), QStringLiteral("2/1 1-1"));
}

TEST_F(VoucherSheetsTest, VoucherKindsTitleTheSheets) {
    // 6100 and 5020 are expenses (debit side), 4010 revenue (credit side), 1110 and 1120 assets.
    fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2});
    fx.voucher(2, QStringLiteral("2025-04-01"), QStringLiteral("1110"), QStringLiteral("4010"), {1, 2});
    fx.store({3, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 100, QStringLiteral("1110"), 100});
    fx.store({3, 2, QStringLiteral("2025-04-01"), QStringLiteral("1110"), 100, QStringLiteral("4010"), 100});
    fx.voucher(4, QStringLiteral("2025-04-01"), QStringLiteral("1120"), QStringLiteral("1110"), {1});
    // Expense debit and revenue credit on one line: the credit rule wins.
    fx.voucher(5, QStringLiteral("2025-04-01"), QStringLiteral("5020"), QStringLiteral("4010"), {1});
    // A transfer line before an expense line makes the voucher a transfer; after it, not.
    fx.store({6, 1, QStringLiteral("2025-04-01"), QStringLiteral("1120"), 100, QStringLiteral("1110"), 100});
    fx.store({6, 2, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 100, QStringLiteral("1110"), 100});
    fx.store({7, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 100, QStringLiteral("1110"), 100});
    fx.store({7, 2, QStringLiteral("2025-04-01"), QStringLiteral("1120"), 100, QStringLiteral("1110"), 100});

    auto titles = [](const ReportRows& rows) {
        QStringList list;
        for (const QVariantMap& row : rows)
            if (row.value("SNo2").toInt() == 1) list << voucherSheetTitle(row.value("sheetKind"));
        return list;
    };
    EXPECT_EQ(titles(sheets(7, true)),
              (QStringList{"出金伝票", "入金伝票", "振替伝票", "仕　訳　伝　票", "入金伝票", "振替伝票", "出金伝票"}));
    // Without the kinds every sheet is a transfer voucher.
    EXPECT_EQ(titles(sheets(7, false)), QStringList(7, QStringLiteral("振替伝票")));
}

TEST_F(VoucherSheetsTest, SelectsByDateOrByTheNumberRange) {
    fx.voucher(1, QStringLiteral("2025-03-31"), QStringLiteral("6100"), QStringLiteral("1110"), {1});
    fx.voucher(2, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1});
    fx.voucher(3, QStringLiteral("2025-04-30"), QStringLiteral("6100"), QStringLiteral("1110"), {1});
    fx.voucher(4, QStringLiteral("2025-05-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1});
    auto numbers = [this](VoucherSelection selection) {
        QList<int> list;
        for (const QVariantMap& row : buildVoucherSheets(fx.master, fx.unit, fx.workspace.state, selection, 7, false))
            if (row.value("SNo2").toInt() == 1) list << row.value("SNo").toInt();
        return list;
    };
    VoucherSelection byDate;
    byDate.from = QDate(2025, 4, 1);
    byDate.to = QDate(2025, 4, 30);
    EXPECT_EQ(numbers(byDate), (QList<int>{2, 3}));

    struct Range {
        QString from, to;
        QList<int> expected;
    };
    const Range ranges[] = {
        {"2", "3", {2, 3}},
        {"", "3", {1, 2, 3}},    // an empty "from" starts at the first voucher
        {"2", "", {}},           // an empty "to" selects nothing
        {"abc", " 2 ", {1, 2}},  // no number counts as 0; blanks around a number are ignored
        {"3' OR 1=1 --", "9", {1, 2, 3, 4}},
    };
    for (const Range& range : ranges) {
        VoucherSelection byNumber;
        byNumber.order = 1;
        byNumber.fromNumber = range.from;
        byNumber.toNumber = range.to;
        EXPECT_EQ(numbers(byNumber), range.expected) << range.from.toStdString() << " - " << range.to.toStdString();
    }
}

TEST_F(VoucherSheetsTest, RowsCarryNamesWithoutBlanksTaxLabelsAndTheNotationName) {
    SpecialNotationStore(fx.unit).seedIfEmpty();
    fx.store({1, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 1100, QStringLiteral("1110"), 1100,
              QStringLiteral("文具"), 3, QVariant(), 2});
    fx.store({1, 2, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 500, QStringLiteral("1110"), 500, QString(),
              11, 0});
    ReportRows rows = sheets(7);
    EXPECT_EQ(rows[0].value("Lkamoku").toString(), QStringLiteral("消耗品費"));
    EXPECT_EQ(rows[0].value("Rkamoku").toString(), QStringLiteral("現金"));
    EXPECT_EQ(rows[0].value("Lkingaku").value<Money>(), Money::fromYen(1100));
    EXPECT_EQ(rows[0].value("LkubunS").toString(), QStringLiteral("   10%"));
    EXPECT_EQ(rows[0].value("RkubunS").toString(), QString());
    EXPECT_EQ(rows[0].value("FlgXmei").toString(), QStringLiteral("入場券等"));
    EXPECT_EQ(rows[0].value("tekiyou1").toString(), QStringLiteral("文具"));
    // Code 11 has no label under the general method; code 0 is 非課税.
    EXPECT_EQ(rows[1].value("LkubunS").toString(), QString());
    EXPECT_EQ(rows[1].value("RkubunS").toString(), QStringLiteral("   非課税"));

    // Under the simplified method codes 11 and 12 are the 10% classes 5 and 6.
    fx.workspace.state.taxMode = kTaxModeSimplified;
    fillTaxLabels(fx.workspace.state);
    rows = sheets(7);
    EXPECT_EQ(rows[1].value("LkubunS").toString(), QStringLiteral("率50(10%)"));
}

}  // namespace
}  // namespace mdr::test

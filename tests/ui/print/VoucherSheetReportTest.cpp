// The voucher print laid out into pages: rows on the sheets, page parts, kinds, the five forms,
// the receipt section and the tax labels.

#include "core/reports/ReportFixture.h"
#include "engine/Period.h"
#include "print/reports/VoucherSheetReport.h"

#include <gtest/gtest.h>

namespace mdr::print {
namespace {

using test::ReportFixture;

class VoucherSheetReportTest : public ::testing::Test {
protected:
    ReportFixture fx;

    PrintResult print(int form, int kinds = 0, int receipt = 1) {
        VoucherPrintRequest request;
        request.choices.form = form;
        request.choices.kinds = kinds;
        request.choices.receipt = receipt;
        request.from = QDate(2025, 4, 1);
        request.to = QDate(2025, 4, 30);
        return runVoucherPrint(fx.master, fx.unit, fx.workspace.state, request);
    }
    LaidOutReport laidOut(int form, int kinds = 0, int receipt = 1) {
        PrintResult result = print(form, kinds, receipt);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Done) << result.outcome.message.toStdString();
        return result.doc;
    }
    static double top(const LaidOutPage& page, const QString& text) {
        const TextItem* item = page.findText(text);
        EXPECT_NE(item, nullptr) << text.toStdString();
        return item ? item->rect.top() : -1;
    }
};

constexpr double kRowHeight = 11;  // a row of the 7-row sheet on A4

TEST_F(VoucherSheetReportTest, BlankRowsStayBlankAndLongVouchersCarryPageParts) {
    fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2, 5});
    fx.voucher(2, QStringLiteral("2025-04-02"), QStringLiteral("6100"), QStringLiteral("1110"),
               {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const LaidOutReport doc = laidOut(kFormA4Seven);
    ASSERT_EQ(doc.pageCount(), 3);

    // Lines 1, 2 and 5 in rows 1, 2 and 5; rows 3 and 4 are blank.
    const LaidOutPage& first = doc.pages[0];
    EXPECT_TRUE(first.containsText(QStringLiteral("伝票番号　1-1")));
    EXPECT_NEAR(top(first, "200") - top(first, "100"), kRowHeight, 0.01);
    EXPECT_NEAR(top(first, "500") - top(first, "100"), 4 * kRowHeight, 0.01);
    EXPECT_EQ(first.rows.size(), 7);

    // The 9-line voucher: lines 1-7 on its first sheet, 8 and 9 in rows 1 and 2 of the second,
    // each sheet with its own totals (debit and credit).
    const LaidOutPage& second = doc.pages[1];
    const LaidOutPage& third = doc.pages[2];
    EXPECT_TRUE(second.containsText(QStringLiteral("伝票番号　2-1")));
    EXPECT_TRUE(third.containsText(QStringLiteral("伝票番号　2-2")));
    EXPECT_EQ(second.textList().count(QStringLiteral("2,800")), 2);
    EXPECT_EQ(third.textList().count(QStringLiteral("1,700")), 2);
    EXPECT_NEAR(top(third, "800"), top(first, "100"), 0.01);
    EXPECT_NEAR(top(third, "900") - top(third, "800"), kRowHeight, 0.01);
    EXPECT_FALSE(third.containsText(QStringLiteral("700")));
    for (const LaidOutPage& page : doc.pages) EXPECT_TRUE(page.containsText(QStringLiteral("合　　　計")));
}

TEST_F(VoucherSheetReportTest, KindsTitleTheSheetsOnlyWhenAsked) {
    fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2});
    fx.voucher(2, QStringLiteral("2025-04-01"), QStringLiteral("1110"), QStringLiteral("4010"), {1, 2});
    fx.store({3, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 100, QStringLiteral("1110"), 100});
    fx.store({3, 2, QStringLiteral("2025-04-01"), QStringLiteral("1110"), 100, QStringLiteral("4010"), 100});
    const struct {
        int kinds;
        QStringList titles;
    } cases[] = {
        {1, {"出金伝票", "入金伝票", "振替伝票"}},
        {0, {"振替伝票", "振替伝票", "振替伝票"}},
    };
    for (const auto& expected : cases) {
        const LaidOutReport doc = laidOut(kFormA4Seven, expected.kinds);
        ASSERT_EQ(doc.pageCount(), 3);
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(doc.pages[page].textList().first(), expected.titles[page]) << "kinds " << expected.kinds;
    }
}

TEST_F(VoucherSheetReportTest, FormsChooseTheirPaperAndHowManySheetsAPage) {
    for (int sno = 1; sno <= 3; ++sno)
        fx.voucher(sno, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2});
    const struct {
        int form;
        Paper paper;
        Orientation orientation;
        int pages;
        int sheetsOnFirstPage;
        QString total;
        QString number;
    } forms[] = {
        {kFormA4Seven, Paper::A4, Orientation::Portrait, 3, 1, "合　　　計", "伝票番号　1-1"},
        {kFormA4SevenTwo, Paper::A4, Orientation::Portrait, 2, 2, "合　　　計", "伝票番号　1-1"},
        {kFormA4Twenty, Paper::A4, Orientation::Portrait, 3, 1, "合　　　計", "伝票番号　1"},
        {kFormA5, Paper::A5, Orientation::Landscape, 3, 1, "合　　計", "伝票番号　1-1"},
        {kFormB5, Paper::B5, Orientation::Landscape, 3, 1, "合　　　計", "伝票番号　1-1"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        const LaidOutReport doc = laidOut(form.form);
        EXPECT_EQ(doc.paper, form.paper);
        EXPECT_EQ(doc.orientation, form.orientation);
        ASSERT_EQ(doc.pageCount(), form.pages);
        const LaidOutPage& page = doc.pages[0];
        EXPECT_EQ(page.textList().count(form.total), 2 * form.sheetsOnFirstPage);
        EXPECT_TRUE(page.containsText(form.number));
        // The whole sheet lies on the paper, the scaled ones too.
        const QRectF paper(QPointF(0, 0), doc.size());
        for (const LaidOutPage& each : doc.pages) {
            for (const TextItem& text : each.texts) EXPECT_TRUE(paper.contains(text.rect)) << text.text.toStdString();
            for (const LineItem& line : each.lines) EXPECT_TRUE(paper.contains(line.line.p2()));
        }
    }
    // Two 7-row sheets on each A4 page: vouchers 1 and 2, then 3.
    const LaidOutReport two = laidOut(kFormA4SevenTwo);
    EXPECT_EQ(two.pages[0].rows.size(), 14);
    EXPECT_EQ(two.pages[1].rows.size(), 7);
    EXPECT_EQ(two.pages[0].textList().count(QStringLiteral("振替伝票")), 2);
    EXPECT_GT(top(two.pages[0], "伝票番号　2-1"), top(two.pages[0], "伝票番号　1-1") + 120);
    // The B5 sheet is the A5 one drawn larger.
    const LaidOutReport a5 = laidOut(kFormA5), b5 = laidOut(kFormB5);
    EXPECT_GT(b5.pages[0].findText("振替伝票")->font.pointSize,
              a5.pages[0].findText("振替伝票")->font.pointSize * 1.15);
}

TEST_F(VoucherSheetReportTest, TwentyRowFormEndsEachPageWithTheReceiptWhenChosen) {
    fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 20});
    fx.voucher(2, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1});
    const QStringList receipt{"領　収　書", "裏面添付　振込依頼書綴　担当部保管", "上記の金額確かに受領しました。",
                              "　　　　　　年　　　　月　　　　日", "氏　名　　　　　　　　　　　　　　　　　　印"};

    const LaidOutReport with = laidOut(kFormA4Twenty, 0, 0);
    ASSERT_EQ(with.pageCount(), 2);
    for (const LaidOutPage& page : with.pages) {
        EXPECT_EQ(page.textList().mid(page.texts.size() - 5), receipt);
        EXPECT_EQ(page.rows.size(), 20);
    }
    // Line 20 stays on its voucher's one sheet.
    EXPECT_TRUE(with.pages[0].containsText(QStringLiteral("2,000")));

    const LaidOutReport without = laidOut(kFormA4Twenty, 0, 1);
    EXPECT_FALSE(without.pages[0].containsText(receipt.first()));
    // The receipt belongs to the 20-row form only.
    EXPECT_FALSE(laidOut(kFormA4Seven, 0, 0).pages[0].containsText(receipt.first()));
}

TEST_F(VoucherSheetReportTest, HeadingShowsNamesSealsAndTheDateInTheUnitsCalendar) {
    fx.store({1, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 1100, QStringLiteral("1110"), 1100,
              QStringLiteral("文具"), 3});
    fx.store({1, 2, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 300, QStringLiteral("1110"), 300, QString(),
              11, 12});
    LaidOutPage page = laidOut(kFormA4Seven).pages[0];
    for (const char* text : {"山田　太郎", "山田 商店　本店", "社長", "経理", "税込み金額", "令和07年04月01日", "文具"})
        EXPECT_TRUE(page.containsText(QString::fromUtf8(text))) << text;
    const QStringList texts = page.textList();
    EXPECT_EQ(texts.mid(texts.indexOf(QStringLiteral("金　　額")), 7),
              (QStringList{"金　　額", "借方科目", "補助科目", "金　　額", "貸方科目", "補助科目", "摘　要　名"}));
    // Code 3 has its label; codes 11 and 12 have none under the general method.
    EXPECT_EQ(texts.count(QStringLiteral("   10%")), 1);
    EXPECT_EQ(texts.mid(texts.indexOf(QStringLiteral("300")), 4), (QStringList{"300", "6100", "消耗品費", "300"}));

    fx.workspace.state.calendarMode = 1;
    page = laidOut(kFormA4Seven).pages[0];
    EXPECT_TRUE(page.containsText(QStringLiteral("2025年04月01日")));
}

TEST_F(VoucherSheetReportTest, RefusesAnImpossibleDateAndSaysWhenNothingIsSelected) {
    VoucherPrintRequest request;
    request.from = QDate(2025, 4, 1);
    request.to = periodDate(2025, 2, 31);
    PrintResult result = runVoucherPrint(fx.master, fx.unit, fx.workspace.state, request);
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
    EXPECT_EQ(result.outcome.message, QString::fromUtf8(kPeriodDateRetry));
    EXPECT_EQ(fx.unit.scalar(QStringLiteral("SELECT \"至期日\" FROM Head")).toString(), QStringLiteral("2025-04-30"));

    result = print(kFormA4Seven);
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Warning);
    EXPECT_EQ(result.outcome.message, QString::fromUtf8(kNothingToPrint));
    EXPECT_EQ(result.doc.pageCount(), 0);
}

}  // namespace
}  // namespace mdr::print

// The journal book laid out into pages: the day groups with their totals and page breaks, the
// headings, and what a line shows.

#include "core/reports/ReportFixture.h"
#include "print/reports/JournalBookReport.h"

#include <gtest/gtest.h>

namespace mdr::print {
namespace {

using test::ReportFixture;

// Captions of the day-total band and of the column headings. The tests count these to find the day
// groups and the headings repeated on each page.
const QString kDayTotal = QStringLiteral("日　合　計");
const QString kDateCaption = QStringLiteral("日　　　付");

// Every test starts from four vouchers on three dates: 1 and 2 on 04-01, 3 on 04-03, and 4 on
// 04-30. The totals checked below match 100 yen per unit of the trailing list: 100 + 200 + 100 =
// 400 on 04-01.
class JournalBookReportTest : public ::testing::Test {
protected:
    ReportFixture fx;

    void SetUp() override {
        fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2});
        fx.voucher(2, QStringLiteral("2025-04-01"), QStringLiteral("1110"), QStringLiteral("4010"), {1});
        fx.voucher(3, QStringLiteral("2025-04-03"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2, 3});
        fx.voucher(4, QStringLiteral("2025-04-30"), QStringLiteral("5020"), QStringLiteral("1110"), {4});
    }
    // Lays out all of April 2025. As the tests show, pageBreak 0 starts each date on a new page
    // and 1 runs the dates on. A failed run is only recorded by EXPECT, and the doc is returned
    // either way.
    LaidOutReport laidOut(int pageBreak) {
        const PrintResult result = runJournalBookPrint(fx.master, fx.unit, fx.workspace.state, QDate(2025, 4, 1),
                                                       QDate(2025, 4, 30), pageBreak);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Done) << result.outcome.message.toStdString();
        return result.doc;
    }
    // The texts that follow each "日　合　計": the day's debit and credit totals.
    static QStringList dayTotals(const LaidOutReport& doc) {
        QStringList totals;
        for (const LaidOutPage& page : doc.pages) {
            const QStringList texts = page.textList();
            // Walks from each caption to the next one on the page. The two texts after a caption
            // are read as that day's debit and credit totals.
            for (qsizetype at = texts.indexOf(kDayTotal); at >= 0; at = texts.indexOf(kDayTotal, at + 1))
                totals << texts.at(at + 1) + QLatin1Char('/') + texts.at(at + 2);
        }
        return totals;
    }
};

TEST_F(JournalBookReportTest, DailyPageBreaksStartEachDateOnANewPageWithItsTotal) {
    const LaidOutReport doc = laidOut(0);
    ASSERT_EQ(doc.pageCount(), 3);
    // Voucher 1 gives rows 0 and 1 and voucher 2 gives row 2, all on 04-01. Voucher 3 gives rows 3
    // to 5, and voucher 4 gives row 6.
    EXPECT_EQ(doc.pages[0].rows, (QVector<int>{0, 1, 2}));
    EXPECT_EQ(doc.pages[1].rows, (QVector<int>{3, 4, 5}));
    EXPECT_EQ(doc.pages[2].rows, (QVector<int>{6}));
    // 04-01 totals 100 + 200 + 100 = 400, 04-03 totals 100 + 200 + 300 = 600, and 04-30 has one
    // line of 400.
    EXPECT_EQ(dayTotals(doc), (QStringList{"400/400", "600/600", "400/400"}));
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(doc.pages[page].textList().count(kDayTotal), 1);
        EXPECT_TRUE(doc.pages[page].containsText(kDateCaption));
        // The page number is the last text of each page, counting all three pages.
        EXPECT_EQ(doc.pages[page].textList().last(), QStringLiteral("%1 / 3").arg(page + 1));
    }
    // The title block is on the first page only.
    EXPECT_EQ(doc.pages[0].textList().first(), QStringLiteral("仕訳伝票"));
    EXPECT_TRUE(doc.pages[0].containsText(QStringLiteral("2025年04月01日　～　2025年04月30日")));
    EXPECT_FALSE(doc.pages[1].containsText(QStringLiteral("仕訳伝票")));
}

TEST_F(JournalBookReportTest, ContinuousPrintingPutsTheDatesOneAfterTheOther) {
    const LaidOutReport doc = laidOut(1);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.pages[0].textList();
    EXPECT_EQ(dayTotals(doc), (QStringList{"400/400", "600/600", "400/400"}));
    // The headings again at each date; the date once, at its first line.
    EXPECT_EQ(texts.count(kDateCaption), 3);
    EXPECT_EQ(texts.count(QStringLiteral("2025-04-01")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("2025-04-03")), 1);
    const qsizetype firstDate = texts.indexOf(QStringLiteral("2025-04-01"));
    // A line reads: its date, then the voucher as "number - line", then the debit code with its
    // name and amount, then the credit code.
    EXPECT_EQ(texts.mid(firstDate, 6), (QStringList{"2025-04-01", "1 - 1", "6100", "消耗品費", "100", "1110"}));
    // Voucher 2 is also dated 04-01, so it comes before the first day total.
    EXPECT_LT(texts.indexOf(QStringLiteral("2 - 1")), texts.indexOf(kDayTotal));
}

TEST_F(JournalBookReportTest, ADayLongerThanAPageRepeatsItsHeadingsAndDate) {
    // Adds thirty one-line vouchers on 04-02. That day no longer fits one page and runs over pages
    // 2 and 3, which makes five pages in all.
    for (int sno = 10; sno < 40; ++sno)
        fx.voucher(sno, QStringLiteral("2025-04-02"), QStringLiteral("6100"), QStringLiteral("1110"), {1});
    const LaidOutReport doc = laidOut(0);
    ASSERT_EQ(doc.pageCount(), 5);
    const LaidOutPage& continued = doc.pages[2];
    EXPECT_TRUE(continued.containsText(kDateCaption));
    EXPECT_EQ(continued.textList().count(QStringLiteral("2025-04-02")), 1);
    // Page 2 ends in the middle of 04-02, so the day total only comes on page 3.
    EXPECT_FALSE(doc.pages[1].containsText(kDayTotal));
    // 30 lines × 100 yen = 3,000 on each side.
    EXPECT_EQ(dayTotals(doc).at(1), QStringLiteral("3,000/3,000"));
}

}  // namespace
}  // namespace mdr::print

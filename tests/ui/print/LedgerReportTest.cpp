// The printed general ledger laid out on pages: the heading band of an account on every page
// it runs over, "n of N" at the foot or none, grey month subtotals, one account per page group,
// accounts starting on a front page with the two-sided option, and the index-label sheet.

#include "core/reports/ReportsFixture.h"
#include "print/reports/IndexLabelReport.h"
#include "print/reports/LedgerReport.h"
#include "reports/LedgerService.h"

using namespace mdr;
using namespace mdr::print;

namespace {

const QColor kGrey(0xE0, 0xE0, 0xE0);

class LedgerReportTest : public test::ReportsFixture {
protected:
    PrintResult print(LedgerPrintChoices choices) {
        return runLedgerPrint(unit, readLedgerRules(unit, 0, 0, 0), choices);
    }
    static LedgerPrintChoices screenOf(const char* code) {
        LedgerPrintChoices choices;
        choices.screen.accountCode = QString::fromLatin1(code);
        return choices;
    }
    // Index of the first page holding `text`, -1 when none.
    static int pageOf(const LaidOutReport& doc, const QString& text) {
        for (int i = 0; i < doc.pageCount(); ++i)
            if (doc.pages[i].textList().contains(text)) return i;
        return -1;
    }
};

TEST_F(LedgerReportTest, AMultiPageAccountRepeatsItsHeadingAndNumbersItsPages) {
    for (int i = 0; i < 90; ++i) post(QDate(2025, 4, 1).addDays(i).toString(Qt::ISODate), "6040", "1110", 100 + i);
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));

    const PrintResult result = print(screenOf("6040"));
    ASSERT_TRUE(result.outcome.ok());
    const LaidOutReport& doc = result.doc;
    ASSERT_GE(doc.pageCount(), 3);
    const QString title = QStringLiteral("総勘定元帳　【経費//旅費交通費//】");
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QStringList texts = doc.pages[i].textList();
        EXPECT_TRUE(texts.contains(title)) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("科目コード　6040"))) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("摘　　　　要"))) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("2025/04/01～2025/12/31"))) << i;
        EXPECT_TRUE(texts.contains(QStringLiteral("%1 of %2").arg(i + 1).arg(doc.pageCount()))) << i;
    }
    // April's subtotal on grey.
    bool grey = false;
    const int page = pageOf(doc, QStringLiteral(" ＊＊ 04 月　計　＊＊"));
    ASSERT_GE(page, 0);
    const TextItem* subtotal = doc.pages[page].findText(QStringLiteral(" ＊＊ 04 月　計　＊＊"));
    for (const RectItem& fill : doc.pages[page].fills)
        grey = grey || (fill.fill == kGrey && fill.rect.contains(subtotal->rect.center()));
    EXPECT_TRUE(grey);

    LedgerPrintChoices noNumbers = screenOf("6040");
    noNumbers.pageNumbers = false;
    EXPECT_EQ(pageOf(print(noNumbers).doc, QStringLiteral("1 of %1").arg(doc.pageCount())), -1);
}

TEST_F(LedgerReportTest, EveryAccountStartsANewPageAndWithTwoSidesAFrontPage) {
    // Cash and sales fit on one page each; payables and travel run over more than one.
    for (int i = 0; i < 5; ++i) post(QDate(2025, 4, 1).addDays(i).toString(Qt::ISODate), "1110", "4010", 10);
    for (int i = 0; i < 60; ++i) post(QDate(2025, 4, 1).addDays(i).toString(Qt::ISODate), "6040", "2040", 10);
    set("1120", "期首繰越", 500);  // no lines, a balance
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));

    LedgerPrintChoices all;
    all.range = LedgerPrintRange::AllAccounts;
    all.printWithoutLines = false;
    const LaidOutReport oneSided = print(all).doc;
    all.twoSided = true;
    const LaidOutReport twoSided = print(all).doc;

    const QStringList accounts{"1110", "2040", "4010", "6040"};
    EXPECT_EQ(pageOf(oneSided, QStringLiteral("科目コード　1120")), -1);
    EXPECT_TRUE(oneSided.pages[0].textList().contains(QStringLiteral("【現金】    繰越")));
    int expectedStart = 0;
    for (const QString& code : accounts) {
        const QString line = QStringLiteral("科目コード　") + code;
        // One-sided: each account on the page after the last one of the account before it.
        const int first = pageOf(oneSided, line);
        EXPECT_EQ(first, expectedStart) << code.toStdString();
        int last = first;
        while (last + 1 < oneSided.pageCount() && oneSided.pages[last + 1].textList().contains(line)) ++last;
        expectedStart = last + 1;
        // Two-sided: on a front page (an even index counted from zero).
        EXPECT_EQ(pageOf(twoSided, line) % 2, 0) << code.toStdString();
    }
    EXPECT_EQ(expectedStart, oneSided.pageCount());
    EXPECT_EQ(pageOf(oneSided, QStringLiteral("科目コード　2040")), 1);  // so a blank back page is put in
    EXPECT_GT(twoSided.pageCount(), oneSided.pageCount());

    // With "印刷する" the account without lines but with a balance is printed too.
    all.twoSided = false;
    all.printWithoutLines = true;
    EXPECT_GE(pageOf(print(all).doc, QStringLiteral("科目コード　1120")), 0);
}

TEST_F(LedgerReportTest, SubAccountRangeTitlesNameTheSubAccount) {
    addSubAccounts(QStringLiteral("1210"), {QStringLiteral("Ａ商事"), QStringLiteral("Ｂ商店")});
    post("2025-05-01", "1210", "4010", 300, {.LHcode = QStringLiteral("002")});
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    LedgerPrintChoices range;
    range.range = LedgerPrintRange::SubAccountRange;
    range.firstAccount = range.lastAccount = QStringLiteral("1210");
    range.firstSubCode = QStringLiteral("001");
    range.lastSubCode = QStringLiteral("002");
    range.printWithoutLines = false;
    const LaidOutReport doc = print(range).doc;
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pages[0].textList().contains(QStringLiteral("総勘定元帳　【資産//売掛金//Ｂ商店】")));

    LedgerPrintChoices unpicked;
    unpicked.range = LedgerPrintRange::SubAccountRange;
    EXPECT_EQ(print(unpicked).outcome.message, QString::fromUtf8(kNothingToPrint));
}

TEST_F(LedgerReportTest, IndexLabelsFillSixColumnsAtTheirPositions) {
    QStringList names;
    for (int i = 0; i < 44; ++i) names << QStringLiteral("科目%1").arg(i);
    const LaidOutReport doc = layoutReport(indexLabelReport(8), indexLabelRows(names));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].textList().count(QStringLiteral("科目0")), 2);  // both halves of the tab
    for (int column = 0; column < 6; ++column) {
        const TextItem* item = doc.pages[0].findText(QStringLiteral("科目%1").arg(column));
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->rect.center().x(), column * 33 + 16.5, 1.0) << column;
        EXPECT_EQ(item->font.pointSize, 8);
    }
    EXPECT_TRUE(doc.pages[1].textList().contains(QStringLiteral("科目43")));
}

}  // namespace

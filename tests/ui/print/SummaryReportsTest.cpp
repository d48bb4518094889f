// The prints of the sub-account and description summaries and of a description's voucher lines,
// laid out on pages: titles, captions, rows, the summary row and the page footer.

#include "core/reports/ReportsFixture.h"
#include "print/reports/SummaryReports.h"

using namespace mdr;
using namespace mdr::print;

namespace {

// Texts on the same printed line as the given one, left to right: items whose vertical centres lie
// within 0.5 of it. Empty when the text is missing.
QStringList lineOf(const LaidOutPage& page, const QString& text) {
    const TextItem* found = page.findText(text);
    if (!found) return {};
    QList<const TextItem*> items;
    for (const TextItem& item : page.texts)
        if (qAbs(item.rect.center().y() - found->rect.center().y()) < 0.5) items << &item;
    std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    QStringList line;
    for (const TextItem* item : items) line << item->text;
    return line;
}

class SummaryReportsTest : public test::ReportsFixture {
protected:
    // Opened in SetUp; the description detail print reads it along with unit.
    Database master;

    void SetUp() override {
        ReportsFixture::SetUp();
        dir.openMaster(master);
        state.calendarMode = 0;
        state.companyName = QStringLiteral("ミドリ商店");
        addSubAccounts("1210", {QStringLiteral("Ａ商事"), QStringLiteral("Ｂ商店")});
        // The March sale lies before the April start, so Ａ商事's 8,000 is a balance brought forward,
        // while Ｂ商店's May 20,000 is a debit of the period.
        post("2025-03-01", "1210", 8000, "4010", 8000, {.LHcode = QStringLiteral("001")});
        post("2025-05-01", "1210", 20000, "4010", 20000, {.LHcode = QStringLiteral("002")});
        post("2025-05-01", "6040", "1110", 1200, {.tekiyou1 = QStringLiteral("旅費／電車")});
        post("2025-05-01", "6040", "1110", 3000, {.tekiyou1 = QStringLiteral("旅費／タクシー")});
        post("2025-06-02", "6040", "2040", 700, {.tekiyou1 = QStringLiteral("旅費／バス")});
        post("2025-06-03", "6040", "1110", 500, {.tekiyou1 = QStringLiteral("出張")});
        computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    }
};

TEST_F(SummaryReportsTest, SubAccountSummary) {
    const PrintResult result = runSubAccountSummaryPrint(unit, state, "1210", QStringLiteral("売掛金"));
    ASSERT_EQ(result.outcome.kind, Outcome::Kind::Done);
    const LaidOutPage& page = result.doc.pages.first();
    EXPECT_TRUE(page.containsText("売掛金の補助科目による金額集計"));
    EXPECT_TRUE(page.containsText("ミドリ商店"));
    EXPECT_TRUE(page.containsText("令和07年04月01日より 令和07年12月31日まで"));
    EXPECT_EQ(lineOf(page, "前　残　額"),
              (QStringList{"補助科目名", "前　残　額", "借　　方", "貸　　方", "当　残　額"}));
    // Zero debit and credit are left blank on a row but shown as 0 in the total: 8,000 brought
    // forward, 20,000 debit, 0 credit, 28,000 balance.
    EXPECT_EQ(lineOf(page, "Ａ商事"), (QStringList{"1210 001", "Ａ商事", "8,000", "8,000"}));
    EXPECT_EQ(lineOf(page, "合　　計"), (QStringList{"合　　計", "8,000", "20,000", "0", "28,000"}));
    EXPECT_TRUE(page.containsText("1 / 1"));
}

TEST_F(SummaryReportsTest, DescriptionSummaryAndTheLinesOfOneDescription) {
    const PrintResult summary = runDescriptionSummaryPrint(unit, state, "6040", QStringLiteral("旅費交通費"), false);
    const LaidOutPage& page = summary.doc.pages.first();
    EXPECT_TRUE(page.containsText("旅費交通費の摘要名による金額集計"));
    EXPECT_EQ(lineOf(page, "件数"),
              (QStringList{"摘　要　名", "件数", "前　残　額", "借　　方", "貸　　方", "当　残　額"}));
    // Descriptions are grouped by the part before ／: 電車 1,200, タクシー 3,000 and バス 700 give 旅費 three
    // lines and 4,900, while 出張 500 stands alone, so the total is 5,400.
    EXPECT_EQ(lineOf(page, "旅費"), (QStringList{"旅費", "3", "4,900", "4,900"}));
    EXPECT_EQ(lineOf(page, "合　　計"), (QStringList{"合　　計", "0", "5,400", "0", "5,400"}));

    // Builds the list of account 6040's lines that the detail print reads, so it has to come
    // before runDescriptionDetailPrint.
    buildDescriptionDetails(master, unit, "6040");
    const PrintResult details = runDescriptionDetailPrint(master, unit, state, QStringLiteral("旅費"));
    const LaidOutPage& detail = details.doc.pages.first();
    EXPECT_TRUE(detail.containsText("旅費の明細書印刷"));
    EXPECT_FALSE(detail.containsText("ミドリ商店"));
    EXPECT_EQ(lineOf(detail, "繰越額"),
              (QStringList{"相　手　科　目", "摘　要　名", "繰越額", "借　　方", "貸　　方"}));
    EXPECT_TRUE(detail.containsText("日　付"));
    EXPECT_TRUE(detail.containsText("伝票番号"));
    EXPECT_EQ(lineOf(detail, "旅費／電車"), (QStringList{"現　　金", "旅費／電車", "1,200"}));
    // The counterpart of the June voucher is account 2040, printed by its name.
    EXPECT_EQ(lineOf(detail, "旅費／バス"), (QStringList{"未　　払　　金", "旅費／バス", "700"}));
    // The date only when it changes, over each voucher number.
    const QStringList texts = detail.textList();
    EXPECT_EQ(texts.count("2025-05-01"), 1);
    EXPECT_EQ(texts.count("2025-06-02"), 1);
    // Each voucher number of the three 旅費 lines appears once.
    for (const char* number : {"3", "4", "5"}) EXPECT_EQ(texts.count(number), 1) << number;
    // The date sits above the first voucher of its day.
    EXPECT_LT(detail.findText("2025-05-01")->rect.bottom(), detail.findText("3")->rect.top());
    // The total row: nothing brought forward, 4,900 debit, nothing credit.
    EXPECT_EQ(lineOf(detail, "4,900"), (QStringList{"0", "4,900", "0"}));
    EXPECT_TRUE(detail.containsText("1 / 1"));

    // A description without lines in the list has nothing to print.
    EXPECT_EQ(runDescriptionDetailPrint(master, unit, state, QStringLiteral("交際")).outcome.message,
              QString::fromUtf8(kNothingToPrint));
}

}  // namespace

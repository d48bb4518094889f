// The statements and the settlement report laid out on pages: the title with the adjustment
// note and the date heading, the row height from the row spacing, the left margin, shading of
// the top headings, the chosen font, the lines of prints B and C; the settlement report's
// cover, its two-column balance sheet with the side totals and the note, and the appropriation
// with a negative amount carried forward.

#include "core/reports/ReportsFixture.h"
#include "print/reports/SettlementReportPrinter.h"
#include "print/reports/StatementReport.h"
#include "store/Workspace.h"

using namespace mdr;
using namespace mdr::print;

namespace {

const QColor kGrey(0xE0, 0xE0, 0xE0);

// Texts of all pages, page after page in layout order.
QStringList allTexts(const LaidOutReport& doc) {
    QStringList texts;
    for (const LaidOutPage& page : doc.pages) texts << page.textList();
    return texts;
}

// First item with exactly this text on any page, or null.
const TextItem* find(const LaidOutReport& doc, const QString& text) {
    for (const LaidOutPage& page : doc.pages)
        if (const TextItem* found = page.findText(text)) return found;
    return nullptr;
}

// Only the first page holding the text is examined: it answers there whether a grey fill covers
// the text's centre and never looks at later pages.
bool onGrey(const LaidOutReport& doc, const QString& text) {
    for (const LaidOutPage& page : doc.pages) {
        const TextItem* found = page.findText(text);
        if (!found) continue;
        for (const RectItem& fill : page.fills)
            if (fill.fill == kGrey && fill.rect.contains(found->rect.center())) return true;
        return false;
    }
    return false;
}

class StatementReportTest : public test::ReportsFixture {
protected:
    // Three vouchers: 元入れ of 100,000 into cash in February, before the period, travel of 1,200
    // paid in cash in May, and a 20,000 sale on account in June; the period then runs April to
    // December 2025.
    void SetUp() override {
        ReportsFixture::SetUp();
        addSubAccounts("1210", {"Ａ商事"});
        post("2025-02-10", "1110", "3010", 100000, {QStringLiteral("元入れ")});
        post("2025-05-01", "6040", "1110", 1200, {QStringLiteral("旅費／電車")});
        post("2025-06-01", "1210", "4010", 20000, {QStringLiteral("売上"), {}, {}, 0, QStringLiteral("001")});
        computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    }

    // A failed outcome is recorded but not fatal, so the returned document may be empty.
    LaidOutReport print(FinancialStatement statement, StatementVariant variant, const StatementPrintChoices& choices,
                        std::optional<TextFont> font = std::nullopt) {
        const PrintResult result = runStatementPrint(unit, state, {statement, variant, choices, font});
        EXPECT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
        return result.doc;
    }

    // The distance between the lines of two row texts.
    static double rowPitch(const LaidOutReport& doc, const QString& upper, const QString& lower) {
        const TextItem* a = find(doc, upper);
        const TextItem* b = find(doc, lower);
        return a && b ? b->rect.center().y() - a->rect.center().y() : -1;
    }
};

TEST_F(StatementReportTest, TitleDateRowHeightMarginAndShading) {
    // Mode 2 is the one whose title carries 【整理伝票のみ】, as the next assertion expects.
    state.adjustmentMode = 2;
    StatementPrintChoices choices;
    choices.range = kStatementRangeAll;
    choices.printZeroAccounts = true;
    LaidOutReport doc = print(FinancialStatement::BalanceSheet, StatementVariant::Plain, choices);
    const QStringList texts = allTexts(doc);
    EXPECT_TRUE(texts.contains("貸 借 対 照 表 【整理伝票のみ】"));
    EXPECT_TRUE(texts.contains("令和07年12月31日現在"));
    EXPECT_TRUE(texts.contains("(単位　円）"));
    EXPECT_TRUE(texts.contains("本 年 度 末"));
    // 資産 (a top heading) then 現金・預金 then 現金: rows of 18 report units.
    EXPECT_NEAR(rowPitch(doc, "　　　現　　金", "　　　普通預金１"), 18 / 3.7795, 0.01);
    EXPECT_TRUE(onGrey(doc, "資　　　　産"));
    EXPECT_FALSE(onGrey(doc, "　　　現　　金"));
    EXPECT_NEAR(find(doc, "科　　　　目")->rect.left(), kStatementDefaultLeftMargin, 1);

    choices.rowSpacing = "8";  // 30 units
    choices.leftMargin = "35";
    choices.shadeHeadings = false;
    // The font is passed apart from the choices; the row texts must take its family.
    doc = print(FinancialStatement::BalanceSheet, StatementVariant::Plain, choices, TextFont{kMincho, 11, false});
    EXPECT_NEAR(rowPitch(doc, "　　　現　　金", "　　　普通預金１"), 30 / 3.7795, 0.01);
    EXPECT_FALSE(onGrey(doc, "資　　　　産"));
    EXPECT_NEAR(find(doc, "科　　　　目")->rect.left(), 35, 1);
    EXPECT_EQ(find(doc, "　　　現　　金")->font.family, kMincho);

    // Mode 0 for the income statement, whose heading is a from-to period rather than a single
    // date.
    state.adjustmentMode = 0;
    doc = print(FinancialStatement::IncomeStatement, StatementVariant::Plain, choices);
    EXPECT_TRUE(allTexts(doc).contains("損 益 計 算 書"));
    // On failure the first 300 characters of all texts, joined by bars, are shown.
    EXPECT_TRUE(allTexts(doc).contains("令和07年04月01日より")) << allTexts(doc).join("|").left(300).toStdString();
    EXPECT_TRUE(allTexts(doc).contains("令和07年12月31日まで"));
}

TEST_F(StatementReportTest, PrintsBAndCShowTheirLines) {
    StatementPrintChoices choices;
    choices.range = kStatementRangeAll;
    LaidOutReport b = print(FinancialStatement::BalanceSheet, StatementVariant::SubAccounts, choices);
    EXPECT_TRUE(allTexts(b).contains("貸借対照表（補助科目集計）"));
    EXPECT_TRUE(allTexts(b).contains("　　　　・Ａ商事"));
    EXPECT_TRUE(allTexts(b).contains("本　年　度"));

    LaidOutReport c = print(FinancialStatement::IncomeStatement, StatementVariant::Descriptions, choices);
    const QStringList texts = allTexts(c);
    EXPECT_TRUE(texts.contains("損益計算書（摘要名集計）"));
    EXPECT_TRUE(texts.contains("　　　　旅費"));
    // 1件 counts the lines under 旅費: only the 旅費／電車 voucher has that description.
    EXPECT_TRUE(texts.contains("1件"));
    EXPECT_TRUE(texts.contains("差　　異"));

    StatementPrintChoices refused;
    // A size that is not a number gives an error and no pages; runStatementPrint is called
    // directly because the print helper would flag the failure.
    refused.fontSize = "abc";
    const PrintResult result = runStatementPrint(
        unit, state, {FinancialStatement::BalanceSheet, StatementVariant::Plain, refused, std::nullopt});
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
    EXPECT_EQ(result.doc.pageCount(), 0);
}

TEST_F(StatementReportTest, SettlementReportDocuments) {
    // PM6 is the term number on the cover and kin1 the 150,000 the appropriation shows; the name
    // and titles appear on the cover.
    unit.exec(
        "UPDATE Head SET PM6 = 12, \"法人名\" = '株式会社ミドリ', K2 = '代表取締役', \"代表者\" = '山田　一郎', "
        "kin1 = 150000");
    // The printer reads through a Workspace, so one is opened on the fixture's files and given the
    // same state, period included.
    Workspace workspace(dir.path());
    workspace.openMaster();
    workspace.unit.open(dir.file(QStringLiteral("unit/mdrE5Data.db")));
    workspace.state = state;
    const SettlementReportPrinter printer(workspace);

    const QStringList cover = allTexts(printer.print(SettlementDocument::Cover, QDate(2026, 3, 1), {}).doc);
    EXPECT_TRUE(cover.contains("第　　12　　期"));
    EXPECT_TRUE(cover.contains("決　算　報　告　書"));
    EXPECT_TRUE(cover.contains("代表取締役　山田　一郎"));

    const LaidOutReport sheet =
        printer.print(SettlementDocument::BalanceSheet, QDate(2026, 3, 1), QStringLiteral("注記の本文")).doc;
    const QStringList texts = allTexts(sheet);
    EXPECT_TRUE(texts.contains("借　　　　　方"));
    EXPECT_TRUE(texts.contains("借　方　合　計"));
    // Each total is the next text after its label. Debits: cash 100,000 − 1,200 plus receivable
    // 20,000 = 118,800; credits: capital 100,000 plus profit 20,000 − 1,200 = 118,800.
    EXPECT_EQ(texts.value(texts.indexOf("借　方　合　計") + 1), "118,800");
    EXPECT_EQ(texts.value(texts.indexOf("貸　方　合　計") + 1), "118,800");
    EXPECT_TRUE(texts.contains("注記"));
    EXPECT_TRUE(texts.contains("注記の本文"));

    // No profit line: nothing unappropriated, the dividends carried forward as a negative.
    unit.exec("UPDATE kamoku SET FlgE = NULL WHERE FlgE = 10");
    const QStringList appropriation =
        allTexts(printer.print(SettlementDocument::Appropriation, QDate(2026, 3, 1), {}).doc);
    EXPECT_TRUE(appropriation.contains("Ⅰ　当期末未処分利益"));
    EXPECT_TRUE(appropriation.contains("150,000"));
    EXPECT_TRUE(appropriation.contains("△150,000"));
    // The date passed to print, 2026-03-01, heads the appropriation as 令和08年03月01日より.
    EXPECT_TRUE(appropriation.contains("令和08年03月01日より"));

    // printAll puts all documents in one layout; four pages is a floor, not an exact count.
    const PrintResult all = printer.printAll(QDate(2026, 3, 1), {});
    EXPECT_GE(all.doc.pageCount(), 4) << "the manufacturing statement has no lines in this chart";
}

}  // namespace

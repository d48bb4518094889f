// The trial balance prints laid out on pages: title band, captions, the side order of print A
// against the code order of print B, grey heading rows, empty zero amounts, sub-accounts beside
// their account, page numbers.

#include "core/reports/ReportsFixture.h"
#include "print/reports/TrialBalanceReport.h"

using namespace mdr;
using namespace mdr::print;

namespace {

const QColor kGrey(0xE0, 0xE0, 0xE0);

// Every text of the report, page after page.
QStringList allTexts(const LaidOutReport& doc) {
    QStringList texts;
    for (const LaidOutPage& page : doc.pages) texts << page.textList();
    return texts;
}

// The texts printed on the same line as `text` (the first one found), left to right.
QStringList lineOf(const LaidOutReport& doc, const QString& text) {
    for (const LaidOutPage& page : doc.pages) {
        const TextItem* found = page.findText(text);
        if (!found) continue;
        QList<const TextItem*> items;
        for (const TextItem& item : page.texts)
            if (qAbs(item.rect.center().y() - found->rect.center().y()) < 0.5) items << &item;
        std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList line;
        for (const TextItem* item : items) line << item->text;
        return line;
    }
    return {};
}

// Whether a grey fill lies behind the text.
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

// Rules across the whole table between the lines of two texts on one page.
int rulesBetween(const LaidOutReport& doc, const QString& upper, const QString& lower) {
    for (const LaidOutPage& page : doc.pages) {
        const TextItem* a = page.findText(upper);
        const TextItem* b = page.findText(lower);
        if (!a || !b) continue;
        int count = 0;
        for (const LineItem& line : page.lines)
            if (line.line.dy() == 0 && line.line.length() > 180 && line.line.y1() > a->rect.center().y() &&
                line.line.y1() < b->rect.center().y())
                ++count;
        return count;
    }
    return -1;
}

class TrialBalanceReportTest : public test::ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        state.calendarMode = 1;
        state.companyName = QStringLiteral("ミドリ商店");
        addSubAccounts("1210", {QStringLiteral("Ａ商事"), QStringLiteral("Ｂ商店")});
        post("2025-01-10", "1110", "3010", 100000);
        post("2025-05-01", "6050", "1110", 3000);
        post("2025-06-01", "1210", 20000, "4010", 20000, {.LHcode = QStringLiteral("001")});
        post("2025-07-01", "1210", 5000, "4010", 5000, {.LHcode = QStringLiteral("002")});
        set("6050", "予算", 2000);
        set("6050", "当初予算", 2000);
        computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    }

    static QString name(const char* text) { return QString::fromUtf8(text); }
};

TEST_F(TrialBalanceReportTest, PrintAOfTheBalanceSheet) {
    const PrintResult result = runTrialBalancePrintA(unit, state, TrialBalanceTab::BalanceSheet, ZeroRows::Show);
    ASSERT_EQ(result.outcome.kind, Outcome::Kind::Done);
    const LaidOutReport& doc = result.doc;
    ASSERT_GE(doc.pageCount(), 2);  // every row of the balance sheet
    const LaidOutPage& first = doc.pages.first();
    EXPECT_TRUE(first.containsText("2025 年度試算表（貸借対照表）"));
    EXPECT_TRUE(first.containsText("ミドリ商店"));
    EXPECT_TRUE(first.containsText("2025年04月01日より 2025年12月31日まで"));
    EXPECT_EQ(lineOf(doc, "前残額"), (QStringList{"借　　　方", "前残額", "借　方", "貸　方", "残　額"}));
    EXPECT_TRUE(doc.pages.last().containsText("前残額"));  // captions on every page
    for (int page = 0; page < doc.pageCount(); ++page)
        EXPECT_TRUE(doc.pages.at(page).containsText(QString::number(page + 1))) << page;

    // The debit side, closed by 借方合計, before the credit side, closed by 貸方合計.
    const QStringList texts = allTexts(doc);
    const qsizetype debitTotal = texts.indexOf(name("　　　借　方　合　計"));
    ASSERT_GE(debitTotal, 0);
    EXPECT_LT(texts.indexOf(name("　　仮払消費税")), debitTotal);
    EXPECT_GT(texts.indexOf(name("負　　　　債")), debitTotal);
    EXPECT_GT(texts.indexOf(name("　　　貸　方　合　計")), texts.indexOf(name("　　元　　入　　金")));

    EXPECT_EQ(lineOf(doc, name("　　　現　　金")), (QStringList{name("　　　現　　金"), "100,000", "3,000", "97,000"}));
    EXPECT_EQ(lineOf(doc, name("　　　普通預金１")), QStringList{name("　　　普通預金１")});  // zeros print nothing
    EXPECT_TRUE(onGrey(doc, name("資　　　　産")));
    EXPECT_TRUE(onGrey(doc, name("負　　　　債")));
    EXPECT_FALSE(onGrey(doc, name("　　　現　　金")));
    EXPECT_FALSE(onGrey(doc, name("　資　産　合　計")));  // a total row (FlgA 4) stays white
}

TEST_F(TrialBalanceReportTest, PrintAOfTheIncomeStatementWithoutZeroRows) {
    const PrintResult result = runTrialBalancePrintA(unit, state, TrialBalanceTab::IncomeStatement, ZeroRows::Hide);
    const LaidOutReport& doc = result.doc;
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pages.first().containsText("2025 年度 試算表（損益計算書）"));
    EXPECT_EQ(lineOf(doc, "率"),
              (QStringList{"借　　　方", "前残額", "借　方", "貸　方", "当残額(A)", "前年実績(B)", "(A)-(B)", "率"}));
    EXPECT_EQ(lineOf(doc, name("　　通　　信　　費")),
              (QStringList{name("　　通　　信　　費"), "3,000", "3,000", "2,000", "1,000", "150.0"}));
    const QStringList texts = allTexts(doc);
    EXPECT_FALSE(texts.contains(name("　　租　税　公　課")));
    EXPECT_TRUE(texts.contains(name("　　青申控除前所得")));
    EXPECT_FALSE(texts.contains(name("　　　借　方　合　計")));
}

TEST_F(TrialBalanceReportTest, PrintBShowsEachAccountOnceWithItsSubAccounts) {
    const PrintResult result = runTrialBalancePrintB(unit, state, TrialBalanceTab::BalanceSheet, ZeroRows::Hide);
    const LaidOutReport& doc = result.doc;
    const QStringList texts = allTexts(doc);
    EXPECT_TRUE(doc.pages.first().containsText("2025 年度 試算表（貸借対照表）"));
    EXPECT_EQ(lineOf(doc, "補助科目"), (QStringList{"借　　　方", "前残額", "借　方", "貸　方", "当残額", "補助科目"}));
    EXPECT_EQ(texts.count(name("　　売　　掛　　金")), 1);
    EXPECT_EQ(lineOf(doc, "Ａ商事"), (QStringList{name("　　売　　掛　　金"), "25,000", "25,000", "Ａ商事", "20,000"}));
    EXPECT_EQ(lineOf(doc, "Ｂ商店"), (QStringList{"Ｂ商店", "5,000"}));
    EXPECT_EQ(rulesBetween(doc, "Ａ商事", "Ｂ商店"), 0);  // one account
    EXPECT_EQ(rulesBetween(doc, name("　　　現　　金"), name("　　売　　掛　　金")), 1);
    // Code order: 借方合計 and 貸方合計 close the list.
    EXPECT_LT(texts.indexOf(name("　　元　　入　　金")), texts.indexOf(name("　　　借　方　合　計")));
    EXPECT_TRUE(onGrey(doc, name("資　　　　産")));
}

}  // namespace

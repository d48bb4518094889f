// The blue-return statement laid out on its four pages: each amount of page 1 in the box of its
// own numbered line, the free line under the name of its account, the months and people of
// page 2, and the two sides of page 4 ending on one row with the same total.

#include "print/reports/BlueReturnReport.h"

#include <gtest/gtest.h>

using namespace mdr;
using namespace mdr::print;

namespace {

BlueReturnAccount account(const char* code, const char* name, BlueReturnSection section, int side, qint64 closing,
                          qint64 previous = 0) {
    BlueReturnAccount a;
    a.code = QString::fromLatin1(code);
    a.name = QString::fromUtf8(name);
    a.section = section;
    a.side = side;
    a.closing = Money::fromYen(closing);
    a.previous = Money::fromYen(previous);
    return a;
}

BlueReturnForm sampleForm() {
    using S = BlueReturnSection;
    BlueReturnInput input;
    input.accounts = {
        account("4010", "売上", S::Income, 1, 1234567),     account("5020", "仕入", S::Income, 0, 345678),
        account("6040", "旅費交通費", S::Income, 0, 23456), account("6170", "　　支 払 手 数 料", S::Income, 0, 7891),
        account("6130", "給料賃金", S::Income, 0, 300000),  account("1110", "現金", S::Balance, 0, 857542, 100000),
        account("2310", "事業主借", S::Balance, 1, 0, 0)};
    input.mapping = {
        {"4010", "sales"}, {"5020", "purchases"},         {"6040", "travel"}, {"6170", "free1"}, {"6130", "wages"},
        {"1110", "cash"},  {"2310", "ownerContributions"}};
    input.monthly.resize(1);
    input.monthly[0].code = QStringLiteral("4010");
    input.monthly[0].FlgA = 0;
    input.monthly[0].FlgC = 1;
    input.monthly[0].months[3] = Money::fromYen(1234567);
    input.monthly[0].total = Money::fromYen(1234567);
    for (int month = 1; month <= 12; ++month) input.monthCaptions << QStringLiteral("%1月").arg(month);
    SubAccountSummaryRow person;
    person.accountCode = QStringLiteral("6130");
    person.name = QStringLiteral("田中　花子");
    person.closing = Money::fromYen(300000);
    input.subAccounts = {person};
    input.settings = {false, false};
    input.year = 2025;
    input.from = QDate(2025, 1, 1);
    input.to = QDate(2025, 12, 31);
    return computeBlueReturn(input);
}

// The texts on the row of `anchor` (their vertical centres within its height), left to right.
QStringList rowOf(const LaidOutPage& page, const QString& anchor) {
    const TextItem* found = page.findText(anchor);
    if (!found) return {};
    std::vector<const TextItem*> row;
    for (const TextItem& item : page.texts)
        if (item.rect.center().y() >= found->rect.top() && item.rect.center().y() <= found->rect.bottom() &&
            item.rect.left() >= found->rect.left() && item.rect.left() < found->rect.left() + 56)
            row.push_back(&item);
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    QStringList texts;
    for (const TextItem* item : row) texts << item->text;
    return texts;
}

TEST(BlueReturnReportTest, FourPagesWithEachAmountOnItsOwnLine) {
    BlueReturnForm form = sampleForm();
    form.particulars = {QStringLiteral("山田　太郎"), QStringLiteral("やまだ商店"), QString(), QString()};
    const LaidOutReport doc = blueReturnPages(form);
    ASSERT_EQ(doc.pageCount(), 4);
    EXPECT_TRUE(doc.pages[0].containsText(QStringLiteral("令和7年分")));
    EXPECT_TRUE(doc.pages[0].containsText(QStringLiteral("山田　太郎")));
    EXPECT_TRUE(doc.pages[0].containsText(QStringLiteral("やまだ商店")));

    // Income before: 1,234,567 − 345,678 − 23,456 − 7,891 − 300,000 = 557,542; on paper in 2025
    // 550,000 is deducted.
    const std::pair<int, QStringList> lines[] = {
        {1, {QStringLiteral("売上（収入）金額（雑収入を含む）"), QStringLiteral("1,234,567")}},
        {3, {QStringLiteral("仕入金額（製品製造原価）"), QStringLiteral("345,678")}},
        {7, {QStringLiteral("差引金額"), QStringLiteral("888,889")}},
        {11, {QStringLiteral("旅費交通費"), QStringLiteral("23,456")}},
        {25, {QStringLiteral("支払手数料"), QStringLiteral("7,891")}},
        {32, {QStringLiteral("計"), QStringLiteral("331,347")}},
        {41, {QStringLiteral("青色申告特別控除前の所得金額"), QStringLiteral("557,542")}},
        {42, {QStringLiteral("青色申告特別控除額"), QStringLiteral("550,000")}},
        {43, {QStringLiteral("所得金額"), QStringLiteral("7,542")}},
    };
    for (const auto& [number, texts] : lines) {
        const QStringList row = rowOf(doc.pages[0], circledNumber(number));
        ASSERT_GE(row.size(), 3) << number;
        EXPECT_EQ(row.mid(1, row.size() - 2).join(QString()), texts.at(0)) << number;  // a caption may wrap
        EXPECT_EQ(row.last(), texts.at(1)) << number;
    }

    // Page 2: April's sales, the total, the person of 給料賃金.
    EXPECT_EQ(rowOf(doc.pages[1], QStringLiteral("4月")).mid(1), QStringList{QStringLiteral("1,234,567")});
    EXPECT_TRUE(doc.pages[1].containsText(QStringLiteral("田中　花子")));
    EXPECT_TRUE(doc.pages[1].containsText(QStringLiteral("e-Taxによる申告：しない")));

    // Page 4: both 合計 on one row; 元入金 is the start's assets less its liabilities, and the
    // liability side's end adds the income before the deduction.
    std::vector<const TextItem*> totals;
    for (const TextItem& item : doc.pages[3].texts) {
        if (item.text == QStringLiteral("合計")) totals.push_back(&item);
    }
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_DOUBLE_EQ(totals[0]->rect.top(), totals[1]->rect.top());
    EXPECT_EQ(form.find(QString::fromLatin1(kBlueAssetTotal))->second, Money::fromYen(857542));
    EXPECT_EQ(form.find(QString::fromLatin1(kBlueLiabilityTotal))->second, Money::fromYen(100000 + 557542));
}

TEST(BlueReturnReportTest, YearAndCircledNumbers) {
    EXPECT_EQ(blueReturnYearText(2019), QStringLiteral("令和元年分"));
    EXPECT_EQ(blueReturnYearText(2027), QStringLiteral("令和9年分"));
    const std::pair<int, QString> numbers[] = {{1, QStringLiteral("①")},   {20, QStringLiteral("⑳")},
                                               {21, QStringLiteral("㉑")}, {35, QStringLiteral("㉟")},
                                               {36, QStringLiteral("㊱")}, {43, QStringLiteral("㊸")}};
    for (const auto& [number, text] : numbers) EXPECT_EQ(circledNumber(number), text) << number;
}

}  // namespace

/*
 * Tests layoutReport, which takes a ReportDefinition made of bands (title, page header, groups
 * with headers and footers, detail, summary and page footer) and rows given as QVariantMaps. It
 * returns a LaidOutReport whose pages list the indices of the rows they hold, together with the
 * texts, lines and fills placed on them in millimetres. A sum cell adds up a field over a scope
 * set by the band it sits in, and {page} / {pages} is filled in once pagination is done. The cases
 * cover page and group breaks, keep-together, odd-page starts, per-row styling, growing and
 * shrinking text, columns across, and twoPagesPerSheet, which merges two laid-out pages onto one
 * larger sheet.
 */
#include "print/Layout.h"

#include <QDate>

#include <gtest/gtest.h>

#include <numeric>

namespace mdr::print {
namespace {

const Format kMoney = Format::number(QStringLiteral("%2.0n"));
// The grey that the row hook below gives to heading rows. The fill is compared against it.
const QColor kGrey(0xE0, 0xE0, 0xE0);

// Inclusive list of row indices from first to last, in the form held by LaidOutPage::rows. For
// example, range(3, 5) gives {3, 4, 5}.
QVector<int> range(int first, int last) {
    QVector<int> rows(last - first + 1);
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

// A4 portrait inside 10 mm margins: the printable area is 190 x 277 mm from (10, 10).
ReportDefinition listReport() {
    ReportDefinition report;
    report.name = QStringLiteral("一覧表");
    // The title band appears on the first page only, so page 1 has 17 mm less room than the pages
    // after it.
    report.title.height = 17;
    report.title << Cell::text({0, 0, 190, 10}, QStringLiteral("一覧表")).size(14).bold().center();
    report.pageHeader.height = 10;
    // The last cell is a sum placed in the page header. As the first test checks, it shows the
    // total of the pages before. zeroAsEmpty leaves it blank on page 1, where that total is 0.
    report.pageHeader << Cell::text({0, 0, 20, 10}, QStringLiteral("番号")).frame()
                      << Cell::text({20, 0, 100, 10}, QStringLiteral("名前")).frame()
                      << Cell::text({120, 0, 40, 10}, QStringLiteral("金額")).frame()
                      << Cell::sum({160, 0, 30, 10}, QStringLiteral("金額"), Format(kMoney).zeroAsEmpty()).right();
    // Each row takes 5 mm, so the rows per page are the free height divided by 5: 240 / 5 = 48.
    report.detail.height = 5;
    report.detail << Cell::field({0, 0, 20, 5}, QStringLiteral("No")).right()
                  << Cell::field({20, 0, 100, 5}, QStringLiteral("名前"))
                  << Cell::field({120, 0, 40, 5}, QStringLiteral("金額"), kMoney).right();
    // The summary band follows the last row and sums every row.
    report.summary.height = 8;
    report.summary << Cell::text({20, 0, 100, 8}, QStringLiteral("合計"))
                   << Cell::sum({120, 0, 40, 8}, QStringLiteral("金額"), kMoney).right();
    // The upper half of the footer sums the rows of its own page, and the lower half holds the
    // page number.
    report.pageFooter.height = 10;
    report.pageFooter << Cell::sum({120, 0, 40, 5}, QStringLiteral("金額"), kMoney).right()
                      << Cell::text({0, 5, 190, 5}, QStringLiteral("{page} / {pages}")).center();
    return report;
}

// Row i has No = i, the name 行i and i × 100 yen. The 100 rows therefore total 100 × 5050 =
// 505,000.
QVector<QVariantMap> listRows(int count) {
    QVector<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{QStringLiteral("No"), i},
                        {QStringLiteral("名前"), QStringLiteral("行%1").arg(i)},
                        {QStringLiteral("金額"), QVariant::fromValue(Money::fromYen(100 * i))}});
    return rows;
}

TEST(ReportLayoutTest, BreaksPagesRepeatingHeaderAndFooterWithPageNumbers) {
    // Page 1: 277 - title 17 - header 10 - footer 10 = 240 mm, 48 rows; then 257 mm, 51 rows.
    const LaidOutReport doc = layoutReport(listReport(), listRows(100));

    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pages[0].rows, range(0, 47));
    EXPECT_EQ(doc.pages[1].rows, range(48, 98));
    // After 48 + 51 rows, row 99 is the only one left for page 3.
    EXPECT_EQ(doc.pages[2].rows, QVector<int>{99});

    const QStringList first = doc.pages[0].textList();
    // The header sum is empty on page 1, so the first row's number follows the three captions
    // directly.
    EXPECT_EQ(first.mid(0, 7), (QStringList{"一覧表", "番号", "名前", "金額", "1", "行1", "100"}));
    // The page header brings forward the rows of the pages before: 100 x (1 + … + 48).
    EXPECT_EQ(doc.pages[1].textList().mid(0, 5), (QStringList{"番号", "名前", "金額", "117,600", "49"}));
    EXPECT_FALSE(doc.pages[1].containsText(QStringLiteral("一覧表")));
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(doc.pages[page].textList().last(), QStringLiteral("%1 / 3").arg(page + 1));
    // The page footer sums its own page.
    EXPECT_TRUE(doc.pages[0].containsText(QStringLiteral("117,600")));
    // Page 3 holds only row 100, so its footer shows 100 × 100 = 10,000.
    EXPECT_TRUE(doc.pages[2].containsText(QStringLiteral("10,000")));

    // The summary follows the last row, with the exact total of all rows.
    const QStringList last = doc.pages[2].textList();
    EXPECT_LT(last.indexOf(QStringLiteral("行100")), last.indexOf(QStringLiteral("合計")));
    EXPECT_EQ(last.at(last.indexOf(QStringLiteral("合計")) + 1), QStringLiteral("505,000"));

    // Nothing of the body reaches into the page footer, which sits at the bottom margin.
    for (const LaidOutPage& page : doc.pages) {
        // Finds the page's own number from its index, taken as the pointer difference within
        // doc.pages.
        const TextItem* footer = page.findText(QStringLiteral("%1 / 3").arg(&page - doc.pages.data() + 1));
        ASSERT_NE(footer, nullptr);
        // The footer ends at 287 mm, which is 297 mm of A4 less the 10 mm margin. Its 10 mm height
        // puts its top at 277 mm, so anything that starts above 277 mm must also end by then.
        EXPECT_NEAR(footer->rect.bottom(), 287, 1.0);
        for (const TextItem& item : page.texts)
            if (item.rect.top() < 277 - 0.01) {
                EXPECT_LE(item.rect.bottom(), 277 + 0.01) << item.text.toStdString();
            }
    }
}

TEST(ReportLayoutTest, ReportWithoutRowsHasOnePage) {
    const LaidOutReport doc = layoutReport(listReport(), QVector<QVariantMap>{});
    ASSERT_EQ(doc.pageCount(), 1);
    // The title, the captions with the header sum left blank, the summary's 合計 and its 0, the
    // footer's sum of 0 (kMoney prints zero), and the page number.
    EXPECT_EQ(doc.pages[0].textList(), (QStringList{"一覧表", "番号", "名前", "金額", "合計", "0", "0", "1 / 1"}));
}

// Journal-book style: one group per date, each starting on a new page, its header repeated on
// the pages it continues on and a footer with the day's totals.
TEST(ReportLayoutTest, GroupsBreakPagesRepeatHeadersAndSumTheirRows) {
    QVector<QVariantMap> rows;
    const QList<QPair<QDate, int>> days{{QDate(2025, 4, 1), 3}, {QDate(2025, 4, 2), 60}, {QDate(2025, 4, 3), 2}};
    for (const auto& [day, count] : days)
        for (int i = 0; i < count; ++i) {
            // Index of the row about to be added, which is also used to derive the voucher number.
            const int row = static_cast<int>(rows.size());
            rows.push_back(
                {{QStringLiteral("hizuke"), day.toString(Qt::ISODate)},
                 {QStringLiteral("SNo"), (row + 1) / 2},
                 {QStringLiteral("kingaku"), QVariant::fromValue(*Money::parse(QStringLiteral("1000.25")))}});
        }

    ReportDefinition report;
    report.pageHeader.height = 10;
    report.pageHeader << Cell::text({0, 0, 190, 10}, QStringLiteral("仕訳日記帳")).center();
    // A new group starts wherever hizuke changes from the row before.
    Group day = Group::byField(QStringLiteral("hizuke"));
    day.breakBefore = PageBreak::NewPage;
    day.repeatHeader = true;
    day.header.height = 8;
    day.header << Cell::field({0, 0, 60, 8}, QStringLiteral("hizuke"), Format::date(QStringLiteral("yyyy年mm月dd日")));
    day.footer.height = 6;
    day.footer << Cell::text({60, 0, 40, 6}, QStringLiteral("日　合　計"))
               << Cell::sum({100, 0, 40, 6}, QStringLiteral("kingaku"), kMoney).right();
    report.groups << day;
    report.detail.height = 5;
    // noRepeats prints SNo only when it differs from the row above, and again at the top of a
    // page.
    report.detail << Cell::field({0, 0, 30, 5}, QStringLiteral("SNo")).noRepeats()
                  << Cell::field({100, 0, 40, 5}, QStringLiteral("kingaku"), kMoney).right();
    report.pageFooter.height = 10;
    report.pageFooter << Cell::text({0, 0, 190, 10}, QStringLiteral("{page} / {pages}")).center();

    const LaidOutReport doc = layoutReport(report, rows);

    // Day 1 on page 1 (no empty page before it); day 2 from page 2: 249 mm under its header
    // hold 49 rows, the other 11 follow the repeated header on page 3; day 3 on page 4.
    ASSERT_EQ(doc.pageCount(), 4);
    EXPECT_EQ(doc.pages[0].rows, range(0, 2));
    EXPECT_EQ(doc.pages[1].rows, range(3, 51));
    EXPECT_EQ(doc.pages[2].rows, range(52, 62));
    EXPECT_EQ(doc.pages[3].rows, range(63, 64));

    EXPECT_EQ(doc.pages[2].textList().mid(0, 2), (QStringList{"仕訳日記帳", "2025年04月02日"}));
    // Page 2 is filled by day 2, which continues on page 3, so the day footer comes only there.
    EXPECT_FALSE(doc.pages[1].containsText(QStringLiteral("日　合　計")));
    // Exact sums of the day: 3 x 1000.25 and 60 x 1000.25.
    EXPECT_EQ(doc.pages[0].textList().mid(doc.pages[0].textList().indexOf(QStringLiteral("日　合　計")), 2),
              (QStringList{"日　合　計", "3,001"}));
    EXPECT_EQ(doc.pages[2].textList().mid(doc.pages[2].textList().indexOf(QStringLiteral("日　合　計")), 2),
              (QStringList{"日　合　計", "60,015"}));
    EXPECT_EQ(doc.pages[3].textList().last(), QStringLiteral("4 / 4"));

    // A voucher number is printed once per voucher, and again at the top of a page.
    EXPECT_EQ(doc.pages[2].textList().count(QStringLiteral("26")), 1);  // rows 51 (page 2) and 52
    EXPECT_EQ(doc.pages[2].textList().count(QStringLiteral("27")), 1);  // rows 53 and 54
    // Row 51 carries 26 on page 2, and row 52 repeats it at the top of page 3.
    EXPECT_TRUE(doc.pages[1].containsText(QStringLiteral("26")));
}

// Voucher sheets of 99 mm one after the other: two fit on an A4 page.
TEST(ReportLayoutTest, KeepTogetherMovesAGroupThatWouldBeSplit) {
    QVector<QVariantMap> rows;
    for (int sheet = 1; sheet <= 3; ++sheet)
        for (int line = 1; line <= 7; ++line)
            rows.push_back({{QStringLiteral("SNo1"), sheet}, {QStringLiteral("SNo2"), line}});
    ReportDefinition report;
    Group sheet = Group::byField(QStringLiteral("SNo1"));
    sheet.header.height = 40;
    sheet.header << Cell::text({0, 10, 190, 10}, QStringLiteral("振替伝票")).center().size(16);
    sheet.footer.height = 10;
    sheet.footer << Cell::text({0, 0, 40, 10}, QStringLiteral("合　　　計"));
    report.groups << sheet;
    report.detail.height = 7;
    report.detail << Cell::field({0, 0, 20, 7}, QStringLiteral("SNo2")).frame();

    // Two sheets take 198 mm. The third would have only the rest of the page, so keepTogether
    // moves it whole onto page 2.
    report.groups[0].keepTogether = true;
    const LaidOutReport together = layoutReport(report, rows);
    ASSERT_EQ(together.pageCount(), 2);
    EXPECT_EQ(together.pages[0].rows, range(0, 13));
    EXPECT_EQ(together.pages[1].rows, range(14, 20));
    EXPECT_EQ(together.pages[1].textList().first(), QStringLiteral("振替伝票"));

    // Without keepTogether the third sheet starts on page 1 and breaks there, so page 1 holds more
    // than the 14 rows of its two whole sheets.
    report.groups[0].keepTogether = false;
    const LaidOutReport split = layoutReport(report, rows);
    ASSERT_EQ(split.pageCount(), 2);
    EXPECT_GT(split.pages[0].rows.size(), 14);
}

// Ledger printed on both sides: each account starts on an odd page.
TEST(ReportLayoutTest, OddPageGroupsInsertABlankPage) {
    QVector<QVariantMap> rows;
    const QList<QPair<QString, int>> accounts{{"1110", 3}, {"1120", 60}, {"1130", 1}};
    for (const auto& [code, count] : accounts)
        for (int i = 0; i < count; ++i) rows.push_back({{QStringLiteral("code"), code}});
    ReportDefinition report;
    Group account = Group::byField(QStringLiteral("code"));
    account.breakBefore = PageBreak::NewOddPage;
    account.header.height = 10;
    account.header << Cell::field({0, 0, 50, 10}, QStringLiteral("code"));
    report.groups << account;
    report.detail.height = 5;
    report.detail << Cell::field({0, 0, 50, 5}, QStringLiteral("code"));
    report.pageFooter.height = 10;
    report.pageFooter << Cell::text({0, 0, 190, 10}, QStringLiteral("{page} / {pages}")).center();

    const LaidOutReport doc = layoutReport(report, rows);
    // 1110 on page 1, blank page 2, 1120 on pages 3 and 4, 1130 on page 5.
    ASSERT_EQ(doc.pageCount(), 5);
    EXPECT_EQ(doc.pages[0].rows, range(0, 2));
    // The blank page inserted before 1120 holds nothing but its page footer.
    EXPECT_EQ(doc.pages[1].textList(), QStringList{QStringLiteral("2 / 5")});
    EXPECT_EQ(doc.pages[2].rows.first(), 3);
    EXPECT_EQ(doc.pages[3].rows.last(), 62);
    // 1120 ends on page 4, so page 5 is already odd and 1130 needs no blank page before it.
    EXPECT_EQ(doc.pages[4].rows, QVector<int>{63});
}

// Trial balance print B style: grey heading rows, an account shown once beside its
// sub-accounts, a row left out.
TEST(ReportLayoutTest, RowHookStylesHidesCellsAndLeavesOutRows) {
    auto row = [](const char* name, const char* sub, int amount, int flgA) {
        return QVariantMap{{QStringLiteral("科目名"), QString::fromUtf8(name)},
                           {QStringLiteral("補助科目名"), QString::fromUtf8(sub)},
                           {QStringLiteral("残高合計"), amount},
                           {QStringLiteral("FlgA"), flgA}};
    };
    // The rows are a grey heading, a plain account, two sub-accounts of one account, and a row
    // with FlgA 9 that must be left out.
    const QVector<QVariantMap> rows{row("流動資産", "", 0, 3), row("現金", "", 1000, 0),
                                    row("普通預金", "Ａ銀行", 2000, 0), row("普通預金", "Ｂ銀行", 3000, 0),
                                    row("仮払金", "", 500, 9)};
    ReportDefinition report;
    report.detail.height = 6;
    // named gives the cell a name that the row hook can use to reach it through style.cell.
    report.detail << Cell::field({0, 0, 50, 6}, QStringLiteral("科目名")).named(QStringLiteral("kamoku"))
                  << Cell::field({50, 0, 50, 6}, QStringLiteral("補助科目名"))
                  << Cell::field({100, 0, 30, 6}, QStringLiteral("残高合計"), Format(kMoney).zeroAsEmpty()).right()
                  << Cell::hline(0, 0, 130).named(QStringLiteral("rule"));
    // Called for each detail row before it is placed. context gives this row's values and the
    // previous row's, and style can hide the row, fill its background, or hide single named cells.
    report.detail.style = [](const RowContext& context, BandStyle& style) {
        const int flgA = context.value(QStringLiteral("FlgA")).toInt();
        if (flgA == 9) style.visible = false;
        if (flgA == 3) style.background = QColor(0xE0, 0xE0, 0xE0);
        // The fourth row repeats 普通預金 from the third, so its account name and its rule are hidden.
        if (context.value(QStringLiteral("科目名")) == context.previous(QStringLiteral("科目名"))) {
            style.cell(QStringLiteral("kamoku")).visible = false;
            style.cell(QStringLiteral("rule")).visible = false;
        }
    };
    report.summary.height = 6;
    report.summary << Cell::sum({100, 0, 30, 6}, QStringLiteral("残高合計"), kMoney).right();

    const LaidOutReport doc = layoutReport(report, rows);
    ASSERT_EQ(doc.pageCount(), 1);
    const LaidOutPage& page = doc.pages[0];
    // The hidden 仮払金 row is not among the page's rows.
    EXPECT_EQ(page.rows, range(0, 3));
    // 流動資産 prints no amount because its 0 is zeroAsEmpty, and empty sub-account names print
    // nothing. The summary 6,000 = 1,000 + 2,000 + 3,000 leaves out the 500 of the hidden row.
    EXPECT_EQ(page.textList(),
              (QStringList{"流動資産", "現金", "1,000", "普通預金", "Ａ銀行", "2,000", "Ｂ銀行", "3,000", "6,000"}));
    EXPECT_EQ(page.lines.size(), 3);  // no rule between the two rows of 普通預金

    ASSERT_EQ(page.fills.size(), 1);
    EXPECT_EQ(page.fills[0].fill, kGrey);
    EXPECT_TRUE(page.fills[0].rect.contains(page.findText(QStringLiteral("流動資産"))->rect.center()));
    // The fill spans the full 190 mm printable width, not just the 130 mm covered by the cells.
    EXPECT_DOUBLE_EQ(page.fills[0].rect.width(), 190);
}

TEST(ReportLayoutTest, WrappedTextGrowsTheBandAndShrunkTextFitsItsCell) {
    const QString note =
        QStringLiteral("上記の通りご報告申し上げます。監査の結果、いづれも適法かつ適正であることを認めます。");
    const QString large = QStringLiteral("1,234,567,890,123");
    ReportDefinition report;
    report.detail.height = 6;
    // canGrow lets the detail band grow past 6 mm to hold the wrapped note.
    report.detail.canGrow = true;
    // A 40 mm note cell that wraps and is aligned to the top, and a 20 mm amount cell that shrinks
    // its font to fit.
    report.detail << Cell::field({0, 0, 40, 6}, QStringLiteral("note")).wrap().top().frame()
                  << Cell::field({40, 0, 20, 6}, QStringLiteral("amount")).shrink().right();
    report.summary.height = 5;
    report.summary << Cell::text({0, 0, 40, 5}, QStringLiteral("次の行"));

    const LaidOutReport doc =
        layoutReport(report, {{{QStringLiteral("note"), note}, {QStringLiteral("amount"), large}}});
    const LaidOutPage& page = doc.pages[0];

    QStringList lines;
    double lastBottom = 0;
    for (const TextItem& item : page.texts) {
        // Keeps only the note's lines. The amount cell starts at 40 mm, and the summary text is
        // skipped by its content because it shares the note's left edge.
        if (item.rect.left() > 30 || item.text == QStringLiteral("次の行")) continue;
        lines << item.text;
        EXPECT_LE(textWidth(item.font, item.text), item.rect.width() + 0.01);
        lastBottom = item.rect.bottom();
    }
    EXPECT_GE(lines.size(), 3);
    // The wrapped lines, joined again, give back the note with no character dropped or added.
    EXPECT_EQ(lines.join(QString()), note);
    // The frame stretched with the band and the next band starts below the last line.
    const TextItem* next = page.findText(QStringLiteral("次の行"));
    ASSERT_NE(next, nullptr);
    EXPECT_GE(next->rect.top() + 0.01, lastBottom);
    double frameBottom = 0;
    // The lowest line drawn on the page is taken as the bottom edge of the note's frame.
    for (const LineItem& line : page.lines) frameBottom = std::max(frameBottom, line.line.y2());
    EXPECT_GE(frameBottom + 0.01, lastBottom);

    const TextItem* amount = page.findText(large);
    ASSERT_NE(amount, nullptr);
    // The shrunk font is smaller than 9 pt, and at that size the number fits its 20 mm cell.
    EXPECT_LT(amount->font.pointSize, 9);
    EXPECT_LE(textWidth(amount->font, large), amount->rect.width() + 0.01);
}

// Index labels: rows across six columns, then down.
TEST(ReportLayoutTest, DetailAcrossColumns) {
    QVector<QVariantMap> rows;
    for (int i = 1; i <= 8; ++i) rows.push_back({{QStringLiteral("name"), QStringLiteral("科目%1").arg(i)}});
    ReportDefinition report;
    report.page.margins = QMarginsF(5, 10, 5, 10);
    report.detail.height = 20;
    // Six columns 33 mm apart, filled left to right before the next band row starts lower down.
    report.detail.columns = 6;
    report.detail.columnWidth = 33;
    report.detail << Cell::field({0, 0, 30, 20}, QStringLiteral("name")).center();
    report.summary.height = 5;
    report.summary << Cell::text({0, 0, 30, 5}, QStringLiteral("終"));

    const LaidOutPage page = layoutReport(report, rows).pages[0];
    // Eight names and the summary's 終.
    ASSERT_EQ(page.texts.size(), 9);
    for (int i = 0; i < 8; ++i) {
        // The expected left edge is the 5 mm margin, plus 33 mm per column, plus 0.8 mm between
        // the cell edge and the text. Names 7 and 8 move to the second band row.
        EXPECT_NEAR(page.texts[i].rect.left(), 5 + 33 * (i % 6) + 0.8, 0.01) << i;
        // The expected vertical centre is the 10 mm top margin, plus 20 mm per band row, plus half
        // of the 20 mm band.
        EXPECT_NEAR(page.texts[i].rect.center().y(), 10 + 20 * (i / 6) + 10, 0.01) << i;
    }
    // The summary comes below both band rows: 10 + 2 × 20 = 50 mm.
    EXPECT_GE(page.texts[8].rect.top(), 50);
}

TEST(ReportLayoutTest, TwoSmallPagesOnOneSheet) {
    ReportDefinition voucher;
    // A5 landscape with 10 mm margins, and each voucher starts on a new page, which makes three
    // small pages.
    voucher.page = {Paper::A5, Orientation::Landscape, {10, 10, 10, 10}};
    Group sheet = Group::byField(QStringLiteral("SNo1"));
    sheet.breakBefore = PageBreak::NewPage;
    sheet.header.height = 10;
    sheet.header << Cell::field({0, 0, 60, 10}, QStringLiteral("title")).size(12);
    voucher.groups << sheet;
    voucher.detail.height = 6;
    voucher.detail << Cell::field({0, 0, 40, 6}, QStringLiteral("SNo1")).frame();
    QVector<QVariantMap> rows;
    for (int i = 1; i <= 3; ++i)
        rows.push_back({{QStringLiteral("SNo1"), i}, {QStringLiteral("title"), QStringLiteral("伝票%1").arg(i)}});

    const LaidOutReport small = layoutReport(voucher, rows);
    ASSERT_EQ(small.pageCount(), 3);
    // Merges the small pages two at a time onto a larger sheet, so the three pages make two
    // sheets.
    const LaidOutReport sheets = twoPagesPerSheet(small);
    EXPECT_EQ(sheets.paper, Paper::A4);
    EXPECT_EQ(sheets.orientation, Orientation::Portrait);
    ASSERT_EQ(sheets.pageCount(), 2);
    // The sheet lists the rows of both small pages it holds.
    EXPECT_EQ(sheets.pages[0].rows, range(0, 1));
    EXPECT_EQ(sheets.pages[0].textList(), (QStringList{"伝票1", "1", "伝票2", "2"}));
    EXPECT_EQ(sheets.pages[1].textList(), (QStringList{"伝票3", "3"}));
    // The second voucher is the first one moved down by half the sheet, same size.
    const TextItem* one = sheets.pages[0].findText(QStringLiteral("伝票1"));
    const TextItem* two = sheets.pages[0].findText(QStringLiteral("伝票2"));
    // 148.5 mm is half of A4's 297 mm height.
    EXPECT_NEAR(two->rect.top() - one->rect.top(), 148.5, 0.01);
    EXPECT_NEAR(two->rect.left(), one->rect.left(), 0.01);
    EXPECT_DOUBLE_EQ(two->font.pointSize, 12);
    // A5 is 148 mm tall, so in a 148.5 mm half sheet it sits 0.25 mm lower, half of the
    // difference.
    EXPECT_NEAR(one->rect.top(), small.pages[0].findText(QStringLiteral("伝票1"))->rect.top() + 0.25, 0.01);

    // A5 portrait pages go side by side on the sheet turned to landscape.
    voucher.page.orientation = Orientation::Portrait;
    // Portrait A5 pages are 148 mm wide, so two of them go side by side on a landscape sheet 297
    // mm wide.
    const LaidOutReport beside = twoPagesPerSheet(layoutReport(voucher, rows));
    EXPECT_EQ(beside.orientation, Orientation::Landscape);
    EXPECT_NEAR(beside.pages[0].findText(QStringLiteral("伝票2"))->rect.left() -
                    beside.pages[0].findText(QStringLiteral("伝票1"))->rect.left(),
                148.5, 0.01);
}

}  // namespace
}  // namespace mdr::print

// The read-only report grid: no text cut short, and account names without their padding once
// the grid is too narrow for every column.

#include "ui/reports/ReportGrid.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace mdr::ui;

namespace {

const QString kPaddedCash = QStringLiteral("　　　現　　金　　");
const QString kPaddedSales = QStringLiteral("　売　上 高");

TEST(ReportGrid, CompactAccountNameKeepsTheIndentOnly) {
    EXPECT_EQ(compactAccountName(kPaddedCash), QStringLiteral("　　　現金"));
    EXPECT_EQ(compactAccountName(kPaddedSales), QStringLiteral("　売上高"));
    EXPECT_EQ(compactAccountName(QStringLiteral("資産")), QStringLiteral("資産"));
    EXPECT_EQ(compactAccountName(QString()), QString());
}

TEST(ReportGrid, ColumnsTakeTheirWidestTextAndNamesCompactWhenSpaceIsShort) {
    ReportGrid grid;
    grid.setColumns({{QStringLiteral("code"), 300},
                     {QStringLiteral("科目名"), 240, false, true},
                     {QStringLiteral("残高"), 10, true}});
    const QString big = QStringLiteral("-1,234,567,890");
    const QVector<QStringList> rows{{QStringLiteral("1110"), kPaddedCash, big},
                                    {QStringLiteral("4100"), kPaddedSales, QStringLiteral("5")}};

    grid.resize(1200, 300);
    grid.show();
    grid.setRows(rows);
    const QFontMetrics metrics(grid.font());
    EXPECT_FALSE(grid.namesCompacted());
    EXPECT_GE(grid.columnWidth(2), metrics.horizontalAdvance(big));  // wider than designed
    EXPECT_EQ(grid.columnWidth(0), 300);                             // the designed width stays
    EXPECT_EQ(grid.columnWidth(1), 240);
    EXPECT_EQ(grid.item(0, 1)->text(), kPaddedCash);

    grid.resize(500, 300);
    EXPECT_TRUE(grid.namesCompacted());
    EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("　　　現金"));
    EXPECT_LT(grid.columnWidth(1), metrics.horizontalAdvance(kPaddedCash));
    EXPECT_GE(grid.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("　　　現金")));
    EXPECT_EQ(grid.rowTexts(0), rows[0]);  // the stored texts, padding and all

    grid.resize(1200, 300);
    EXPECT_FALSE(grid.namesCompacted());
    EXPECT_EQ(grid.item(1, 1)->text(), kPaddedSales);
}

}  // namespace

#pragma once
// The print dialog of the monthly totals: its choices, kept in the preferences row Regist
// ID = 210 of HM.db, and the rows the print takes from WTBL with them.

#include "reports/MonthlyTotals.h"
#include "reports/ReportRows.h"

namespace mdr {

inline constexpr int kMonthlyPrintRegistId = 210;

// "表示科目の範囲".
enum MonthlyPrintRange {
    kRangeAll = 0,             // "すべて印刷"
    kRangeNoSmallItems = 1,    // "小科目を除く"
    kRangeMiddleHeadings = 2,  // "準大科目以上"
    kRangeTopHeadings = 3,     // "大科目のみ"
};
inline constexpr int kMonthlyPrintRangeCount = 4;

inline constexpr int kDefaultRowSpacing = 5;  // mm
inline constexpr int kMaxRowSpacing = 10;     // a stored spacing above it opens as the default
inline constexpr int kDefaultFontSize = 9;
inline constexpr int kDefaultTopMargin = 10;

struct MonthlyPrintChoices {
    bool printZeroAccounts = false;       // "０円の科目": 印刷する / 印刷しない (P1 0 / 1)
    bool printZeroHeadings = false;       // "大科目の０円", when zero accounts are not printed (not stored)
    int range = kRangeNoSmallItems;       // "表示科目の範囲" (P2)
    bool shadeHeadings = true;            // "大科目の網掛け": する / しない (P8 0 / 1)
    int topMargin = kDefaultTopMargin;    // "上余白", mm (not stored)
    int rowSpacing = kDefaultRowSpacing;  // "行間隔", mm (S1)
    int fontSize = kDefaultFontSize;      // "フォントサイズ", points (S2)
};

// The stored choices as the dialog opens with them: a missing row or value gives the default,
// a row spacing above kMaxRowSpacing (or below 1) the default spacing.
MonthlyPrintChoices readMonthlyPrintChoices(const Database& master);
// Stores "０円の科目", "表示科目の範囲", "大科目の網掛け", row spacing and font size.
void storeMonthlyPrintChoices(const Database& master, const MonthlyPrintChoices& choices);

// The rows of the print of a statement from WTBL (the balance sheet in the order FlgC, code,
// the others in code order): a row is printed when it is a spacer row (FlgA 9), or when it has
// a name, lies in the range and has a figure in a month (or zero rows are printed, or it is a
// top heading and the headings' zeros are). Each row: code, 科目名 (the part after its slash),
// FlgA, M1 … M12 and 月合計 (Money, NULL when empty).
ReportRows monthlyPrintRows(const Database& master, MonthlyStatement statement, const MonthlyPrintChoices& choices);

// The print's title: "月 別 集 計(貸借対照表)" and so on, the view's item text, and the note of the
// adjustment choice (" 【整理伝票を除く】", " 【整理伝票のみ】").
QString monthlyPrintTitle(MonthlyStatement statement, MonthlyView view, int adjustmentMode);

// Head of the print: the facility name at the left and the date line (the balance sheet "…日現在"
// of 至期日, the others "…日より…日まで").
struct MonthlyPrintHeading {
    QString facilityName;
    QString dateLine;
};
MonthlyPrintHeading readMonthlyPrintHeading(const Database& unit, const AppState& state, MonthlyStatement statement);

// The dialog's service: its stored choices and the print's data of the open unit.
class MonthlyPrintSettings {
public:
    explicit MonthlyPrintSettings(Workspace& workspace);
    MonthlyPrintChoices choices() const;
    void store(const MonthlyPrintChoices& choices);

private:
    Workspace& workspace_;
};

}  // namespace mdr

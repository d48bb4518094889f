#pragma once
// The printing conditions of the financial statements (決算書の印刷条件): the choices kept in
// the preferences row Regist ID = 201 of HM.db, the row condition they give, the rows of the
// three prints (A plain, B with the sub-accounts, C with the description summary), their titles
// and date headings.

#include "reports/ReportRows.h"
#include "reports/StatementBook.h"

#include <optional>

namespace mdr {

inline constexpr int kStatementPrintRegistId = 201;

// "表示科目の範囲".
enum StatementPrintRange {
    kStatementRangeAll = 0,             // "すべて印刷"
    kStatementRangeNoSmallItems = 1,    // "小科目を除く"
    kStatementRangeMiddleHeadings = 2,  // "準大科目以上"
    kStatementRangeTopHeadings = 3,     // "大科目のみ"
};
inline constexpr int kStatementPrintRangeCount = 4;

// The three prints of the dialog.
enum class StatementVariant { Plain, SubAccounts, Descriptions };

inline constexpr int kStatementDefaultLeftMargin = 20;  // mm

struct StatementPrintChoices {
    bool printZeroAccounts = false;             // "０円の科目": 印刷する / 印刷しない (P1 0 / 1)
    bool printZeroHeadings = false;             // "大科目の0円": 印刷する / 印刷しない (P7 0 / 1)
    int range = kStatementRangeNoSmallItems;    // "表示科目の範囲" (P2)
    bool shadeHeadings = true;                  // "大科目の網掛け": する / しない (P8 0 / 1)
    QString rowSpacing = QStringLiteral("5");   // "行間隔", whole millimetres as typed (S1)
    QString fontSize = QStringLiteral("9");     // "フォントサイズ", points as typed (S2)
    QString leftMargin = QStringLiteral("20");  // "左余白", mm (not stored)
};

// The stored choices as the dialog opens with them; without a row the defaults.
StatementPrintChoices readStatementPrintChoices(const Database& master);
// Stores P1, P2, P7, P8, S1 and S2.
void storeStatementPrintChoices(const Database& master, const StatementPrintChoices& choices);

// The row condition of the prints: "(" part one ") " part two, where part one keeps the rows
// with a figure (or every row with "印刷する"; the top headings too when their zeros are printed;
// on the balance sheet only rows with a row kind) and part two keeps the rows in the range.
QString statementPrintCondition(FinancialStatement statement, const StatementPrintChoices& choices);

// The whole numbers the print needs from the typed fields. A row spacing or font size that is
// not a whole number is refused with the conversion message; a left margin that is not a number
// gives kStatementDefaultLeftMargin.
struct StatementPrintMetrics {
    int rowSpacing = 5;  // mm
    int rowHeight = 18;  // report units (1/96 inch): the spacing × 3.7795, truncated
    int fontSize = 9;    // points
    int leftMargin = kStatementDefaultLeftMargin;
};
std::optional<StatementPrintMetrics> statementPrintMetrics(const StatementPrintChoices& choices,
                                                           QString* refusal = nullptr);
// The report units of a row spacing in millimetres.
int statementRowHeight(int rowSpacingMm);
// The length in millimetres of a number of report units.
double reportUnitsToMm(int units);

// The print's title: "貸 借 対 照 表" and so on for print A, the statement's name followed by
// "（補助科目集計）" or "（摘要名集計）" for B and C; then the note of the adjustment choice
// (" 【整理伝票を除く】", " 【整理伝票のみ】").
QString statementPrintTitle(FinancialStatement statement, StatementVariant variant, int adjustmentMode);
// The statement's name in the dialog's choice list: "貸借対照表", "損益計算書", "製造原価計算書".
QString statementChoiceName(FinancialStatement statement);
// Whether a print exists for a statement: B and C only for the balance sheet and income statement.
bool statementVariantAvailable(FinancialStatement statement, StatementVariant variant);

// The date heading: the balance sheet "…日現在" of 至期日; the others "…日より", a line break,
// "…日まで".
QString statementDateHeading(FinancialStatement statement, const StatementPeriod& period, int calendarMode);

// The rows of a print. Every row has kind ("account", "sub" or "description"), code, 科目名,
// FlgA, FlgC and the amounts 残高合計, 前残高, 予算 and 差異 (Money, NULL when empty). Under an
// account print B puts its sub-accounts (kind "sub", 科目名 "・" and the name, their own
// amounts), print C its description rows of WTBL7 (kind "description", 科目名 the description,
// 残高合計 its kin1 and 件数 "N件"; WTBL7 is built first when it is due, see
// ensureDescriptionTotals). Order: print A and B the balance sheet by FlgC then code, the
// other statements by code; print C of the income statement by FlgC descending (revenues first).
ReportRows statementPrintRows(const Database& unit, FinancialStatement statement, StatementVariant variant,
                              const StatementPrintChoices& choices);

// The dialog's service: its stored choices and the split of the result lines it makes on opening.
class StatementPrintSettings {
public:
    explicit StatementPrintSettings(Workspace& workspace);
    StatementPrintChoices choices() const;
    void store(const StatementPrintChoices& choices);
    // See splitResultLines().
    void prepareResultLines();

private:
    Workspace& workspace_;
};

}  // namespace mdr

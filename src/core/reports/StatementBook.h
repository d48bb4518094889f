#pragma once
// The financial statements (決算書): the kamoku rows of the balance sheet, the income statement
// and the manufacturing cost statement as the last balance computation left them. The chart is
// the layout: every row of a statement's section is one line, in code order, with its headings
// and totals. The screen's tabs, their "0円印刷" choice and the grid texts live here; the
// printing conditions in StatementPrintChoices.h.

#include "common/Money.h"
#include "reports/TrialBalance.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

namespace mdr {

class Workspace;

// The statements in the order of the tabs; FlgB is the index + 1.
enum class FinancialStatement { BalanceSheet = 0, IncomeStatement = 1, ManufacturingCost = 2 };
inline constexpr int kFinancialStatementCount = 3;

inline constexpr char kStatementTabBalanceSheet[] = "貸借対照表";
inline constexpr char kStatementTabIncome[] = "損益計算書";
inline constexpr char kStatementTabManufacturing[] = "製造原価計算";

FinancialStatement financialStatementAt(int index);  // 0..2, out of range clamped
int sectionFlag(FinancialStatement statement);       // FlgB: 1, 2, 3
QString statementTabCaption(FinancialStatement statement);

// One kamoku row of a statement.
struct StatementRow {
    QString code;
    QString name;  // 科目名
    std::optional<int> FlgA, FlgC, FlgE;
    std::optional<Money> previous;    // 前残高: 期首 on the balance sheet
    std::optional<Money> closing;     // 残高合計: 期末, or 決算 of the period
    std::optional<Money> budget;      // 予算: 前年実績
    std::optional<Money> difference;  // 差異
    std::optional<double> ratio;      // 比

    bool isHeading() const { return FlgA.value_or(0) > 2; }
};

// The grid's columns of a tab, captions exact.
struct StatementColumn {
    QString caption;
    QString field;
    bool number = true;
};
QVector<StatementColumn> statementColumns(FinancialStatement statement);

// The texts of a row in the grid's columns: amounts "#,###" (zero and NULL empty), 比 "###.#".
QStringList statementTexts(const StatementRow& row, FinancialStatement statement);
// The same with the amounts as plain numbers (the command line's output).
QStringList statementPlainTexts(const StatementRow& row, FinancialStatement statement);

// The "0円印刷" condition of a tab, an SQL expression: " 1=1 " for する; for しない the rows with
// a figure, the headings and totals, the capital section (code from "3000") on the balance
// sheet and the profit row (FlgE 20) on the other two.
QString statementScreenCondition(FinancialStatement statement, ZeroRows zero);

// The rows of a tab in code order, filtered by the "0円印刷" choice.
std::vector<StatementRow> statementRows(const Database& unit, FinancialStatement statement, ZeroRows zero);

// The period the balances were last computed for (Head.自期日 and Head.至期日).
struct StatementPeriod {
    QDate from, to;
};
StatementPeriod readStatementPeriod(const Database& unit);

// The rows of the receipts-and-expenditure kind (FlgG 118 and 120) split into their surplus
// and deficit lines, written to kamoku in one transaction; holds until the next computation.
// Returns the number of rows it looked at.
int splitResultLines(const Database& unit);

// The screen's service.
class StatementBook {
public:
    explicit StatementBook(Workspace& workspace);

    std::vector<StatementRow> rows(FinancialStatement statement, ZeroRows zero) const;
    StatementPeriod period() const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

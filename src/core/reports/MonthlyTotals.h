#pragma once
// Monthly totals (月別集計): every account of the three statements with the movement of each
// of the twelve months of the fiscal year and their total, or the balance at each month end,
// computed straight from the journal into the scratch table WTBL of HM.db.
//
// The months are computed with the rules of the balance computation: the same tax split, the
// same treatment of adjustment vouchers (AppState::adjustmentMode), the same roll-up of each
// statement on its own, the manufacturing cost carried into the income statement and the
// profit rows filled as the computation fills them. So, for the fiscal year, a row's movement
// total equals its 残高 and its cumulative twelfth month its 残高合計.

#include "common/Money.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace mdr {

class Workspace;

inline constexpr int kMonthCount = 12;

// The two views of the radio group: "増減額" and "累計額".
enum class MonthlyView { Movement = 0, Cumulative = 1 };
inline constexpr char kMonthlyMovement[] = "増減額";
inline constexpr char kMonthlyCumulative[] = "累計額";
QString monthlyViewText(MonthlyView view);

// The statements in the order of the tabs; FlgB is the index + 1.
enum class MonthlyStatement { BalanceSheet = 0, IncomeStatement = 1, ManufacturingCost = 2 };
inline constexpr int kMonthlyStatementCount = 3;
inline constexpr char kMonthlyBalanceSheet[] = "貸借対照表";
inline constexpr char kMonthlyIncomeStatement[] = "損益計算書";
inline constexpr char kMonthlyManufacturingCost[] = "製造原価計算書";
QString monthlyStatementName(MonthlyStatement statement);
MonthlyStatement monthlyStatementAt(int index);

// Caption of the total column.
inline constexpr char kMonthlyTotalCaption[] = "合　　計";

// The captions of the twelve months from the fiscal start: " 24年04月" … " 25年03月".
QStringList monthCaptions(QDate fiscalStart);

// The fiscal start the months count from: Head.会計期首, or fiscalStart when Head has none.
QDate monthlyFiscalStart(const Database& unit, const AppState& state);

// One row of WTBL.
struct MonthlyRow {
    QString code;
    QString name;  // 科目名
    std::optional<int> FlgA, FlgB, FlgC, FlgD, FlgE, FlgF, FlgG, FlgH;
    std::optional<Money> budget;   // 予算 (copied, not shown)
    std::optional<Money> opening;  // 前残高: the balance the year starts from
    std::optional<Money> total;    // 月合計; NULL in the cumulative view
    std::array<std::optional<Money>, kMonthCount> months;

    bool isPostingAccount() const { return FlgA == 0; }
    bool hasMonths() const;
};

// Computes the view into WTBL of `master`, reading the chart and the journal of `unit`, in one
// transaction on `master`. Reads fiscalStart, taxBasis, roundingMode and adjustmentMode from
// `state`. Throws DbError on a database failure or an account code that is not a whole number
// from 1000 to 9999 (the computation's own message); WTBL is then left as it was.
void computeMonthlyTotals(const Database& master, const Database& unit, const AppState& state, MonthlyView view);

// The rows of a statement in code order (the balance sheet in the order FlgC, code when
// `sideOrder`); with hideZero only the rows with a figure in one of the twelve months.
std::vector<MonthlyRow> readMonthlyRows(const Database& master, MonthlyStatement statement, bool hideZero,
                                        bool sideOrder = false);

// The texts of a grid row: code, 科目名, M1 … M12 and 月合計 as "#,###" (empty for NULL).
QStringList monthlyTexts(const MonthlyRow& row);

// The figures of the chart of the year, per month of the fiscal year, in yen: sales (the
// credit-side accounts of the income statement), expenses (its debit-side accounts, the
// manufacturing cost included, the profit rows not) and their difference, the profit, with its
// running sum. Read from either view of WTBL (the cumulative view is taken apart into months).
struct MonthlyChartData {
    QStringList months;  // the captions, without their leading blank
    std::array<Money, kMonthCount> sales{}, expenses{}, profit{}, cumulativeProfit{};
};
MonthlyChartData monthlyChartData(const std::vector<MonthlyRow>& incomeStatement, MonthlyView view,
                                  const QStringList& captions);

// The screen's service: computes and reads the monthly totals of the open unit.
class MonthlyTotals {
public:
    explicit MonthlyTotals(Workspace& workspace);

    void compute(MonthlyView view);
    std::vector<MonthlyRow> rows(MonthlyStatement statement, bool hideZero) const;
    QStringList captions() const;
    // The chart's figures of the view last computed.
    MonthlyChartData chartData(MonthlyView view) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

#include "engine/ChartRollUp.h"

#include <algorithm>

namespace mdr::engine {

namespace {

using Sums = std::array<Money, kRollUpColumns>;

// The passes read a flag as the platform reads an integer field: NULL is 0.
int flagValue(int flag) { return flag == kNullFlag ? 0 : flag; }

void assign(ChartRow& row, const Sums& sums) {
    for (int c = 0; c < kRollUpColumns; ++c) row.amounts[c] = sums[c];
}

void add(Sums& sums, const ChartRow& row, bool negated) {
    for (int c = 0; c < kRollUpColumns; ++c) {
        Money v = row.value(static_cast<RollUpColumn>(c));
        sums[c] += negated ? -v : v;
    }
}

// 残高, 残高合計 and 差異 of one row from its 前残高, 借方 and 貸方, by its normal side. Rows
// whose FlgC is neither 0 nor 1 are left as they are, as the UPDATE statements leave them.
void applySideRule(ChartRow& row, bool againstBudget) {
    Amount movement;
    if (row.FlgC == 0)
        movement = sqlSubtract(row[kDebit], row[kCredit]);
    else if (row.FlgC == 1)
        movement = sqlSubtract(row[kCredit], row[kDebit]);
    else
        return;
    row[kMovement] = movement;
    row[kClosing] = sqlAdd(row[kBefore], movement);
    // A NULL 予算 counts as 0, so that a first run and a rerun give the same 差異.
    row[kDifference] = againstBudget ? sqlSubtract(row[kClosing], Amount(row.budget.value_or(Money())))
                                     : sqlSubtract(row[kClosing], row[kBefore]);
}

// From the last row to the first: a heading takes the sums of its level and clears its level
// and the ones below it; an ordinary row feeds levels 3 and 2, and level 1 when it is a small
// item. With `negateBroughtForward` a FlgE = 21 row enters negated.
void headingPass(std::vector<ChartRow>& chart, const std::vector<int>& order, bool negateBroughtForward) {
    Sums level3{}, level2{}, level1{};
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ChartRow& row = chart[*it];
        switch (row.FlgA) {
            case 3:
                assign(row, level3);
                level3 = level2 = level1 = Sums{};
                break;
            case 2:
                assign(row, level2);
                level2 = level1 = Sums{};
                break;
            case 1:
                assign(row, level1);
                level1 = Sums{};
                break;
            case 0: {
                bool negated = negateBroughtForward && row.FlgE == 21;
                add(level3, row, negated);
                add(level2, row, negated);
                if (row.FlgE == 1) add(level1, row, negated);
                break;
            }
            default:
                break;
        }
    }
}

std::vector<int> rowsOf(const std::vector<ChartRow>& chart, int statement) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(chart.size()); ++i)
        if (chart[i].FlgB == statement) order.push_back(i);
    return order;
}

// The rows in the order FlgC, code (NULL sides first, as SQL sorts them).
std::vector<int> bySideThenCode(const std::vector<ChartRow>& chart, std::vector<int> order) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (chart[a].FlgC != chart[b].FlgC) return chart[a].FlgC < chart[b].FlgC;
        return chart[a].code < chart[b].code;
    });
    return order;
}

}  // namespace

Amount sqlAdd(const Amount& a, const Amount& b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

Amount sqlSubtract(const Amount& a, const Amount& b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

void rollUpBalanceSheet(std::vector<ChartRow>& chart) {
    for (ChartRow& row : chart)
        if (row.FlgB == 1) applySideRule(row, false);

    const std::vector<int> order = bySideThenCode(chart, rowsOf(chart, 1));
    headingPass(chart, order, false);

    Sums total{}, sideTotal{};
    for (int index : order) {
        ChartRow& row = chart[index];
        if (row.FlgA == 5) {
            assign(row, sideTotal);
            sideTotal = Sums{};
        } else if (row.FlgA == 4) {
            assign(row, total);
            total = Sums{};
        } else if (row.FlgA == 0) {
            add(total, row, false);
            add(sideTotal, row, false);
        }
    }
}

void rollUpStatement(std::vector<ChartRow>& chart, int statement) {
    for (ChartRow& row : chart)
        if (row.FlgB != kNullFlag && row.FlgB >= 2) applySideRule(row, true);

    const std::vector<int> order = rowsOf(chart, statement);  // chart is in code order
    headingPass(chart, order, true);

    // Running difference from the top: credit-side rows add, debit-side rows subtract, and a
    // FlgE = 21 row the other way round. Never reset.
    Sums running{};
    for (int index : order) {
        ChartRow& row = chart[index];
        if (row.FlgA == 4) {
            assign(row, running);
        } else if (row.FlgA == 0) {
            bool negated = flagValue(row.FlgC) == 0;
            if (row.FlgE == 21) negated = !negated;
            add(running, row, negated);
        }
    }

    // Side totals: the ordinary rows of each side since the previous side total.
    Sums sideTotal{};
    for (int index : bySideThenCode(chart, order)) {
        ChartRow& row = chart[index];
        if (row.FlgA == 5) {
            assign(row, sideTotal);
            sideTotal = Sums{};
        } else if (row.FlgA == 0) {
            add(sideTotal, row, row.FlgE == 21);
        }
    }
}

const ChartRow* firstWithRole(const std::vector<ChartRow>& chart, int role) {
    for (const ChartRow& row : chart)
        if (row.FlgE == role) return &row;
    return nullptr;
}

void transferManufacturingCost(std::vector<ChartRow>& chart) {
    const ChartRow* total = firstWithRole(chart, kManufacturingTotal);
    std::array<Amount, kRollUpColumns> negated{};
    if (total)
        for (RollUpColumn c : {kBefore, kDebit, kCredit, kMovement, kClosing})
            if ((*total)[c]) negated[c] = -*(*total)[c];
    for (ChartRow& row : chart) {
        if (row.FlgE != kManufacturingCost) continue;
        for (RollUpColumn c : {kBefore, kDebit, kCredit, kMovement, kClosing}) row[c] = negated[c];
    }
}

void postProfit(std::vector<ChartRow>& chart) {
    Money p1, p0, q1, q0;
    for (const ChartRow& row : chart) {
        if (row.FlgA != 0) continue;
        const Money before = row.value(kBefore), debit = row.value(kDebit), credit = row.value(kCredit);
        if (row.FlgB == kBalanceSheet) {
            p1 += debit - credit;
            if (row.FlgC == 0) p0 += before;
            if (row.FlgC == 1) p0 -= before;
        } else if (row.FlgB == kIncomeStatement) {
            const bool broughtForwardDebit = row.FlgC == 0 && row.FlgE == kProfitBroughtForwardPL;
            q1 += broughtForwardDebit ? debit - credit : credit - debit;
            if (row.FlgC == 1 || broughtForwardDebit)
                q0 += before;
            else if (row.FlgC == 0)
                q0 -= before;
        }
    }
    for (ChartRow& row : chart) {
        if (row.FlgE == kBalanceSheetProfit) {
            row[kCredit] = p1;
            row[kBefore] = p0;
        }
        if (row.FlgE == kIncomeStatementProfit) {
            row[kDebit] = q1;
            row[kBefore] = q0;
        }
    }
}

}  // namespace mdr::engine

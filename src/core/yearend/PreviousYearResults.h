#pragma once
// Previous-year figures of the profit and loss (FlgB 2) and manufacturing (FlgB 3) accounts:
// the typed figure in 当初予算, the derived 予算 and 予算増減額, and the heading, subtotal and
// grand-total lines derived from the accounts.

#include "common/Outcome.h"
#include "yearend/ChartLines.h"
#include "yearend/OpeningBalances.h"

#include <array>
#include <optional>
#include <vector>

namespace mdr {

class Workspace;

inline constexpr char kPreviousYearNotEditable[] = "この科目の前年実績は入力できません。";

// The nine columns the derivation handles, in this order.
enum PreviousYearColumn {
    kInitialBudget,  // 当初予算
    kCorrection1,
    kCorrection2,
    kCorrection3,
    kCorrection4,
    kCorrection5,
    kBudget,        // 予算
    kOlderBudget,   // 前年度予算
    kBudgetChange,  // 予算増減額
    kPreviousYearColumns
};

struct PreviousYearLine : ChartLine {
    std::array<std::optional<Money>, kPreviousYearColumns> amounts{};
    // An ordinary account, or another line marked with FlgH 215.
    bool editable() const { return flgA == 0 || flgH == kTypedPreviousYearLine; }
    // Drawn in blue: lines filled by the derivation.
    bool derived() const { return flgA != 0 && flgH != kTypedPreviousYearLine; }
};

// 予算 := 当初予算 + 補正額１..５ and 予算増減額 := 予算 − 前年度予算, each NULL when 0.
void deriveBudget(PreviousYearLine& line);

// The three passes over the lines of both statements, which must be in the order FlgC, FlgB,
// code. Returns the non-zero grand totals of 予算 found on FlgA 5 lines.
SideTotals recomputePreviousYearLines(std::vector<PreviousYearLine>& lines);

class PreviousYearResults {
public:
    explicit PreviousYearResults(Workspace& workspace);

    // The lines of one statement (2 profit and loss, 3 manufacturing) in code order; 0 for both
    // in the order FlgC, FlgB, code.
    std::vector<PreviousYearLine> lines(int statement) const;
    // Stores a typed figure in 当初予算 with its 予算 and 予算増減額. Refused on a line that is
    // not editable or does not exist.
    Outcome setResult(const QString& code, const std::optional<Money>& value);
    // 予算 of the ordinary accounts of both statements (FlgE 21 negated), by side.
    SideTotals quickTotals() const;
    // The full derivation, stored in one transaction.
    SideTotals recompute();

private:
    void store(const PreviousYearLine& line) const;

    Workspace& workspace_;
};

}  // namespace mdr

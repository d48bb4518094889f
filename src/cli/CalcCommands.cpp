// mdrE5cli calc: stores an aggregation period and computes the balances for it, as the period
// dialog does on "実    行", then lists the balance columns of the chart.

#include "cli/Commands.h"

#include "engine/BalanceEngine.h"
#include "engine/Period.h"
#include "store/UnitRegistry.h"

#include <unistd.h>
#include <cstdio>

namespace mdr::cli {

namespace {

QString amountText(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }

int runCalc(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    // A date that does not exist is the dialog's refusal, not a usage error.
    const TypedDate from = typedDateOption(args, "from");
    const TypedDate to = typedDateOption(args, "to");
    const int adjustment = args.has(QStringLiteral("adjustment"))
                               ? parseInt(args.option(QStringLiteral("adjustment")), 0, 2, "--adjustment")
                               : kAdjustmentInclude;

    auto workspace = openUnit(programDir, code);

    CalcProgress progress;
    if (isatty(fileno(stderr))) {
        progress = [](qint64 done, qint64 total) {
            std::fprintf(stderr, "\r%lld / %lld", static_cast<long long>(done), static_cast<long long>(total));
            if (done == total) std::fputc('\n', stderr);
        };
    }
    const Outcome outcome =
        runAggregationPeriod(workspace->unit, workspace->state, periodDate(from.year, from.month, from.day),
                             periodDate(to.year, to.month, to.day), adjustment, progress);
    if (!outcome.ok()) {
        message(outcome.message);
        return kRefused;
    }
    for (const AccountBalance& row : readBalances(workspace->unit)) {
        QStringList fields{row.code, row.name};
        for (const auto& amount : row.amounts) fields << amountText(amount);
        printRow(fields);
    }
    return kDone;
}

const CommandGroup calcGroup{
    "calc",
    "  calc CODE --from DATE --to DATE [--adjustment 0|1|2]\n"
    "                                       store the aggregation period and compute the balances\n"
    "                                       (0 含める, 1 整理伝票は除く, 2 整理伝票のみ; default 0), then\n"
    "                                       list every account: code, name, 期首繰越, 前残高, 借方, 貸方,\n"
    "                                       残高, 残高合計, 差異\n",
    runCalc};

}  // namespace

}  // namespace mdr::cli

// mdrE5cli monthly: computes the monthly totals as the screen does (into WTBL of HM.db) and
// lists them; its print and the chart of the year as files.

#include "cli/Commands.h"
#include "cli/MonthlyOptions.h"
#include "cli/PrintModule.h"

#include "engine/PostVouchers.h"
#include "reports/MonthlyTotals.h"
#include "store/UnitRegistry.h"

#include <QFileInfo>

namespace mdr::cli {

namespace monthly {

MonthlyView viewOption(const Args& args) {
    if (!args.has(QStringLiteral("view"))) return MonthlyView::Movement;
    const QString view = args.option(QStringLiteral("view"));
    if (view == QLatin1String("movement")) return MonthlyView::Movement;
    if (view == QLatin1String("cumulative")) return MonthlyView::Cumulative;
    throw UsageError("--view must be movement or cumulative");
}

std::optional<MonthlyStatement> statementOption(const Args& args) {
    if (!args.has(QStringLiteral("statement"))) return std::nullopt;
    const QString statement = args.option(QStringLiteral("statement"));
    if (statement == QLatin1String("bs")) return MonthlyStatement::BalanceSheet;
    if (statement == QLatin1String("pl")) return MonthlyStatement::IncomeStatement;
    if (statement == QLatin1String("mc")) return MonthlyStatement::ManufacturingCost;
    throw UsageError("--statement must be bs, pl or mc");
}

// Computes the view with the adjustment choice of --adjustment (0 含める by default).
std::unique_ptr<Workspace> computed(const QString& programDir, const Args& args, MonthlyView view) {
    const int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    const int adjustment = args.has(QStringLiteral("adjustment"))
                               ? parseInt(args.option(QStringLiteral("adjustment")), 0, 2, "--adjustment")
                               : kAdjustmentInclude;
    auto workspace = openUnit(programDir, code);
    workspace->state.adjustmentMode = adjustment;
    MonthlyTotals(*workspace).compute(view);
    return workspace;
}

}  // namespace monthly

namespace {

using namespace monthly;

QString plain(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }

int runMonthly(const QString& programDir, QStringList words) {
    Args args(words);
    const MonthlyView view = viewOption(args);
    const std::optional<MonthlyStatement> statement = statementOption(args);
    auto workspace = computed(programDir, args, view);
    MonthlyTotals totals(*workspace);

    if (args.has(QStringLiteral("chart"))) {
        const QString file = QFileInfo(args.option(QStringLiteral("chart"))).absoluteFilePath();
        QString error;
        const PrintModuleEntries* module = loadPrintModule(&error);
        if (!module) {
            message(error);
            return kRefused;
        }
        const Outcome saved = module->saveMonthlyChart(file, totals.chartData(view));
        if (!saved.ok()) {
            message(saved.message);
            return kRefused;
        }
        return kDone;
    }

    QStringList captions{QStringLiteral("code"), QStringLiteral("科目名")};
    for (const QString& caption : totals.captions()) captions << caption.trimmed();
    captions << QStringLiteral("月合計");
    printRow(captions);
    for (int index = 0; index < kMonthlyStatementCount; ++index) {
        if (statement && static_cast<int>(*statement) != index) continue;
        for (const MonthlyRow& row : totals.rows(monthlyStatementAt(index), false)) {
            QStringList fields{row.code, row.name};
            for (const auto& month : row.months) fields << plain(month);
            fields << plain(row.total);
            printRow(fields);
        }
    }
    return kDone;
}

const CommandGroup monthlyGroup{
    "monthly",
    "  monthly CODE [--view movement|cumulative] [--statement bs|pl|mc] [--adjustment 0|1|2]\n"
    "               [--chart FILE.png]\n"
    "                                       月別集計: computes the view (movement 増減額, the default;\n"
    "                                       cumulative 累計額) of the fiscal year into WTBL, then lists\n"
    "                                       code, name, the twelve months and 月合計 of the statement\n"
    "                                       (every statement when not given); adjustment as in calc.\n"
    "                                       --chart saves the chart of the year as a PNG file instead\n"
    "  print monthly CODE --pdf FILE [--view …] [--statement bs|pl|mc] [--adjustment 0|1|2]\n"
    "                                       the print of one statement (bs when not given) with the\n"
    "                                       stored choices of its print dialog\n",
    runMonthly};

}  // namespace

}  // namespace mdr::cli

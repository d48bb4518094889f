// opening, previous, newyear and refresh-previous: the opening balances, the previous-year
// figures and the year-end of the selected unit without the screens.

#include "cli/Commands.h"

#include "store/UnitRegistry.h"
#include "yearend/NewFiscalYear.h"
#include "yearend/OpeningBalances.h"
#include "yearend/PreviousYearResults.h"
#include "yearend/RefreshFromPreviousYear.h"

#include <cstdio>

namespace mdr::cli {

namespace {

constexpr char kNeedsYes[] = "実行するには --yes を付けてください。";

QString amountText(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }
QString flagText(int flag) { return flag == kFlagNull ? QString() : QString::number(flag); }

// A typed amount; an empty text clears the cell.
std::optional<Money> amountArgument(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    std::optional<Money> amount = Money::parse(text);
    if (!amount) throw UsageError("AMOUNT must be a number");
    return amount;
}

void printTotals(const SideTotals& totals) {
    printRow({QStringLiteral("借方合計"), amountText(totals.debit)});
    printRow({QStringLiteral("貸方合計"), amountText(totals.credit)});
}

// --- opening -----------------------------------------------------------------------------

int runOpening(const QString& programDir, QStringList words) {
    const QString verb = takeVerb(words, "opening");
    Args args(words);
    auto workspace = openUnit(programDir, unitCode(args));
    OpeningBalances opening(*workspace);
    if (verb == QLatin1String("list")) {
        if (args.positionalCount() > 1) {
            for (const SubAccountOpening& row : opening.subAccounts(args.positional(1, "ACCOUNT")))
                printRow({row.code, row.name, amountText(row.opening)});
            return kDone;
        }
        // code, name, FlgA, FlgC, FlgD, FlgE, 期首繰越, and whether it takes a typed value
        for (const OpeningLine& line : opening.lines())
            printRow({line.code, line.name, flagText(line.flgA), flagText(line.flgC), flagText(line.flgD),
                      flagText(line.flgE), amountText(line.opening),
                      line.editable() ? QStringLiteral("input") : QString()});
        return kDone;
    }
    if (verb == QLatin1String("set")) {
        const QString account = args.positional(1, "ACCOUNT");
        const std::optional<Money> amount = amountArgument(args.positional(2, "AMOUNT"));
        const Outcome outcome = args.has(QStringLiteral("sub"))
                                    ? opening.setSubAccountOpening(account, args.option(QStringLiteral("sub")), amount)
                                    : opening.setOpening(account, amount);
        if (!outcome.ok()) return finish(outcome);
        if (!args.has(QStringLiteral("sub"))) printTotals(opening.quickTotals());
        return kDone;
    }
    if (verb == QLatin1String("recompute")) {
        if (args.has(QStringLiteral("subaccount-sums")))
            for (const QString& account : args.option(QStringLiteral("subaccount-sums")).split(QLatin1Char(',')))
                if (!account.trimmed().isEmpty()) opening.sumSubAccounts(account.trimmed());
        const SideTotals shown = opening.recompute();
        printTotals(shown);
        return kDone;
    }
    throw UsageError("opening: unknown command " + verb.toStdString());
}

// --- previous ----------------------------------------------------------------------------

int runPrevious(const QString& programDir, QStringList words) {
    const QString verb = takeVerb(words, "previous");
    Args args(words);
    auto workspace = openUnit(programDir, unitCode(args));
    PreviousYearResults results(*workspace);
    if (verb == QLatin1String("list")) {
        int statement = 0;
        if (args.has(QStringLiteral("statement")))
            statement = parseInt(args.option(QStringLiteral("statement")), 2, 3, "--statement");
        // code, name, FlgA, FlgC, FlgE, 当初予算, 予算, 予算増減額, and whether it takes a typed value
        for (int s : statement == 0 ? QList<int>{2, 3} : QList<int>{statement})
            for (const PreviousYearLine& line : results.lines(s))
                printRow({line.code, line.name, flagText(line.flgA), flagText(line.flgC), flagText(line.flgE),
                          amountText(line.amounts[kInitialBudget]), amountText(line.amounts[kBudget]),
                          amountText(line.amounts[kBudgetChange]),
                          line.editable() ? QStringLiteral("input") : QString()});
        return kDone;
    }
    if (verb == QLatin1String("set")) {
        const Outcome outcome =
            results.setResult(args.positional(1, "ACCOUNT"), amountArgument(args.positional(2, "AMOUNT")));
        if (!outcome.ok()) return finish(outcome);
        printTotals(results.quickTotals());
        return kDone;
    }
    if (verb == QLatin1String("recompute")) {
        printTotals(results.recompute());
        return kDone;
    }
    throw UsageError("previous: unknown command " + verb.toStdString());
}

// --- newyear, refresh-previous -----------------------------------------------------------

QDate dateArgument(const QString& text, const char* what) {
    for (const char* format : {"yyyy-M-d", "yyyy/M/d"}) {
        QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid()) return date;
    }
    throw UsageError(std::string(what) + " must be a date YYYY-MM-DD");
}

int runNewYear(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = unitCode(args);
    for (const char* option : {"closing", "name", "folder", "numbering"})
        if (!args.has(QString::fromLatin1(option))) throw UsageError(std::string("newyear needs --") + option);
    RollOverRequest request;
    request.closingDate = dateArgument(args.option(QStringLiteral("closing")), "--closing");
    request.unitName = args.option(QStringLiteral("name"));
    if (request.unitName.size() > 40) throw UsageError("--name is limited to 40 characters");
    request.folder = args.option(QStringLiteral("folder"));
    request.numbering =
        static_cast<VoucherNumbering>(parseInt(args.option(QStringLiteral("numbering")), 0, 2, "--numbering"));

    auto workspace = openUnit(programDir, code);
    NewFiscalYear newYear(*workspace);
    // The guard comes before the question, as on the screen.
    if (newYear.alreadyRolledOver(request.closingDate))
        return finish(Outcome::warning(QString::fromUtf8(kRollOverAlreadyDone)));
    if (!confirmedByYes(args, QString::fromUtf8(kRollOverQuestion), kNeedsYes)) return kRefused;
    const RollOverResult result = newYear.run(request, progressLine());
    if (result.outcome.ok()) printLine(QString::number(result.unitCode));
    return finish(result.outcome);
}

int runRefreshPrevious(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = unitCode(args);
    const QString folder = args.positional(1, "FOLDER");
    if (!confirmedByYes(args, QString::fromUtf8(kRefreshNotice), kNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    return finish(RefreshFromPreviousYear(*workspace).run(folder));
}

const CommandGroup openingGroup{
    "opening",
    "  opening list CODE [ACCOUNT]          the balance-sheet lines with their opening balances (or the\n"
    "                                       sub-accounts of ACCOUNT)\n"
    "  opening set CODE ACCOUNT AMOUNT [--sub SUB]\n"
    "                                       type an opening balance (of sub-account SUB); prints the totals\n"
    "  opening recompute CODE [--subaccount-sums A,B,...]\n"
    "                                       sum the sub-accounts of A, B, ..., then derive headings and totals\n",
    runOpening};
const CommandGroup previousGroup{
    "previous",
    "  previous list CODE [--statement 2|3] the profit and loss and manufacturing lines with their\n"
    "                                       previous-year figures\n"
    "  previous set CODE ACCOUNT AMOUNT     type a previous-year figure; prints the totals\n"
    "  previous recompute CODE              derive headings, subtotals and totals\n",
    runPrevious};
const CommandGroup newYearGroup{
    "newyear",
    "  newyear CODE --closing DATE --name NAME --folder DIR --numbering 0|1|2 --yes\n"
    "                                       make the next fiscal year's unit; prints its code\n",
    runNewYear};
const CommandGroup refreshGroup{
    "refresh-previous",
    "  refresh-previous CODE FOLDER --yes   take the opening balances and previous-year figures from the\n"
    "                                       older unit in FOLDER (or a database file)\n",
    runRefreshPrevious};

}  // namespace

}  // namespace mdr::cli

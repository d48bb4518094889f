// mdrE5cli print ledger and print index-labels: the prints of the general ledger and the index
// labels (see LedgerCommands.cpp).

#include "cli/Commands.h"

#include "print/Render.h"
#include "print/reports/IndexLabelReport.h"
#include "print/reports/LedgerReport.h"
#include "reports/LedgerService.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

namespace {

bool yesNo(const Args& args, const char* option, bool fallback, const char* yes, const char* no) {
    const QString name = QString::fromLatin1(option);
    if (!args.has(name)) return fallback;
    const QString value = args.option(name);
    if (value == QLatin1String(yes)) return true;
    if (value == QLatin1String(no)) return false;
    throw UsageError(std::string("--") + option + " must be " + yes + " or " + no);
}

print::LedgerPrintRange rangeOption(const Args& args) {
    if (!args.has(QStringLiteral("range"))) return print::LedgerPrintRange::Screen;
    const QString range = args.option(QStringLiteral("range"));
    if (range == QLatin1String("screen")) return print::LedgerPrintRange::Screen;
    if (range == QLatin1String("accounts")) return print::LedgerPrintRange::AccountRange;
    if (range == QLatin1String("subaccounts")) return print::LedgerPrintRange::SubAccountRange;
    if (range == QLatin1String("all-accounts")) return print::LedgerPrintRange::AllAccounts;
    if (range == QLatin1String("all-subaccounts")) return print::LedgerPrintRange::AllSubAccounts;
    throw UsageError("--range must be screen, accounts, subaccounts, all-accounts or all-subaccounts");
}

// "--first K --last K": account codes, or for sub-accounts ACCOUNT/SUB.
void rangeBounds(const Args& args, print::LedgerPrintChoices& choices) {
    const bool sub = choices.range == print::LedgerPrintRange::SubAccountRange;
    auto split = [sub](const QString& bound, QString& account, QString& subCode) {
        if (!sub) {
            account = bound;
            return;
        }
        const qsizetype slash = bound.indexOf(QLatin1Char('/'));
        if (slash < 0) throw UsageError("a sub-account bound is ACCOUNT/SUBACCOUNT");
        account = bound.left(slash);
        subCode = bound.mid(slash + 1);
    };
    if (args.has(QStringLiteral("first")))
        split(args.option(QStringLiteral("first")), choices.firstAccount, choices.firstSubCode);
    if (args.has(QStringLiteral("last")))
        split(args.option(QStringLiteral("last")), choices.lastAccount, choices.lastSubCode);
}

int printLedger(const QString& programDir, const Args& args, const QString& pdf) {
    const int code = unitCode(args);
    print::LedgerPrintChoices choices;
    choices.range = rangeOption(args);
    if (choices.range == print::LedgerPrintRange::Screen) {
        if (!args.has(QStringLiteral("account"))) throw UsageError("missing --account A");
        choices.screen.accountCode = args.option(QStringLiteral("account"));
        if (args.has(QStringLiteral("subaccount"))) {
            choices.screen.kind = LedgerKind::SubAccount;
            choices.screen.subCode = args.option(QStringLiteral("subaccount"));
        }
    }
    rangeBounds(args, choices);
    choices.printWithoutLines = yesNo(args, "without-lines", true, "print", "skip");
    choices.pageNumbers = yesNo(args, "page-numbers", true, "yes", "no");
    choices.twoSided = args.flag(QStringLiteral("duplex"));
    auto workspace = openUnit(programDir, code);
    if (choices.screen.kind == LedgerKind::SubAccount) {
        const Ledger shown = LedgerService(*workspace).build(choices.screen);
        if (!shown.groups.empty()) choices.screenSubName = shown.groups.front().subName;
    }
    return finishPrint(print::runLedgerPrint(workspace->unit, LedgerService(*workspace).rules(), choices), pdf);
}

int printIndexLabels(const QString& programDir, const Args& args, const QString& pdf) {
    const int code = unitCode(args);
    IndexLabelChoices choices;
    if (args.has(QStringLiteral("groups"))) {
        choices.assets = choices.liabilities = choices.income = choices.expenses = false;
        for (const QString& group : args.option(QStringLiteral("groups")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (group == QLatin1String("assets"))
                choices.assets = true;
            else if (group == QLatin1String("liabilities"))
                choices.liabilities = true;
            else if (group == QLatin1String("income"))
                choices.income = true;
            else if (group == QLatin1String("expenses"))
                choices.expenses = true;
            else
                throw UsageError("--groups takes assets, liabilities, income and expenses");
        }
    }
    choices.usedOnly = yesNo(args, "used-only", true, "yes", "no");
    double fontSize = kIndexDefaultFontSize;
    if (args.has(QStringLiteral("font-size"))) {
        const std::optional<double> typed = indexFontSize(args.option(QStringLiteral("font-size")));
        if (!typed) {
            message(QString::fromUtf8(kIndexFontNotNumber));
            return kRefused;
        }
        fontSize = *typed;
    }
    auto workspace = openUnit(programDir, code);
    return finishPrint(print::runIndexLabelPrint(workspace->unit, choices, fontSize), pdf);
}

}  // namespace

// The ledger print and the index labels for mdrE5cli print; -1 when `report` is neither.
int runLedgerPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf) {
    if (report == QLatin1String("ledger")) return printLedger(programDir, args, pdf);
    if (report == QLatin1String("index-labels")) return printIndexLabels(programDir, args, pdf);
    return -1;
}

}  // namespace mdr::cli

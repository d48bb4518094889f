// mdrE5cli statements: the tabs of the financial statements as the screen shows them,
// tab-separated with plain numbers, from the balances the last computation left (mdrE5cli
// calc); their prints and the settlement report as PDF files (StatementPrint.cpp).

#include "cli/Commands.h"
#include "cli/StatementOptions.h"

#include "reports/StatementBook.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

namespace statements {

FinancialStatement statementOption(const Args& args) {
    if (!args.has(QStringLiteral("statement"))) throw UsageError("missing --statement bs|pl|mc");
    const QString statement = args.option(QStringLiteral("statement"));
    if (statement == QLatin1String("bs")) return FinancialStatement::BalanceSheet;
    if (statement == QLatin1String("pl")) return FinancialStatement::IncomeStatement;
    if (statement == QLatin1String("mc")) return FinancialStatement::ManufacturingCost;
    throw UsageError("--statement must be bs, pl or mc");
}

// "--zero show|hide": the "0円印刷" choice; show when not given.
ZeroRows zeroOption(const Args& args) {
    if (!args.has(QStringLiteral("zero"))) return ZeroRows::Show;
    const QString zero = args.option(QStringLiteral("zero"));
    if (zero == QLatin1String("show")) return ZeroRows::Show;
    if (zero == QLatin1String("hide")) return ZeroRows::Hide;
    throw UsageError("--zero must be show or hide");
}

StatementVariant variantOption(const Args& args) {
    if (!args.has(QStringLiteral("variant"))) return StatementVariant::Plain;
    const QString variant = args.option(QStringLiteral("variant"));
    if (variant == QLatin1String("a")) return StatementVariant::Plain;
    if (variant == QLatin1String("b")) return StatementVariant::SubAccounts;
    if (variant == QLatin1String("c")) return StatementVariant::Descriptions;
    throw UsageError("--variant must be a, b or c");
}

}  // namespace statements

namespace {

using namespace statements;

int runStatements(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = unitCode(args);
    const FinancialStatement statement = statementOption(args);
    const ZeroRows zero = zeroOption(args);
    auto workspace = openUnit(programDir, code);
    QStringList captions;
    for (const StatementColumn& column : statementColumns(statement)) captions << column.caption;
    printRow(captions);
    for (const StatementRow& row : StatementBook(*workspace).rows(statement, zero))
        printRow(statementPlainTexts(row, statement));
    return kDone;
}

const CommandGroup statementsGroup{
    "statements",
    "  statements CODE --statement bs|pl|mc [--zero show|hide]\n"
    "                                       決算書: the rows of the tab as the screen shows them\n"
    "                                       (0円印刷 する by default), amounts as plain numbers\n"
    "  print statement CODE --statement bs|pl|mc [--variant a|b|c] --pdf FILE\n"
    "                                       the print 印刷Ａ (a, the default), Ｂ with the sub-accounts\n"
    "                                       or C with the descriptions (b and c: bs and pl only) with\n"
    "                                       the stored printing conditions; the result lines are split\n"
    "                                       first, as the conditions screen does on opening\n"
    "  print settlement CODE --pdf FILE    決算報告書: the cover, the balance sheet in two columns with\n"
    "                                       the note of Memo1.rih, the income and manufacturing\n"
    "                                       statements and the appropriation of profit (dated today)\n",
    runStatements};

}  // namespace

}  // namespace mdr::cli

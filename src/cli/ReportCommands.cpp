// mdrE5cli trial-balance and summary: the grids of the trial balance and of its two summaries
// as the screens show them, tab-separated (the captions, the rows, the footer), from the
// balances the last computation left (mdrE5cli calc). Their prints are reports of the print
// group: BookPrint.cpp.

#include "cli/BookOptions.h"
#include "cli/Commands.h"

#include "common/TextRoutines.h"
#include "reports/Summaries.h"
#include "reports/TrialBalance.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

namespace {

const char kNoSuchAccount[] = "勘定科目コード %1 はありません。";
const char kNoSubAccounts[] = "勘定科目コード %1 には補助科目がありません。";
const char kNotPostingAccount[] = "勘定科目コード %1 は仕訳に使う科目ではありません。";
const char kDebitTotal[] = "借方合計";
const char kCreditTotal[] = "貸方合計";

}  // namespace

namespace books {

TrialBalanceTab statementOption(const Args& args) {
    if (!args.has(QStringLiteral("statement"))) throw UsageError("missing --statement bs|pl|mc");
    const QString statement = args.option(QStringLiteral("statement"));
    if (statement == QLatin1String("bs")) return TrialBalanceTab::BalanceSheet;
    if (statement == QLatin1String("pl")) return TrialBalanceTab::IncomeStatement;
    if (statement == QLatin1String("mc")) return TrialBalanceTab::ManufacturingCost;
    throw UsageError("--statement must be bs, pl or mc");
}

// "--zero show|hide": the "0円印刷" choice of the trial balance, "残高合計0円" of the description
// summary; show when not given.
bool hideZero(const Args& args) {
    if (!args.has(QStringLiteral("zero"))) return false;
    const QString zero = args.option(QStringLiteral("zero"));
    if (zero == QLatin1String("show")) return false;
    if (zero == QLatin1String("hide")) return true;
    throw UsageError("--zero must be show or hide");
}

// The account of a summary: one that the screen would open its summary for.
std::optional<TrialBalanceRow> summaryAccount(const Database& unit, const QString& code, bool subAccounts) {
    const std::optional<TrialBalanceRow> account = trialBalanceAccount(unit, code);
    if (!account) {
        message(QString::fromUtf8(kNoSuchAccount).arg(code));
        return std::nullopt;
    }
    if (subAccounts && !account->hasSubAccounts()) {
        message(QString::fromUtf8(kNoSubAccounts).arg(code));
        return std::nullopt;
    }
    if (!subAccounts && !account->isPostingAccount()) {
        message(QString::fromUtf8(kNotPostingAccount).arg(code));
        return std::nullopt;
    }
    return account;
}

}  // namespace books

namespace {

using namespace books;

int runTrialBalance(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = unitCode(args);
    const TrialBalanceTab tab = statementOption(args);
    const ZeroRows zero = hideZero(args) ? ZeroRows::Hide : ZeroRows::Show;
    auto workspace = openUnit(programDir, code);

    QStringList captions;
    for (const TrialBalanceColumn& column : trialBalanceColumns(tab)) captions << column.caption;
    printRow(captions);
    for (const TrialBalanceRow& row : trialBalanceRows(workspace->unit, tab, zero))
        printRow(trialBalanceTexts(row, tab));
    const TrialBalanceTotals totals = trialBalanceTotals(workspace->unit, tab);
    printRow({QString::fromUtf8(kDebitTotal), footerAmount(totals.debit), QString::fromUtf8(kCreditTotal),
              footerAmount(totals.credit)});
    return kDone;
}

int runSummary(const QString& programDir, QStringList words) {
    const QString verb = takeVerb(words, "summary");
    const bool subAccounts = verb == QLatin1String("subaccounts");
    if (!subAccounts && verb != QLatin1String("descriptions"))
        throw UsageError("unknown summary: " + verb.toStdString());
    Args args(words);
    const int code = unitCode(args);
    const QString account = args.positional(1, "ACCOUNT");
    const bool hide = hideZero(args);
    auto workspace = openUnit(programDir, code);
    if (!summaryAccount(workspace->unit, account, subAccounts)) return kRefused;

    if (subAccounts) {
        const std::vector<SubAccountSummaryRow> rows = subAccountSummaryRows(workspace->unit, account);
        printRow(subAccountSummaryCaptions());
        for (const SubAccountSummaryRow& row : rows) printRow(subAccountSummaryTexts(row));
        printRow(subAccountSummaryFooter(rows));
        return kDone;
    }
    const std::vector<DescriptionSummaryRow> rows = descriptionSummaryRows(workspace->unit, account, hide);
    printRow(descriptionSummaryCaptions());
    for (const DescriptionSummaryRow& row : rows) printRow(descriptionSummaryTexts(row));
    printRow(descriptionSummaryFooter(rows));
    return kDone;
}

const CommandGroup trialBalanceGroup{
    "trial-balance",
    "  trial-balance CODE --statement bs|pl|mc [--zero show|hide]\n"
    "                                       試算表 as the screen shows a tab (bs 貸借対照表, pl 損益計算書,\n"
    "                                       mc 製造原価計算; zero 0円印刷 show する, hide しない): captions,\n"
    "                                       rows, then 借方合計 and 貸方合計, from the last calc\n"
    "  print trial-balance-a|trial-balance-b CODE --statement bs|pl|mc [--zero show|hide] --pdf FILE\n"
    "                                       印刷Ａ (one line per account), 印刷Ｂ (with sub-accounts)\n",
    runTrialBalance};

const CommandGroup summaryGroup{
    "summary",
    "  summary subaccounts CODE ACCOUNT   補助科目集計 of an account with sub-accounts\n"
    "  summary descriptions CODE ACCOUNT [--zero show|hide]\n"
    "                                       摘要名による集計 of a posting account (zero: 残高合計0円\n"
    "                                       show 表示する, hide 表示しない); both from the last calc\n"
    "  print subaccount-summary CODE ACCOUNT --pdf FILE\n"
    "  print description-summary CODE ACCOUNT [--zero show|hide] --pdf FILE\n"
    "  print description-details CODE ACCOUNT --description TEXT --pdf FILE\n"
    "                                       仕訳明細印刷 of one description of the summary\n",
    runSummary};

}  // namespace

}  // namespace mdr::cli

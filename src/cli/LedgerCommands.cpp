// mdrE5cli ledger: the general ledger of an account or a sub-account as the screen shows it,
// built from the stored period; its prints and the index labels are reports of the print
// group: LedgerPrint.cpp.

#include "cli/Commands.h"

#include "reports/LedgerService.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

namespace {

const char kNoSuchAccount[] = "勘定科目コード %1 はありません。";
const char kNoSuchSubAccount[] = "補助科目コード %1 はありません。";

int runLedger(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = unitCode(args);
    LedgerRequest request;
    request.accountCode = args.positional(1, "ACCOUNT");
    if (args.positionalCount() > 2) {
        request.kind = LedgerKind::SubAccount;
        request.subCode = args.positional(2, "SUBACCOUNT");
    }
    auto workspace = openUnit(programDir, code);
    LedgerService ledgers(*workspace);
    if (!ledgers.accountExists(request.accountCode)) {
        message(QString::fromUtf8(kNoSuchAccount).arg(request.accountCode));
        return kRefused;
    }
    const Ledger ledger = ledgers.build(request);
    if (ledger.groups.empty()) {
        message(QString::fromUtf8(kNoSuchSubAccount).arg(request.subCode));
        return kRefused;
    }
    printRow(ledgerCaptions());
    for (const Ledger::RowRef& ref : ledger.allRows()) printRow(ref.group->rowTexts(*ref.row, /*plainAmounts=*/true));
    return kDone;
}

const CommandGroup ledgerGroup{
    "ledger",
    "  ledger CODE ACCOUNT [SUBACCOUNT]   総勘定元帳 of an account (or a sub-account) over the stored\n"
    "                                       period: captions, then the rows, the total row last;\n"
    "                                       amounts as plain numbers\n"
    "  print ledger CODE --pdf FILE [--range screen|accounts|subaccounts|all-accounts|all-subaccounts]\n"
    "                 [--account A] [--subaccount S] [--first K --last K] [--without-lines print|skip]\n"
    "                 [--page-numbers yes|no] [--duplex]\n"
    "                                       総勘定元帳の印刷 (screen: the listing of --account/--subaccount;\n"
    "                                       sub-account bounds are ACCOUNT/SUB; --duplex 両面印刷時科目改頁)\n"
    "  print index-labels CODE --pdf FILE [--groups assets,liabilities,income,expenses]\n"
    "                 [--used-only yes|no] [--font-size N]\n"
    "                                       インデックス: the 42-label sheet\n",
    runLedger};

}  // namespace

}  // namespace mdr::cli

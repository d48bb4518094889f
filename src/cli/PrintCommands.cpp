// mdrE5cli print: the printed reports written as PDF files, with the choices of their print
// dialogs. The choices not given are those the dialog would open with (the preferences row
// and the unit's period); like the dialog's "実　　行", a print stores what it used.

#include "cli/Commands.h"

#include "engine/Period.h"
#include "print/Render.h"
#include "print/reports/AccountListReport.h"
#include "print/reports/JournalBookReport.h"
#include "print/reports/SubAccountListReport.h"
#include "print/reports/VoucherSheetReport.h"
#include "store/UnitRegistry.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace mdr::cli {

// The prints of the trial balance and its summaries (ReportCommands.cpp); -1 for another report.
int runBookPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);
// The print of the monthly totals (MonthlyCommands.cpp); -1 for another report.
int runMonthlyPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);
// The ledger and its index labels (LedgerCommands.cpp); -1 for another report.
int runLedgerPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);
// The consumption-tax worksheets (TaxSheetCommands.cpp); -1 for another report.
int runTaxSheetPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);
// The statements and the settlement report (StatementCommands.cpp); -1 for another report.
int runStatementsPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);
// The blue-return statement (BlueReturnCommands.cpp); -1 for another report.
int runBlueReturnPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);

namespace {

using print::PrintResult;

int choiceOption(const Args& args, const char* option, int count, int fallback) {
    const QString name = QString::fromLatin1(option);
    if (!args.has(name)) return fallback;
    return parseInt(args.option(name), 0, count - 1, (std::string("--") + option).c_str());
}

int runPrint(const QString& programDir, QStringList words) {
    const QString report = takeVerb(words, "print");
    Args args(words);
    const int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    if (!args.has(QStringLiteral("pdf"))) throw UsageError("missing --pdf FILE");
    const QString pdf = QFileInfo(args.option(QStringLiteral("pdf"))).absoluteFilePath();
    if (const int printed = runBookPrint(programDir, report, args, pdf); printed >= 0) return printed;
    if (const int printed = runMonthlyPrint(programDir, report, args, pdf); printed >= 0) return printed;
    if (const int printed = runLedgerPrint(programDir, report, args, pdf); printed >= 0) return printed;
    if (const int printed = runTaxSheetPrint(programDir, report, args, pdf); printed >= 0) return printed;
    if (const int printed = runStatementsPrint(programDir, report, args, pdf); printed >= 0) return printed;
    if (const int printed = runBlueReturnPrint(programDir, report, args, pdf); printed >= 0) return printed;
    const bool vouchers = report == QLatin1String("vouchers");
    const bool journalBook = report == QLatin1String("journal-book");
    if (!vouchers && !journalBook && report != QLatin1String("accounts") && report != QLatin1String("subaccounts"))
        throw UsageError("unknown report: " + report.toStdString());

    auto workspace = openUnit(programDir, code);
    if (report == QLatin1String("accounts")) return finishPrint(print::runAccountListPrint(workspace->unit), pdf);
    if (report == QLatin1String("subaccounts")) return finishPrint(print::runSubAccountListPrint(workspace->unit), pdf);

    const AggregationPeriod stored = openAggregationPeriod(workspace->unit, workspace->state, QDate::currentDate());
    const QDate from = periodDateOption(args, "from", stored.from);
    const QDate to = periodDateOption(args, "to", stored.to);
    JournalPrintChoices choices = readJournalPrintChoices(workspace->master);
    if (journalBook) {
        const int pageBreak = choiceOption(args, "page-break", 2, choices.pageBreak);
        return finishPrint(
            print::runJournalBookPrint(workspace->master, workspace->unit, workspace->state, from, to, pageBreak), pdf);
    }
    choices.form = choiceOption(args, "form", kVoucherFormCount, choices.form);
    choices.order = choiceOption(args, "order", 2, choices.order);
    choices.receipt = choiceOption(args, "receipt", 2, choices.receipt);
    choices.kinds = choiceOption(args, "kinds", 2, choices.kinds);
    if (args.has(QStringLiteral("from-number"))) choices.fromNumber = args.option(QStringLiteral("from-number"));
    if (args.has(QStringLiteral("to-number"))) choices.toNumber = args.option(QStringLiteral("to-number"));
    return finishPrint(
        print::runVoucherPrint(workspace->master, workspace->unit, workspace->state, {choices, from, to}), pdf);
}

const CommandGroup printGroup{
    "print",
    "  print accounts CODE --pdf FILE      勘定科目一覧表 as a PDF file; prints the number of pages\n"
    "  print subaccounts CODE --pdf FILE   補助科目一覧表\n"
    "  print vouchers CODE --pdf FILE [--form 0-4] [--order 0|1] [--from DATE --to DATE]\n"
    "                 [--from-number N] [--to-number N] [--receipt 0|1] [--kinds 0|1]\n"
    "                                       仕訳伝票: form 0 １伝票/ページ 7行, 1 ２伝票/ページ 7行,\n"
    "                                       2 １伝票/ページ 20行, 3 A5, 4 B5; order 0 日付順 (the period),\n"
    "                                       1 伝票番号順 (the number range; a bound that is no number\n"
    "                                       counts as 0); receipt 0 あり, 1 なし (20行 form); kinds\n"
    "                                       (入出金振替別表示) 0 なし, 1 あり\n"
    "  print journal-book CODE --pdf FILE [--from DATE --to DATE] [--page-break 0|1]\n"
    "                                       仕訳日記帳: page break 0 日次改ページ, 1 連続印刷\n"
    "                                       Choices not given are the stored ones; the period and the\n"
    "                                       choices used are stored as the print dialogs store them.\n",
    runPrint};

}  // namespace

int finishPrint(const print::PrintResult& result, const QString& pdf) {
    if (result.outcome.kind != Outcome::Kind::Done) {
        message(result.outcome.message);
        return kRefused;
    }
    const Outcome written = print::writePdf(pdf, result.doc);
    if (!written.ok()) {
        message(written.message);
        return kRefused;
    }
    printLine(QString::number(result.doc.pageCount()));
    return kDone;
}

}  // namespace mdr::cli

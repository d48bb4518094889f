// journal export/import/renumber/delete-range/reassign and learned rebuild: the auxiliary
// journal operations without the screen. The journal verbs are reached through the journal
// group (JournalCommands.cpp); "learned" is a group of its own. What changes or replaces data
// asks its question and stops unless --yes is given.

#include "cli/Commands.h"

#include "common/Limits.h"

#include "journal/JournalCsv.h"
#include "journal/JournalMaintenance.h"
#include "store/UnitRegistry.h"

#include <QFileInfo>

#include <cstdio>

namespace mdr::cli {

namespace {

constexpr char kNeedsYes[] = "実行するには --yes を付けてください。";
constexpr char kOverwriteNeedsYes[] = "上書きするには --yes を付けてください。";
// The auxiliary dialog's warning before a CSV import, asked as the question of the import modes
// that change existing lines.
constexpr char kImportWarning[] =
    "ＣＳＶ入力はメインデータに変更を加えますので、必ずバックアップを取った後で、実行してください。";

int journalExport(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const QString file = QFileInfo(args.positional(1, "FILE")).absoluteFilePath();
    Outcome refusal;
    const std::optional<VoucherRange> range = parseVoucherRange(
        args.has(QStringLiteral("from")) ? args.option(QStringLiteral("from")) : QStringLiteral("0"),
        args.has(QStringLiteral("to")) ? args.option(QStringLiteral("to")) : QString::number(kMaxVoucherNumber),
        &refusal);
    if (!range) return finish(refusal);
    if (const QString question = csvOverwriteQuestion(file);
        !question.isEmpty() && !confirmedByYes(args, question, kOverwriteNeedsYes))
        return kRefused;
    auto workspace = openUnit(programDir, code);
    const CsvExport result = exportJournalCsv(workspace->unit, *range, file, progressLine());
    if (result.outcome.ok()) printLine(QString::number(result.lines));
    return finish(result.outcome);
}

int journalImport(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const QString file = QFileInfo(args.positional(1, "FILE")).absoluteFilePath();
    const QString modeName =
        args.has(QStringLiteral("mode")) ? args.option(QStringLiteral("mode")) : QStringLiteral("add-only");
    CsvImportMode mode = CsvImportMode::AddOnly;
    if (modeName == QLatin1String("add-overwrite"))
        mode = CsvImportMode::AddOverwrite;
    else if (modeName == QLatin1String("replace"))
        mode = CsvImportMode::ReplaceAll;
    else if (modeName != QLatin1String("add-only"))
        throw UsageError("--mode must be add-only, add-overwrite or replace");
    if (mode != CsvImportMode::AddOnly && !confirmedByYes(args, QString::fromUtf8(kImportWarning), kNeedsYes))
        return kRefused;

    auto workspace = openUnit(programDir, code);
    const CsvImport result = importJournalCsv(workspace->unit, file, mode, progressLine());
    if (!result.conversionNotice.isEmpty()) message(result.conversionNotice);
    if (result.outcome.ok()) printLine(QString::number(result.stored));
    const int exit = finish(result.outcome);
    // Every line not stored was named in the message; the caller learns it from the exit code.
    return result.skipped > 0 ? kRefused : exit;
}

int journalRenumber(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    if (!confirmedByYes(args, QString::fromUtf8(kRenumberQuestion), kNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    return finish(renumberByDate(workspace->unit, progressLine()));
}

int journalDeleteRange(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const QString from = args.positional(1, "FROM");
    const QString to = args.positional(2, "TO");
    if (!confirmedByYes(args, QString::fromUtf8(kDeleteRangeQuestion), kNeedsYes)) return kRefused;
    Outcome refusal;
    const std::optional<VoucherRange> range = parseVoucherRange(from, to, &refusal);
    if (!range) return finish(refusal);
    auto workspace = openUnit(programDir, code);
    const RangeDeletion result = deleteVoucherRange(workspace->unit, *range, progressLine());
    if (result.outcome.ok()) printLine(QString::number(result.lines));
    return finish(result.outcome);
}

int journalReassign(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const QString oldCode = args.positional(1, "OLD");
    const QString newCode = args.positional(2, "NEW");
    if (!confirmedByYes(args, QString::fromUtf8(kReassignQuestion), kNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    const Reassignment result = reassignAccountCode(workspace->unit, oldCode, newCode, progressLine());
    if (result.outcome.ok()) printRow({QString::number(result.debitLines), QString::number(result.creditLines)});
    return finish(result.outcome);
}

int runLearned(const QString& programDir, QStringList words) {
    const QString verb = takeVerb(words, "learned");
    const Args args(words);
    if (verb != QLatin1String("rebuild")) throw UsageError("unknown learned command: " + verb.toStdString());
    const int code = unitCode(args);
    if (!confirmedByYes(args, QString::fromUtf8(kRebuildLearnedQuestion), kNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    return finish(rebuildLearnedLists(workspace->unit, progressLine()));
}

// The usage of the journal verbs made here is listed with the learned group.
const CommandGroup learnedGroup{
    "learned",
    "  journal export CODE FILE [--from N] [--to N] [--yes]\n"
    "                                       write the vouchers numbered N to N (default: all) as the journal\n"
    "                                       CSV (UTF-8 with mark, CR LF); --yes writes over an existing\n"
    "                                       file; prints the number of lines written\n"
    "  journal import CODE FILE [--mode add-only|add-overwrite|replace] [--yes]\n"
    "                                       read a journal CSV: add new lines only (the default), also\n"
    "                                       overwrite lines of the same number and line, or replace the\n"
    "                                       whole journal; the last two need --yes; prints the lines stored;\n"
    "                                       exits 1 when a line could not be stored\n"
    "  journal renumber CODE --yes          number the vouchers 1, 2, 3 ... in date order\n"
    "  journal delete-range CODE FROM TO --yes\n"
    "                                       delete the vouchers numbered FROM to TO; prints the lines deleted\n"
    "  journal reassign CODE OLD NEW --yes  move every use of account OLD to NEW, clearing the sub-account\n"
    "                                       of that side; prints the debit and credit lines changed\n"
    "  learned rebuild CODE --yes           rebuild the learned accounts and descriptions from the journal\n",
    runLearned};

}  // namespace

// The journal verbs of this file; -1 when `verb` is none of them.
int runJournalMaintenance(const QString& programDir, const QString& verb, const Args& args) {
    if (verb == QLatin1String("export")) return journalExport(programDir, args);
    if (verb == QLatin1String("import")) return journalImport(programDir, args);
    if (verb == QLatin1String("renumber")) return journalRenumber(programDir, args);
    if (verb == QLatin1String("delete-range")) return journalDeleteRange(programDir, args);
    if (verb == QLatin1String("reassign")) return journalReassign(programDir, args);
    return -1;
}

}  // namespace mdr::cli

// voucher write/show/delete and journal list/check: the journal entry screen's voucher work
// without the screen. A voucher is written through the same checks and numbering as the screen.

#include "cli/Commands.h"

#include "journal/JournalCheck.h"
#include "journal/JournalLines.h"
#include "journal/VoucherCsv.h"
#include "journal/VoucherEntry.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

// export, import, renumber, delete-range, reassign: JournalMaintenanceCommands.cpp; -1 for other verbs.
int runJournalMaintenance(const QString& programDir, const QString& verb, const Args& args);
// history, verify-history, search: HistoryCommands.cpp; -1 for other verbs.
int runJournalHistory(const QString& programDir, const QString& verb, const Args& args);

namespace {

constexpr char kNoAmount[] = "金額のある行がありません。";
constexpr char kNoSuchVoucher[] = "伝票番号 %1 の伝票はありません。";
constexpr char kDeleteNeedsYes[] = "削除するには --yes を付けてください。";
constexpr char kUnknownAccount[] = "%1行目の科目コード「%2」は勘定科目にありません。";
constexpr char kNotPostingAccount[] = "%1行目の科目コード「%2」は見出しや合計の科目なので、仕訳には使えません。";

int voucherNumber(const Args& args) {
    return parseInt(args.positional(1, "SNO"), 1, std::numeric_limits<int>::max(), "SNO");
}

QDate dateOption(const Args& args, const char* name, QDate otherwise) {
    const QString key = QString::fromLatin1(name);
    if (!args.has(key)) return otherwise;
    const QString text = args.option(key);
    for (const char* format : {"yyyy-M-d", "yyyy/M/d"}) {
        QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid()) return date;
    }
    throw UsageError(std::string("--") + name + " must be a date YYYY-MM-DD");
}

QString amountText(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }

// Puts the file's lines on the entry grid's rows, replacing whatever the rows held.
void typeLines(const Database& master, const VoucherFile& voucher) {
    std::vector<EntryRow> rows = readEntryRows(master);
    for (EntryRow& row : rows) {
        EntryRow blank;
        blank.SNo = row.SNo;
        blank.Sub_No = row.Sub_No;
        row = blank;
    }
    for (const VoucherFileLine& line : voucher.lines) {
        EntryRow& row = rows.at(line.position - 1);
        row.debit.code = line.Lcode;
        row.credit.code = line.Rcode;
        row.debit.subCode = line.LHcode;
        row.credit.subCode = line.RHcode;
        row.debit.amount = line.Lkingaku;
        row.credit.amount = line.Rkingaku;
        row.tekiyou1 = line.tekiyou1;
        row.tekiyou2 = line.tekiyou2;
        row.debit.category = line.LflgS;
        row.credit.category = line.RflgS;
        row.flgV = line.FlgV;
        row.flgW = line.FlgW;
        row.cnect = line.cnect;
        row.flgX = line.FlgX;
    }
    fillEntryRows(master, rows);
}

// The entry grid takes only a posting account of the chart: an unknown code or a heading,
// total or blank row never reaches a voucher. The file's lines get the same check.
std::optional<QString> refusedAccountCode(const VoucherEntry& entry, const VoucherFile& voucher) {
    for (const VoucherFileLine& line : voucher.lines) {
        for (const QString& code : {line.Lcode, line.Rcode}) {
            if (code.isEmpty()) continue;
            const std::optional<EntryAccount> account = entry.account(code);
            if (!account) return QString::fromUtf8(kUnknownAccount).arg(line.position).arg(code);
            if (!account->isPosting()) return QString::fromUtf8(kNotPostingAccount).arg(line.position).arg(code);
        }
    }
    return std::nullopt;
}

// A file whose SNo names a voucher of the journal corrects (replaces) that voucher; any other
// file is a new voucher under the next free number, as the screen numbers it.
int voucherWrite(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const QString path = args.positional(1, "FILE");
    QString error;
    std::optional<VoucherFile> voucher = readVoucherCsv(path, &error);
    if (!voucher) {
        message(error);
        return kRefused;
    }
    if (std::none_of(voucher->lines.begin(), voucher->lines.end(),
                     [](const VoucherFileLine& line) { return line.Lkingaku || line.Rkingaku; })) {
        message(QString::fromUtf8(kNoAmount));
        return kRefused;
    }

    auto workspace = openUnit(programDir, code);
    VoucherEntry entry(workspace->state, workspace->master, workspace->unit);
    if (const std::optional<QString> refusal = refusedAccountCode(entry, *voucher)) {
        message(*refusal);
        return kRefused;
    }
    entry.mode = EntryMode::NewVoucher;
    entry.prepareEntryTables();
    entry.firstActivation();
    if (voucher->SNo && entry.list().contains(*voucher->SNo)) entry.openForCorrection(*voucher->SNo);

    typeLines(workspace->master, *voucher);
    entry.dateFields = EntryDateFields::of(voucher->date);
    entry.adjustmentVoucher = voucher->adjustment;
    PutOutcome put = entry.writeVoucher();
    for (const QString& earlier : put.earlierErrors) message(earlier);
    if (!put.ok()) {
        message(put.message);
        return kRefused;
    }
    printLine(QString::number(put.SNo));
    return kDone;
}

int voucherShow(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const int sno = voucherNumber(args);
    auto workspace = openUnit(programDir, code);
    VoucherEntry entry(workspace->state, workspace->master, workspace->unit);
    if (!entry.list().contains(sno)) {
        message(QString::fromUtf8(kNoSuchVoucher).arg(sno));
        return kRefused;
    }
    entry.prepareEntryTables();
    entry.openForCorrection(sno);
    const int shown = std::min(entry.storedLineCount, kVoucherLineCount);
    for (int i = 0; i < shown; ++i) {
        const VoucherLine& line = entry.voucherLines[i];
        printRow({QString::number(line.SNo),
                  QString::number(line.Sub_No),
                  line.hizuke.toString(Qt::ISODate),
                  line.debit.code,
                  line.debit.accountName,
                  line.debit.subCode,
                  line.debit.subAccountName,
                  amountText(line.debit.amount),
                  line.debit.category,
                  line.credit.code,
                  line.credit.accountName,
                  line.credit.subCode,
                  line.credit.subAccountName,
                  amountText(line.credit.amount),
                  line.credit.category,
                  line.tekiyou1,
                  line.tekiyou2,
                  QString::number(line.flgU),
                  QString::number(line.flgV),
                  QString::number(line.flgW),
                  QString::number(line.Cnect),
                  QString::number(line.flgX)});
    }
    return kDone;
}

int voucherDelete(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const int sno = voucherNumber(args);
    if (!confirmedByYes(args, QString::fromUtf8(kDeleteQuestion), kDeleteNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    if (deleteVoucherLines(workspace->unit, sno) == 0) {
        message(QString::fromUtf8(kNoSuchVoucher).arg(sno));
        return kRefused;
    }
    return kDone;
}

int journalList(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    std::optional<std::pair<QDate, QDate>> period;
    if (args.has(QStringLiteral("from")) || args.has(QStringLiteral("to")))
        period = std::pair{dateOption(args, "from", QDate(1, 1, 1)), dateOption(args, "to", QDate(9999, 12, 31))};
    auto workspace = openUnit(programDir, code);
    forEachJournalLine(workspace->unit, period, [](const JournalLine& line) {
        printRow({QString::number(line.SNo), QString::number(line.Sub_No), line.hizuke.toString(Qt::ISODate),
                  line.Lcode, line.Lkamoku, amountText(line.Lkingaku), line.Rcode, line.Rkamoku,
                  amountText(line.Rkingaku), line.tekiyou1, line.tekiyou2,
                  line.cnect ? QString::number(*line.cnect) : QString(), line.LHcode, line.LHkamoku, line.RHcode,
                  line.RHkamoku});
    });
    return kDone;
}

int journalCheck(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    auto workspace = openUnit(programDir, code);
    recreateEntryTables(workspace->master);
    JournalCheckResult result = checkJournal(workspace->unit, workspace->master, workspace->state.taxMode);
    for (const CheckFinding& finding : result.findings)
        printRow({QString::number(finding.denpyoNo), QString::number(finding.denpyoSub),
                  finding.hizuke.toString(Qt::ISODate), finding.LkamokuCD, finding.LHkamokuCD, finding.RkamokuCD,
                  finding.RHkamokuCD, finding.Memo});
    if (!result.outcome.message.isEmpty()) message(result.outcome.message);
    return kDone;
}

int runVoucher(const QString& programDir, QStringList words) {
    const QString verb = takeVerb(words, "voucher");
    const Args args(words);
    if (verb == QLatin1String("write")) return voucherWrite(programDir, args);
    if (verb == QLatin1String("show")) return voucherShow(programDir, args);
    if (verb == QLatin1String("delete")) return voucherDelete(programDir, args);
    throw UsageError("unknown voucher command: " + verb.toStdString());
}

int runJournal(const QString& programDir, QStringList words) {
    const QString verb = takeVerb(words, "journal");
    const Args args(words);
    if (verb == QLatin1String("list")) return journalList(programDir, args);
    if (verb == QLatin1String("check")) return journalCheck(programDir, args);
    if (const int handled = runJournalMaintenance(programDir, verb, args); handled >= 0) return handled;
    if (const int handled = runJournalHistory(programDir, verb, args); handled >= 0) return handled;
    throw UsageError("unknown journal command: " + verb.toStdString());
}

const CommandGroup voucherGroup{
    "voucher",
    "  voucher write CODE FILE              write one voucher from a file in the journal CSV layout\n"
    "                                       (header line, then SNo,Sub_No,hizuke,Lcode,Rcode,LHcode,RHcode,\n"
    "                                       Lkingaku,Rkingaku,tekiyou1,tekiyou2,LflgS,RflgS,FlgT,FlgU,FlgV,\n"
    "                                       FlgW,cnect,FlgX,FlgY,FlgZ); an SNo of an existing voucher replaces\n"
    "                                       it, otherwise a new voucher gets the next number; prints the number\n"
    "  voucher show CODE SNO                the voucher's lines as the entry screen loads them: SNo, line,\n"
    "                                       date, debit code, name, sub-code, sub-name, amount, category,\n"
    "                                       the same for credit, tekiyou1, tekiyou2, FlgU, FlgV, FlgW,\n"
    "                                       cnect, FlgX\n"
    "  voucher delete CODE SNO --yes        delete a voucher\n",
    runVoucher};

const CommandGroup journalGroup{
    "journal",
    "  journal list CODE [--from DATE] [--to DATE]\n"
    "                                       journal lines (by number, or dated within the range by date):\n"
    "                                       SNo, line, date, debit code, name, amount, credit code, name,\n"
    "                                       amount, tekiyou1, tekiyou2, cnect, debit sub-code, name,\n"
    "                                       credit sub-code, name\n"
    "  journal check CODE                   lines with unknown accounts or missing sub-accounts: SNo, line,\n"
    "                                       date, debit code, debit sub, credit code, credit sub, memo\n"
    "  journal history CODE [--from DATE] [--to DATE] [--voucher N] [--operation OP]\n"
    "                                       the correction and deletion history recorded in those days:\n"
    "                                       record, time, operation, SNo, add/correct/delete, late, lines\n"
    "                                       before, lines after\n"
    "  journal verify-history CODE          check the history's SHA-256 chain; exits 1 naming the first\n"
    "                                       record that does not fit\n"
    "  journal search CODE [--from DATE] [--to DATE] [--min AMOUNT] [--max AMOUNT] [--text TEXT]\n"
    "                                       lines dated in the range with a debit or credit amount in the\n"
    "                                       range and TEXT in a description (blanks, width and kana\n"
    "                                       ignored): SNo, line, date, debit code, amount, credit code,\n"
    "                                       amount, tekiyou1, tekiyou2\n",
    runJournal};

}  // namespace

}  // namespace mdr::cli

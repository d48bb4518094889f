// template list/store/read/delete: the templates of recurring vouchers without their dialog.
// A voucher is stored as the dialog's "登　録" stores it once the voucher is loaded for
// correction; reading shows the lines a new voucher gets from the dialog's "選　択".

#include "cli/Commands.h"

#include "journal/MemorizedVouchers.h"
#include "journal/VoucherEntry.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

namespace {

constexpr char kNoSuchVoucher[] = "伝票番号 %1 の伝票はありません。";
constexpr char kNoSuchTemplate[] = "登録ｺｰﾄﾞ %1 の雛型はありません。";
constexpr char kDeleteQuestion[] = "この雛型を削除してもよろしいですか。";
constexpr char kDeleteNeedsYes[] = "削除するには --yes を付けてください。";
constexpr int kHighestId = 999999999;  // nine digits, as the dialog takes them

int templateId(const Args& args) { return parseInt(args.positional(1, "ID"), 0, kHighestId, "ID"); }

QString amountText(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }
QString number(const std::optional<int>& value) { return QString::number(value.value_or(0)); }

int templateList(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    auto workspace = openUnit(programDir, code);
    for (const MemorizedTemplate& entry : MemorizedVouchers(workspace->unit).list())
        printRow({QString::number(entry.ID), entry.Name, QString::number(entry.lineCount)});
    return kDone;
}

int templateStore(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const int id = templateId(args);
    const int sno = parseInt(args.positional(2, "SNO"), 1, std::numeric_limits<int>::max(), "SNO");
    const bool named = args.has(QStringLiteral("name"));
    const QString name = args.option(QStringLiteral("name"));
    if (name.size() > kTemplateNameLength) throw UsageError("NAME is limited to 20 characters");

    auto workspace = openUnit(programDir, code);
    VoucherEntry entry(workspace->state, workspace->master, workspace->unit);
    if (!entry.list().contains(sno)) {
        message(QString::fromUtf8(kNoSuchVoucher).arg(sno));
        return kRefused;
    }
    entry.prepareEntryTables();
    entry.openForCorrection(sno);

    MemorizedVouchers templates(workspace->unit);
    const int stored = templates.storeNamed(MemorizedTemplate{id, name}, named, entry.voucherLines);
    printLine(QString::number(stored));
    return kDone;
}

int templateRead(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const int id = templateId(args);
    auto workspace = openUnit(programDir, code);
    MemorizedVouchers templates(workspace->unit);
    if (!templates.exists(id)) {
        message(QString::fromUtf8(kNoSuchTemplate).arg(id));
        return kRefused;
    }
    VoucherEntry entry(workspace->state, workspace->master, workspace->unit);
    entry.mode = EntryMode::NewVoucher;
    entry.prepareEntryTables();
    entry.firstActivation();
    const int read = templates.read(id, entry.voucherLines);
    entry.refillEntryTable();
    const std::vector<EntryRow> rows = readEntryRows(workspace->master);
    for (int i = 0; i < read && i < static_cast<int>(rows.size()); ++i) {
        const EntryRow& row = rows[i];
        printRow({QString::number(row.SNo),
                  QString::number(row.Sub_No),
                  row.debit.code,
                  row.debit.accountName,
                  row.debit.subCode,
                  row.debit.subAccountName,
                  amountText(row.debit.amount),
                  row.debit.category,
                  row.debit.categoryLabel.trimmed(),
                  row.credit.code,
                  row.credit.accountName,
                  row.credit.subCode,
                  row.credit.subAccountName,
                  amountText(row.credit.amount),
                  row.credit.category,
                  row.credit.categoryLabel.trimmed(),
                  row.tekiyou1,
                  row.tekiyou2,
                  number(row.flgU),
                  number(row.flgV),
                  number(row.flgW)});
    }
    return kDone;
}

int templateDelete(const QString& programDir, const Args& args) {
    const int code = unitCode(args);
    const int id = templateId(args);
    if (!confirmedByYes(args, QString::fromUtf8(kDeleteQuestion), kDeleteNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    if (!MemorizedVouchers(workspace->unit).remove(id)) {
        message(QString::fromUtf8(kNoSuchTemplate).arg(id));
        return kRefused;
    }
    return kDone;
}

int runTemplate(const QString& programDir, QStringList words) {
    const QString verb = takeVerb(words, "template");
    const Args args(words);
    if (verb == QLatin1String("list")) return templateList(programDir, args);
    if (verb == QLatin1String("store")) return templateStore(programDir, args);
    if (verb == QLatin1String("read")) return templateRead(programDir, args);
    if (verb == QLatin1String("delete")) return templateDelete(programDir, args);
    throw UsageError("unknown template command: " + verb.toStdString());
}

const CommandGroup templateGroup{
    "template",
    "  template list CODE                   templates of recurring vouchers: ID, name, number of lines\n"
    "  template store CODE ID SNO [--name NAME]\n"
    "                                       store voucher SNO as template ID (its lines replace the\n"
    "                                       template's); a new ID is added with NAME; prints the lines stored\n"
    "  template read CODE ID                the lines a new voucher gets from the template: SNo, line,\n"
    "                                       debit code, name, sub-code, sub-name, amount, category, label,\n"
    "                                       the same for credit, tekiyou1, tekiyou2, FlgU, FlgV, FlgW\n"
    "  template delete CODE ID --yes        delete a template with its lines\n",
    runTemplate};

}  // namespace

}  // namespace mdr::cli

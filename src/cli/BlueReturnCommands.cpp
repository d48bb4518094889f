// mdrE5cli kessansho: the lines of the blue-return statement (青色申告決算書, 一般用) computed from
// the balances the last computation left (mdrE5cli calc) and the monthly totals of the fiscal
// year; its four pages as a PDF file (runBlueReturnPrint below).

#include "cli/Commands.h"

#include "print/reports/BlueReturnReport.h"
#include "reports/BlueReturn.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

int runBlueReturnPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);

namespace {

bool yesNo(const Args& args, const char* option, bool fallback) {
    const QString name = QString::fromLatin1(option);
    if (!args.has(name)) return fallback;
    const QString value = args.option(name);
    if (value == QLatin1String("yes")) return true;
    if (value == QLatin1String("no")) return false;
    throw UsageError(std::string("--") + option + " must be yes or no");
}

// Stores the settings given as options; the others keep their stored answers.
void applySettings(BlueReturnService& service, const Args& args) {
    BlueReturnSettings settings = service.settings();
    settings.eTaxFiling = yesNo(args, "etax", settings.eTaxFiling);
    settings.electronicBooks = yesNo(args, "ebooks", settings.electronicBooks);
    if (settings != service.settings()) service.saveSettings(settings);
}

QString plain(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }

int runBlueReturn(const QString& programDir, QStringList words) {
    Args args(words);
    auto workspace = openUnit(programDir, unitCode(args));
    BlueReturnService service(*workspace);
    applySettings(service, args);

    if (args.has(QStringLiteral("map"))) {
        // LINE=CODE,CODE…: the accounts of one line; LINE= empties it.
        const QString value = args.option(QStringLiteral("map"));
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        const QString key = value.left(equals);
        if (equals < 0 || !findBlueReturnTarget(key)) throw UsageError("--map needs LINE=CODE,… with a known LINE");
        service.mapAccounts(key, value.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts));
        return kDone;
    }
    const QString list = args.option(QStringLiteral("list"));
    if (args.has(QStringLiteral("list")) && list != QLatin1String("mapping") && list != QLatin1String("unmapped"))
        throw UsageError("--list must be mapping or unmapped");
    if (list == QLatin1String("mapping")) {
        const BlueReturnMapping mapping = service.mapping();
        for (const BlueReturnTarget& target : blueReturnTargets()) {
            QStringList codes;
            for (auto it = mapping.begin(); it != mapping.end(); ++it)
                if (it.value() == QLatin1String(target.key)) codes << it.key();
            codes.sort();
            printRow(
                {QString::fromLatin1(target.key), QString::fromUtf8(target.caption), codes.join(QLatin1Char(','))});
        }
        return kDone;
    }
    if (list == QLatin1String("unmapped")) {
        for (const BlueReturnAccount& account : service.unmappedAccounts())
            printRow({account.code, account.name, account.previous.toPlainString(), account.closing.toPlainString()});
        return kDone;
    }
    const BlueReturnForm form = service.compute();
    for (const BlueReturnLine& line : form.lines) {
        QStringList fields{QString::number(line.page), QString::number(line.number), line.caption, plain(line.amount)};
        if (line.second) fields << plain(line.second);
        printRow(fields);
    }
    return kDone;
}

const CommandGroup blueReturnGroup{
    "kessansho",
    "  kessansho CODE [--etax yes|no] [--ebooks yes|no]\n"
    "                                       青色申告決算書 (一般用) from the balances of calc: every line\n"
    "                                       as page, number, caption, amount (page 2's months and page\n"
    "                                       4 with a second amount: 仕入, 期末); --etax and --ebooks store\n"
    "                                       the two answers the deduction follows\n"
    "  kessansho CODE --list mapping|unmapped | --map LINE=CODE,…\n"
    "                                       the lines with their accounts; the accounts with figures\n"
    "                                       that map to no line; the accounts of one line replaced\n"
    "  print kessansho CODE --pdf FILE     its four pages (the unmapped accounts on stderr first)\n",
    runBlueReturn};

}  // namespace

// The print of the blue-return statement for mdrE5cli print; -1 for another report.
int runBlueReturnPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf) {
    if (report != QLatin1String("kessansho")) return -1;
    auto workspace = openUnit(programDir, unitCode(args));
    BlueReturnService service(*workspace);
    for (const BlueReturnAccount& account : service.unmappedAccounts())
        message(QStringLiteral("%1 %2: %3")
                    .arg(account.code, blueReturnAccountName(account.name), QString::fromUtf8(kBlueReturnUnmappedNote)));
    return finishPrint(print::BlueReturnPrinter(*workspace).print(service.compute()), pdf);
}

}  // namespace mdr::cli

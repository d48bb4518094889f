// journal history / verify-history / search: the correction and deletion history of the
// journal and the search by date, amount and counterparty, without the screens.

#include "cli/Commands.h"

#include "journal/JournalBrowser.h"
#include "journal/JournalHistory.h"
#include "journal/JournalSearch.h"

#include <limits>

namespace mdr::cli {

namespace {

int journalHistory(const QString& programDir, const Args& args) {
    auto workspace = openUnit(programDir, unitCode(args));
    HistoryFilter filter;
    filter.from = periodDateOption(args, "from", QDate());
    filter.to = periodDateOption(args, "to", QDate());
    if (args.has(QStringLiteral("voucher")))
        filter.voucher =
            parseInt(args.option(QStringLiteral("voucher")), 1, std::numeric_limits<int>::max(), "--voucher");
    if (args.has(QStringLiteral("operation"))) filter.operation = args.option(QStringLiteral("operation"));
    for (const HistoryRecord& record : JournalHistoryService(*workspace).records(filter))
        printRow({QString::number(record.id), record.at, record.operation,
                  record.voucher ? QString::number(*record.voucher) : QString(), record.kind,
                  record.late ? QStringLiteral("late") : QString(),
                  describeHistoryImages(record.before).join(QStringLiteral(" / ")),
                  describeHistoryImages(record.after).join(QStringLiteral(" / "))});
    return kDone;
}

int journalVerifyHistory(const QString& programDir, const Args& args) {
    auto workspace = openUnit(programDir, unitCode(args));
    const HistoryVerification check = JournalHistoryService(*workspace).verify();
    if (!check.whole()) {
        message(QString::fromUtf8(kHistoryBroken).arg(*check.firstBroken));
        return kRefused;
    }
    printLine(QString::fromUtf8(kHistoryWhole).arg(check.records));
    return kDone;
}

std::optional<Money> amountOption(const Args& args, const char* name) {
    const QString key = QString::fromLatin1(name);
    if (!args.has(key)) return std::nullopt;
    std::optional<Money> amount = Money::parse(args.option(key));
    if (!amount) throw UsageError(std::string("--") + name + " must be an amount");
    return amount;
}

QString amountText(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }

int journalSearch(const QString& programDir, const Args& args) {
    auto workspace = openUnit(programDir, unitCode(args));
    JournalSearchCriteria criteria;
    criteria.from = periodDateOption(args, "from", QDate(1, 1, 1));
    criteria.to = periodDateOption(args, "to", QDate(9999, 12, 31));
    criteria.amountFrom = amountOption(args, "min");
    criteria.amountTo = amountOption(args, "max");
    // An upper bound alone: every amount up to it.
    if (criteria.amountTo && !criteria.amountFrom) criteria.amountFrom = Money::fromYen(-kMaxAmountYen);
    criteria.counterparty = args.option(QStringLiteral("text"));
    for (const JournalLine& line : JournalBrowser(*workspace).search(criteria))
        printRow({QString::number(line.SNo), QString::number(line.Sub_No), line.hizuke.toString(Qt::ISODate),
                  line.Lcode, amountText(line.Lkingaku), line.Rcode, amountText(line.Rkingaku), line.tekiyou1,
                  line.tekiyou2});
    return kDone;
}

}  // namespace

// The journal verbs of this file; -1 when `verb` is none of them.
int runJournalHistory(const QString& programDir, const QString& verb, const Args& args) {
    if (verb == QLatin1String("history")) return journalHistory(programDir, args);
    if (verb == QLatin1String("verify-history")) return journalVerifyHistory(programDir, args);
    if (verb == QLatin1String("search")) return journalSearch(programDir, args);
    return -1;
}

}  // namespace mdr::cli

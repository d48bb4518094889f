#include "reports/Ledger.h"

#include "common/TextRoutines.h"
#include "engine/PostVouchers.h"
#include "tax/IncludedTax.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mdr {

namespace {

constexpr qsizetype kDescriptionLength = 40;
constexpr int kFirstUnsplitCategory = 20;

enum Column {
    cSNo,
    cSubNo,
    cDate,
    cLcode,
    cRcode,
    cLHcode,
    cRHcode,
    cLkingaku,
    cRkingaku,
    cTekiyou1,
    cTekiyou2,
    cLflgS,
    cRflgS,
    cFlgU,
    cFlgX
};

constexpr char kLinesOfPeriod[] =
    "SELECT SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, tekiyou2, LflgS, "
    "RflgS, FlgU, FlgX FROM denpyou1 WHERE hizuke >= ?1 AND hizuke <= ?2";
constexpr char kOfAccount[] = " AND (Lcode = ?3 OR Rcode = ?3)";
constexpr char kLineOrder[] = " ORDER BY hizuke, SNo, Sub_No";

struct StatementDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using RawStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

RawStatement prepareRaw(const Database& unit, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(unit.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DbError(unit.path(), QString::fromUtf8(sql), unit.lastErrorMessage());
    }
    return RawStatement(stmt);
}

void bindText(const Database& unit, sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw DbError(unit.path(), QStringLiteral("bind"), unit.lastErrorMessage());
}

std::string_view textOf(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

QString qtext(sqlite3_stmt* stmt, int column) {
    const std::string_view text = textOf(stmt, column);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<Money> moneyOf(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            return Money::fromYen(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return Money::fromVariant(QVariant(sqlite3_column_double(stmt, column)));
        default:
            return Money::parse(qtext(stmt, column));
    }
}

std::optional<int> intOf(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int(stmt, column);
}

// A date column as the journal store writes it ('YYYY-MM-DD'), older forms with slashes too.
QDate dateOf(sqlite3_stmt* stmt, int column) {
    QString text = qtext(stmt, column).trimmed().left(10);
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDate::fromString(text, Qt::ISODate);
}

struct ChartEntry {
    QString name;       // as stored
    QString shortName;  // without blanks
    std::optional<int> FlgA;
    int side = 0;
    Money before;
};

struct Chart {
    std::unordered_map<std::string, ChartEntry> accounts;
    std::unordered_map<std::string, QString> subNames;  // code + '\x1f' + sub code
    std::unordered_map<int, QString> notationLabels;

    const ChartEntry* account(std::string_view code) const {
        auto found = accounts.find(std::string(code));
        return found == accounts.end() ? nullptr : &found->second;
    }
    QString subName(std::string_view code, std::string_view sub) const {
        if (sub.empty()) return {};
        std::string key(code);
        key += '\x1f';
        key += sub;
        auto found = subNames.find(key);
        return found == subNames.end() ? QString() : found->second;
    }
};

std::string utf8Of(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

Chart loadChart(const Database& unit) {
    Chart chart;
    Statement accounts =
        unit.prepare(QStringLiteral("SELECT code, \"科目名\", FlgA, FlgC, \"前残高\" FROM kamoku ORDER BY code"));
    while (accounts.step()) {
        ChartEntry entry;
        entry.name = accounts.text(1);
        entry.shortName = removeSpaces(entry.name);
        if (!accounts.isNull(2)) entry.FlgA = accounts.integer(2);
        entry.side = accounts.isNull(3) ? 0 : accounts.integer(3);
        entry.before = Money::fromVariant(accounts.value(4)).value_or(Money());
        chart.accounts.emplace(utf8Of(accounts.text(0)), std::move(entry));
    }
    Statement subs = unit.prepare(QStringLiteral("SELECT kamoku_CD, hojo_CD, \"補助科目名\" FROM hojokamoku"));
    while (subs.step()) chart.subNames.emplace(utf8Of(subs.text(0)) + '\x1f' + utf8Of(subs.text(1)), subs.text(2));
    Statement labels = unit.prepare(QStringLiteral("SELECT SkisaiID, Skisaimei FROM syohizeiset"));
    while (labels.step())
        if (!labels.isNull(0)) chart.notationLabels.emplace(labels.integer(0), labels.text(1));
    return chart;
}

// A listing in the making.
struct Listing {
    LedgerGroup group;
    Money running, monthDebit, monthCredit;
    int lastMonth = -1;
    QDate lastDate;

    void open(const QString& label, Money opening) {
        group.opening = opening;
        running = opening;
        LedgerRow row;
        row.kind = LedgerRowKind::Opening;
        row.description1 = label;
        row.balance = opening;
        group.rows.push_back(std::move(row));
    }

    void closeMonth(int month, int sequence) {
        LedgerRow row;
        row.kind = LedgerRowKind::MonthTotal;
        row.sequence = sequence;
        row.description1 = QString::fromUtf8(kLedgerMonthTotal).arg(month, 2, 10, QLatin1Char('0'));
        row.debit = monthDebit;
        row.credit = monthCredit;
        row.balance = running;
        group.rows.push_back(std::move(row));
        monthDebit = monthCredit = Money();
    }

    void add(LedgerRow&& row) {
        const int month = row.lineDate.month();
        if (lastMonth >= 0 && month != lastMonth) closeMonth(lastMonth, row.sequence);
        lastMonth = month;
        if (row.lineDate != lastDate) row.date = row.lineDate;
        lastDate = row.lineDate;
        const Money debit = row.debit.value_or(Money());
        const Money credit = row.credit.value_or(Money());
        running += group.side == 1 ? credit - debit : debit - credit;
        row.balance = running;
        monthDebit += debit;
        monthCredit += credit;
        group.debitTotal += debit;
        group.creditTotal += credit;
        ++group.lineCount;
        group.rows.push_back(std::move(row));
    }

    void finish(int sequence) {
        closeMonth(lastMonth < 0 ? 0 : lastMonth, sequence);
        LedgerRow total;
        total.kind = LedgerRowKind::Total;
        total.sequence = sequence;
        total.description1 = QString::fromUtf8(kLedgerTotal);
        total.debit = group.debitTotal;
        total.credit = group.creditTotal;
        total.balance = running;
        group.closing = running;
        group.rows.push_back(std::move(total));
    }
};

QString carriedLabel(const QString& name) {
    return withoutSplitSurrogate(QStringLiteral("【") + removeSpaces(name) + QStringLiteral("】") +
                                 QString::fromUtf8(kLedgerCarriedSuffix));
}

// The listings a request asks for, in code (or key) order; the chart gives names and balances.
std::vector<Listing> selectListings(const Database& unit, const Chart& chart, const LedgerRequest& request) {
    std::vector<Listing> listings;
    if (request.kind == LedgerKind::Account) {
        std::vector<QString> codes;
        if (request.scope == LedgerScope::One) {
            codes.push_back(request.accountCode);
        } else {
            QString sql = QStringLiteral("SELECT code FROM kamoku WHERE FlgA = 0");
            if (request.scope == LedgerScope::Range) sql += QStringLiteral(" AND code >= :first AND code <= :last");
            Statement rows = unit.prepare(sql + QStringLiteral(" ORDER BY code"));
            if (request.scope == LedgerScope::Range) rows.bind(":first", request.first).bind(":last", request.last);
            while (rows.step()) codes.push_back(rows.text(0));
        }
        for (const QString& code : codes) {
            Listing listing;
            LedgerGroup& group = listing.group;
            group.key = group.accountCode = code;
            const ChartEntry* entry = chart.account(utf8Of(code));
            if (entry) {
                group.accountName = entry->name;
                group.side = entry->side;
            }
            const QString label =
                request.scope == LedgerScope::All ? carriedLabel(group.accountName) : QString::fromUtf8(kLedgerOpening);
            listing.open(label, entry ? entry->before : Money());
            listings.push_back(std::move(listing));
        }
        return listings;
    }

    QString sql =
        QStringLiteral("SELECT h.kamoku_CD, h.hojo_CD, h.\"補助科目名\", h.\"前残高\" FROM hojokamoku h WHERE ");
    if (request.scope == LedgerScope::One)
        sql += QStringLiteral("h.kamoku_CD = :code AND h.hojo_CD = :sub");
    else
        sql += QStringLiteral("h.kamoku_CD || h.hojo_CD >= :first AND h.kamoku_CD || h.hojo_CD <= :last");
    Statement rows = unit.prepare(sql + QStringLiteral(" ORDER BY h.kamoku_CD || h.hojo_CD"));
    if (request.scope == LedgerScope::One)
        rows.bind(":code", request.accountCode).bind(":sub", request.subCode);
    else
        rows.bind(":first", request.first).bind(":last", request.last);
    while (rows.step()) {
        Listing listing;
        LedgerGroup& group = listing.group;
        group.accountCode = rows.text(0);
        group.subCode = rows.text(1);
        group.subName = rows.text(2);
        group.key = group.accountCode + group.subCode;
        if (const ChartEntry* entry = chart.account(utf8Of(group.accountCode))) {
            group.accountName = entry->name;
            group.side = entry->side;
        }
        listing.open(QString::fromUtf8(kLedgerOpening), Money::fromVariant(rows.value(3)).value_or(Money()));
        listings.push_back(std::move(listing));
    }
    return listings;
}

}  // namespace

QString withoutSplitSurrogate(const QString& text) {
    if (text.size() >= kDescriptionLength && text.at(kDescriptionLength - 1).isHighSurrogate())
        return text.left(kDescriptionLength - 1);
    return text;
}

std::vector<const LedgerRow*> Ledger::allRows() const {
    std::vector<const LedgerRow*> rows;
    for (const LedgerGroup& group : groups)
        for (const LedgerRow& row : group.rows) rows.push_back(&row);
    return rows;
}

int Ledger::lineCount() const {
    int count = 0;
    for (const LedgerGroup& group : groups) count += group.lineCount;
    return count;
}

Ledger buildLedger(const Database& unit, const LedgerRules& rules, const LedgerRequest& request) {
    Transaction reading(unit);
    const Chart chart = loadChart(unit);
    std::vector<Listing> listings = selectListings(unit, chart, request);

    // The listing of each account code (account ledgers) or each code + sub-account code.
    const bool subLedger = request.kind == LedgerKind::SubAccount;
    std::unordered_map<std::string, int> index;
    for (int i = 0; i < static_cast<int>(listings.size()); ++i) {
        std::string key = utf8Of(listings[i].group.accountCode);
        if (subLedger) key += '\x1f' + utf8Of(listings[i].group.subCode);
        index.emplace(std::move(key), i);
    }
    auto listingOf = [&](std::string_view code, std::string_view sub, bool subNull) -> int {
        if (index.empty()) return -1;
        std::string key(code);
        if (subLedger) {
            if (subNull) return -1;
            key += '\x1f';
            key += sub;
        }
        auto found = index.find(key);
        return found == index.end() ? -1 : found->second;
    };

    QByteArray sql(kLinesOfPeriod);
    const bool oneAccount = request.scope == LedgerScope::One;
    if (oneAccount) sql += kOfAccount;
    sql += kLineOrder;
    RawStatement statement = prepareRaw(unit, sql);
    sqlite3_stmt* stmt = statement.get();
    bindText(unit, stmt, 1, rules.from.toString(Qt::ISODate));
    bindText(unit, stmt, 2, rules.to.toString(Qt::ISODate));
    if (oneAccount) bindText(unit, stmt, 3, request.accountCode);

    const bool split = rules.taxBasis == 1;
    auto netOf = [&](const std::optional<Money>& amount, const std::optional<int>& category) -> std::optional<Money> {
        if (!split || !amount || category.value_or(0) >= kFirstUnsplitCategory) return amount;
        return splitIncludedTax(*amount, category, rules.roundingMode).exclusive;
    };

    int fetched = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++fetched;
        if (rules.adjustmentMode != kAdjustmentInclude) {
            const bool adjustment = sqlite3_column_int(stmt, cFlgU) == 1;
            if (rules.adjustmentMode == kAdjustmentExclude && adjustment) continue;
            if (rules.adjustmentMode == kAdjustmentOnly && !adjustment) continue;
        }
        const std::string_view lcode = textOf(stmt, cLcode);
        const std::string_view rcode = textOf(stmt, cRcode);
        const std::string_view lhcode = textOf(stmt, cLHcode);
        const std::string_view rhcode = textOf(stmt, cRHcode);
        const int debitListing = listingOf(lcode, lhcode, sqlite3_column_type(stmt, cLHcode) == SQLITE_NULL);
        const int creditListing = listingOf(rcode, rhcode, sqlite3_column_type(stmt, cRHcode) == SQLITE_NULL);
        if (debitListing < 0 && creditListing < 0) continue;

        const QDate date = dateOf(stmt, cDate);
        if (!date.isValid()) continue;
        const std::optional<Money> debitAmount = moneyOf(stmt, cLkingaku);
        const std::optional<Money> creditAmount = moneyOf(stmt, cRkingaku);
        const std::optional<int> debitCategory = intOf(stmt, cLflgS);
        const std::optional<int> creditCategory = intOf(stmt, cRflgS);
        const bool compound = debitAmount != creditAmount;
        QString description1 = qtext(stmt, cTekiyou1);
        QString description2 = qtext(stmt, cTekiyou2);
        if (!subLedger) {
            description1 = withoutSplitSurrogate(description1);
            description2 = withoutSplitSurrogate(description2);
        }
        const ChartEntry* debitAccount = chart.account(lcode);
        const ChartEntry* creditAccount = chart.account(rcode);
        const QString debitSub = chart.subName(lcode, lhcode);
        const QString creditSub = chart.subName(rcode, rhcode);

        LedgerRow row;
        row.kind = LedgerRowKind::Line;
        row.sequence = fetched;
        row.voucherNo = sqlite3_column_int(stmt, cSNo);
        row.lineNo = sqlite3_column_int(stmt, cSubNo);
        row.lineDate = date;
        row.taxCategory = debitCategory ? debitCategory : creditCategory;
        row.description1 = description1;
        row.description2 = description2;
        if (!subLedger) {
            row.notation = intOf(stmt, cFlgX);
            if (row.notation) {
                auto label = chart.notationLabels.find(*row.notation);
                if (label != chart.notationLabels.end()) row.notationLabel = label->second;
            }
        }

        auto fill = [&](bool debitSide) {
            LedgerRow entry = row;
            const std::string_view counterCode = debitSide ? rcode : lcode;
            const ChartEntry* counter = debitSide ? creditAccount : debitAccount;
            if (debitSide) {
                entry.debit = netOf(debitAmount, debitCategory);
                entry.ownSubAccount = debitSub;
                entry.counterSubAccount = creditSub;
            } else {
                entry.credit = netOf(creditAmount, creditCategory);
                entry.ownSubAccount = creditSub;
                entry.counterSubAccount = debitSub;
            }
            if (compound) {
                entry.counterAccount = QString::fromUtf8(kLedgerCompound);
            } else {
                entry.counterAccount = counter ? counter->shortName : QString();
                entry.counterCode = QString::fromUtf8(counterCode.data(), static_cast<qsizetype>(counterCode.size()));
                const std::string_view counterSub = debitSide ? rhcode : lhcode;
                entry.counterSubCode = QString::fromUtf8(counterSub.data(), static_cast<qsizetype>(counterSub.size()));
            }
            return entry;
        };

        if (debitListing >= 0 && debitListing == creditListing) {
            // The account on both sides: one row with both amounts.
            LedgerRow entry = fill(true);
            entry.credit = netOf(creditAmount, creditCategory);
            listings[debitListing].add(std::move(entry));
            continue;
        }
        if (debitListing >= 0) listings[debitListing].add(fill(true));
        if (creditListing >= 0) listings[creditListing].add(fill(false));
    }
    if (rc != SQLITE_DONE) throw DbError(unit.path(), QString::fromUtf8(sql), unit.lastErrorMessage());

    Ledger ledger;
    ledger.groups.reserve(listings.size());
    for (Listing& listing : listings) {
        listing.finish(fetched + 1);
        ledger.groups.push_back(std::move(listing.group));
    }
    reading.commit();
    return ledger;
}

void dropListingsWithoutLines(Ledger& ledger, bool printWithoutLines) {
    std::erase_if(ledger.groups, [&](const LedgerGroup& group) {
        return group.lineCount == 0 && (!printWithoutLines || group.closing.isZero());
    });
}

QStringList ledgerCaptions() {
    return {QStringLiteral("伝票番号"), QStringLiteral("枝番"),    QStringLiteral("日付"),   QStringLiteral("消費税"),
            QStringLiteral("相手科目"), QStringLiteral("摘要１"),  QStringLiteral("摘要２"), QStringLiteral("借　　方"),
            QStringLiteral("貸　　方"), QStringLiteral("残　　高")};
}

QStringList ledgerTexts(const LedgerRow& row, bool plainAmounts) {
    auto number = [](const std::optional<int>& value) { return value ? QString::number(*value) : QString(); };
    auto amount = [plainAmounts](const std::optional<Money>& value) {
        if (!value) return QString();
        return plainAmounts ? value->toPlainString() : value->format(true);
    };
    return {number(row.voucherNo),
            number(row.lineNo),
            row.date.isValid() ? row.date.toString(QStringLiteral("yyyy/MM/dd")) : QString(),
            number(row.taxCategory),
            row.counterAccount,
            row.description1,
            row.description2,
            amount(row.debit),
            amount(row.credit),
            amount(std::optional<Money>(row.balance))};
}

}  // namespace mdr

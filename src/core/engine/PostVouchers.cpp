#include "engine/PostVouchers.h"

#include "engine/ColumnValues.h"
#include "engine/DescriptionKey.h"
#include "tax/IncludedTax.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace mdr::engine {

namespace {

// Columns of the journal read.
enum JournalColumn { cDate, cLcode, cRcode, cLHcode, cRHcode, cLkingaku, cRkingaku, cTekiyou, cLflgS, cRflgS, cFlgU };
constexpr char kJournalQuery[] =
    "SELECT hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, LflgS, RflgS, FlgU "
    "FROM denpyou1";
constexpr char kJournalCount[] = "SELECT count(*) FROM denpyou1";
constexpr qint64 kProgressStep = 1 << 15;

// Tax categories from 20 up are not split.
constexpr int kFirstUnsplitCategory = 20;

// A date as the number YYYYMMDD, so that dates compare as integers; 0 for an invalid date.
int dateNumber(QDate date) { return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
int digits(const char* text, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// A DATE column as YYYYMMDD. Text written by this program ('YYYY-MM-DD') is read directly;
// older forms (slashes, a time part) as the journal store reads them. 0 when the column holds
// no date: such a line counts nowhere, like a line before the fiscal start.
int readDate(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) return 0;
    const int bytes = sqlite3_value_bytes(value);
    if (bytes >= 10 && text[4] == '-' && text[7] == '-' && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
        isDigit(text[3]) && isDigit(text[5]) && isDigit(text[6]) && isDigit(text[8]) && isDigit(text[9]))
        return digits(text, 4) * 10000 + digits(text + 5, 2) * 100 + digits(text + 8, 2);
    QString raw = QString::fromUtf8(text, bytes).trimmed().left(10).replace(QLatin1Char('/'), QLatin1Char('-'));
    return dateNumber(QDate::fromString(raw, Qt::ISODate));
}

// Text of a column; a null data pointer for NULL.
std::string_view readText(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_value_bytes(value))};
}

// Holds the connection's mutex for the pass. Column values are then read through
// sqlite3_column_value and the value accessors, which are safe while the mutex is held and
// save a lock and unlock on every column read.
class ConnectionLock {
public:
    explicit ConnectionLock(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~ConnectionLock() { sqlite3_mutex_leave(mutex_); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mutex_;  // null when the library runs without mutexes; enter and leave accept it
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using RawStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

RawStatement prepareRaw(const Database& unit, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(unit.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DbError(unit.path(), QString::fromUtf8(sql), unit.lastErrorMessage());
    }
    return RawStatement(stmt);
}

}  // namespace

VoucherPosting::VoucherPosting(const std::vector<ChartRow>& chart, PostingRules rules)
    : codeTotals(kSlots),
      rules_(std::move(rules)),
      accounts_(chart.size()),
      fourDigitRow_(kSlots, -1),
      chartRows_(chart.size()) {
    for (int i = 0; i < static_cast<int>(chart.size()); ++i) {
        const ChartRow& row = chart[i];
        accounts_[i].slot = row.slot;
        accounts_[i].creditSide = row.FlgC == 1;
        // One accumulator per code: a later row of the same integer code sets it again.
        codeTotals[row.slot].before = row.value(kBefore);
        codes_.push_back(row.code);
        sides_.push_back(row.FlgC == kNullFlag ? 0 : row.FlgC);
        const QByteArray code = row.code.toUtf8();
        if (code.size() == 4 && QByteArray::number(row.slot) == code)
            fourDigitRow_[row.slot] = i;
        else
            otherCodes_.emplace(std::string(code.constData(), code.size()), i);
    }
}

void VoucherPosting::addSubAccount(qint64 rowId, const QString& kamokuCode, const QString& hojoCode, Money opening) {
    SubAccountTotals row;
    row.rowId = rowId;
    const QByteArray code = kamokuCode.toUtf8();
    row.parent = rowOfCode(code.constData(), static_cast<int>(code.size()));
    const QByteArray hojo = hojoCode.toUtf8();
    row.hojoCode.assign(hojo.constData(), hojo.size());
    row.before = opening;
    if (row.parent >= 0) accounts_[row.parent].subAccounts.push_back(static_cast<int>(subAccounts.size()));
    subAccounts.push_back(std::move(row));
}

std::int32_t DescriptionTable::indexOf(std::uint64_t key) {
    const size_t mask = buckets_.size() - 1;
    for (size_t bucket = bucketOf(key);; bucket = (bucket + 1) & mask) {
        const std::int32_t index = buckets_[bucket];
        if (index < 0) {
            const auto added = static_cast<std::int32_t>(entries_.size());
            buckets_[bucket] = added;
            entries_.emplace_back(key, DescriptionTotals{});
            if (entries_.size() * 2 > buckets_.size()) rehash(buckets_.size() * 2);
            return added;
        }
        if (entries_[index].first == key) return index;
    }
}

void DescriptionTable::clear() {
    entries_.clear();
    buckets_.assign(1024, -1);
    shift_ = 64 - 10;
}

void DescriptionTable::rehash(size_t buckets) {
    buckets_.assign(buckets, -1);
    shift_ = 64 - std::countr_zero(buckets);
    const size_t mask = buckets - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        size_t bucket = bucketOf(entries_[i].first);
        while (buckets_[bucket] >= 0) bucket = (bucket + 1) & mask;
        buckets_[bucket] = static_cast<std::int32_t>(i);
    }
}

std::uint32_t VoucherPosting::descriptionIndex(std::string_view key) {
    const size_t hash = std::hash<std::string_view>{}(key);
    size_t mask = keyBuckets_.size() - 1;
    size_t bucket = hash & mask;
    for (;; bucket = (bucket + 1) & mask) {
        const auto& [bucketHash, slot] = keyBuckets_[bucket];
        if (slot == 0) break;
        if (bucketHash == hash && descriptionKeys_[slot - 1] == key) return slot - 1;
    }
    const auto index = static_cast<std::uint32_t>(descriptionKeys_.size());
    descriptionKeys_.emplace_back(key);
    keyBuckets_[bucket] = {hash, index + 1};
    if (descriptionKeys_.size() * 2 > keyBuckets_.size()) {
        std::vector<std::pair<size_t, std::uint32_t>> old(keyBuckets_.size() * 2);
        old.swap(keyBuckets_);
        mask = keyBuckets_.size() - 1;
        for (const auto& entry : old) {
            if (entry.second == 0) continue;
            size_t b = entry.first & mask;
            while (keyBuckets_[b].second != 0) b = (b + 1) & mask;
            keyBuckets_[b] = entry;
        }
    }
    return index;
}

DescriptionTotals& VoucherPosting::descriptionTotals(int row, std::uint32_t key) {
    const std::uint64_t tableKey = static_cast<std::uint64_t>(row) << 32 | key;
    if (key >= kDenseKeys) return descriptions_[tableKey];
    if (key >= keyRows_.size()) keyRows_.resize(key + 1);
    std::vector<std::int32_t>& rows = keyRows_[key];
    if (rows.empty()) rows.assign(chartRows_, -1);
    std::int32_t& index = rows[row];
    if (index < 0) index = descriptions_.indexOf(tableKey);
    return descriptions_.at(index);
}

int VoucherPosting::rowOfCode(const char* text, int bytes) const {
    if (!text || bytes == 0) return -1;
    if (bytes == 4 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) && isDigit(text[3])) {
        const int n = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
        if (fourDigitRow_[n] >= 0) return fourDigitRow_[n];
    }
    if (otherCodes_.empty()) return -1;
    auto found = otherCodes_.find(std::string_view(text, static_cast<size_t>(bytes)));
    return found == otherCodes_.end() ? -1 : found->second;
}

void VoucherPosting::run(const Database& unit, const CalcProgress& progress) {
    qint64 total = 0;
    if (progress) {
        RawStatement count = prepareRaw(unit, kJournalCount);
        if (sqlite3_step(count.get()) == SQLITE_ROW) total = sqlite3_column_int64(count.get(), 0);
    }

    const bool hasLowerLimit = rules_.fiscalStart.isValid();
    const int kdate = dateNumber(rules_.fiscalStart);
    const int sdate = dateNumber(rules_.periodStart);
    const int edate = dateNumber(rules_.periodEnd);
    const bool split = rules_.taxBasis == 1;

    RawStatement journal = prepareRaw(unit, kJournalQuery);
    sqlite3_stmt* stmt = journal.get();
    ConnectionLock lock(unit.handle());
    auto column = [stmt](int index) { return sqlite3_column_value(stmt, index); };
    qint64 done = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (++done % kProgressStep == 0 && progress) progress(done, std::max(total, done));

        // The adjustment class: counted by date, skipped, or always before the period.
        bool alwaysBefore = false;
        if (rules_.adjustmentMode != kAdjustmentInclude) {
            const bool adjustment = sqlite3_value_int(column(cFlgU)) == 1;
            if (rules_.adjustmentMode == kAdjustmentExclude && adjustment) continue;
            if (rules_.adjustmentMode == kAdjustmentOnly && !adjustment) alwaysBefore = true;
        }
        const int date = readDate(column(cDate));
        if (date == 0) continue;
        if (hasLowerLimit && date < kdate) continue;
        if (date > edate) continue;
        const bool before = alwaysBefore || date < sdate;

        const std::string_view lcode = readText(column(cLcode));
        const std::string_view rcode = readText(column(cRcode));
        const int debitRow = rowOfCode(lcode.data(), static_cast<int>(lcode.size()));
        const int creditRow = rowOfCode(rcode.data(), static_cast<int>(rcode.size()));
        if (debitRow < 0 && creditRow < 0) continue;

        const std::uint32_t key = descriptionIndex(descriptionKeyUtf8(readText(column(cTekiyou))));

        for (int side = 0; side < 2; ++side) {
            const bool creditEntry = side == 1;
            const int row = creditEntry ? creditRow : debitRow;
            if (row < 0) continue;
            const Account& account = accounts_[row];
            const Money amount = readMoney(column(creditEntry ? cRkingaku : cLkingaku));
            // Before the period an entry on the account's own side adds, the other subtracts.
            const bool sameSide = creditEntry == account.creditSide;

            // Description summary, gross amounts.
            DescriptionTotals& summary = descriptionTotals(row, key);
            ++summary.count;
            if (before)
                summary.kin0 += sameSide ? amount : -amount;
            else if (creditEntry)
                summary.kinR += amount;
            else
                summary.kinL += amount;

            // The amount without its included tax, and the tax.
            Money net = amount;
            Money tax;
            if (split) {
                const std::optional<int> category = readCategory(column(creditEntry ? cRflgS : cLflgS));
                if (category.value_or(0) < kFirstUnsplitCategory) {
                    const IncludedTax parts = splitIncludedTax(amount, category, rules_.roundingMode);
                    net = parts.exclusive;
                    tax = parts.tax;
                }
            }
            SlotTotals& totals = codeTotals[account.slot];
            SlotTotals& taxAccount = account.creditSide ? outputTax : inputTax;
            if (before) {
                totals.before += sameSide ? net : -net;
                taxAccount.before += sameSide ? tax : -tax;
            } else if (creditEntry) {
                totals.credit += net;
                taxAccount.credit += tax;
            } else {
                totals.debit += net;
                taxAccount.debit += tax;
            }

            if (!account.subAccounts.empty()) {
                sqlite3_value* hojoValue = column(creditEntry ? cRHcode : cLHcode);
                if (sqlite3_value_type(hojoValue) == SQLITE_NULL) continue;
                const std::string_view hojo = readText(hojoValue);
                for (int index : account.subAccounts) {
                    SubAccountTotals& sub = subAccounts[index];
                    if (sub.hojoCode != hojo) continue;
                    if (before)
                        sub.before += sameSide ? net : -net;
                    else if (creditEntry)
                        sub.credit += net;
                    else
                        sub.debit += net;
                    break;
                }
            }
        }
        if (descriptions_.size() >= kDescriptionEntryLimit) spillDescriptions(unit);
    }
    if (rc != SQLITE_DONE) throw DbError(unit.path(), QString::fromUtf8(kJournalQuery), unit.lastErrorMessage());
    if (progress) progress(done, std::max(total, done));
}

namespace {

constexpr char kPartTable[] = "temp.mdr_wtbl7_part";
constexpr char kRowTable[] = "temp.mdr_wtbl7_rows";

// A sum in units of 1/10000 yen as a MONEY value: INTEGER yen when whole, REAL otherwise.
QString moneyOfUnits(const QString& units) {
    return QStringLiteral("(CASE WHEN (%1) % 10000 = 0 THEN (%1) / 10000 ELSE (%1) / 10000.0 END)").arg(units);
}

}  // namespace

void VoucherPosting::clearDescriptions() {
    descriptions_.clear();
    descriptionKeys_.clear();
    std::fill(keyBuckets_.begin(), keyBuckets_.end(), std::pair<size_t, std::uint32_t>{});
    keyRows_.clear();
}

void VoucherPosting::spillDescriptions(const Database& unit) {
    if (!spilled_) {
        unit.execScript(QStringLiteral("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (row INTEGER, key TEXT, kin0 INTEGER, "
                                       "kinL INTEGER, kinR INTEGER, Cnt INTEGER);")
                            .arg(QLatin1String(kPartTable)));
        spilled_ = true;
    }
    // Many rows at a time: bound through the C API, the key as the UTF-8 it already is.
    const QByteArray sql =
        QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?)").arg(QLatin1String(kPartTable)).toUtf8();
    RawStatement insert = prepareRaw(unit, sql.constData());
    sqlite3_stmt* stmt = insert.get();
    for (const auto& [rowAndKey, totals] : descriptions_.entries()) {
        const std::string& key = descriptionKeys_[rowAndKey & 0xFFFFFFFFu];
        sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(rowAndKey >> 32));
        sqlite3_bind_text(stmt, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, totals.kin0.units());
        sqlite3_bind_int64(stmt, 4, totals.kinL.units());
        sqlite3_bind_int64(stmt, 5, totals.kinR.units());
        sqlite3_bind_int64(stmt, 6, totals.count);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw DbError(unit.path(), QString::fromUtf8(sql), unit.lastErrorMessage());
        sqlite3_reset(stmt);
    }
    clearDescriptions();
}

void VoucherPosting::writeDescriptions(const Database& unit) {
    if (spilled_) {
        spillDescriptions(unit);
        unit.execScript(QStringLiteral("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (row INTEGER PRIMARY KEY, code TEXT, "
                                       "side INTEGER);")
                            .arg(QLatin1String(kRowTable)));
        Statement row =
            unit.prepare(QStringLiteral("INSERT INTO %1 VALUES (:row, :code, :side)").arg(QLatin1String(kRowTable)));
        for (size_t i = 0; i < codes_.size(); ++i)
            row.bind(":row", static_cast<qint64>(i)).bind(":code", codes_[i]).bind(":side", sides_[i]).run();
        // kin1: the balance at the period end on the account's side; kin2: its change.
        const QString kin1 = QStringLiteral("CASE r.side WHEN 0 THEN k0 + kl - kr WHEN 1 THEN k0 + kr - kl ELSE 0 END");
        unit.exec(QStringLiteral("INSERT INTO WTBL7 (code, FlgC, tekiyoumei, kin0, kinL, kinR, kin1, kin2, Cnt) "
                                 "SELECT r.code, r.side, p.key, %3, %4, %5, %6, %7, p.n "
                                 "FROM (SELECT row, key, sum(kin0) AS k0, sum(kinL) AS kl, sum(kinR) AS kr, "
                                 "sum(Cnt) AS n FROM %1 GROUP BY row, key) AS p JOIN %2 AS r ON r.row = p.row")
                      .arg(QLatin1String(kPartTable), QLatin1String(kRowTable), moneyOfUnits(QStringLiteral("k0")),
                           moneyOfUnits(QStringLiteral("kl")), moneyOfUnits(QStringLiteral("kr")), moneyOfUnits(kin1),
                           moneyOfUnits(QStringLiteral("%1 - k0").arg(kin1))));
        unit.execScript(
            QStringLiteral("DROP TABLE %1; DROP TABLE %2;").arg(QLatin1String(kPartTable), QLatin1String(kRowTable)));
        return;
    }

    Statement insert =
        unit.prepare(QStringLiteral("INSERT INTO WTBL7 (code, FlgC, tekiyoumei, kin0, kinL, kinR, kin1, kin2, Cnt) "
                                    "VALUES (:code, :side, :key, :k0, :kl, :kr, :k1, :k2, :n)"));
    for (const auto& [rowAndKey, totals] : descriptions_.entries()) {
        const auto row = static_cast<size_t>(rowAndKey >> 32);
        const std::string& key = descriptionKeys_[rowAndKey & 0xFFFFFFFFu];
        const int side = sides_[row];
        Money kin1;
        if (side == 0) kin1 = totals.kin0 + totals.kinL - totals.kinR;
        if (side == 1) kin1 = totals.kin0 + totals.kinR - totals.kinL;
        insert.bind(":code", codes_[row])
            .bind(":side", side)
            .bind(":key", QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))
            .bind(":k0", totals.kin0.toVariant())
            .bind(":kl", totals.kinL.toVariant())
            .bind(":kr", totals.kinR.toVariant())
            .bind(":k1", kin1.toVariant())
            .bind(":k2", (kin1 - totals.kin0).toVariant())
            .bind(":n", totals.count);
        insert.run();
    }
    clearDescriptions();
}

}  // namespace mdr::engine

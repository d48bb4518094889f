/*
 * Posts the journal (denpyou1) in a single pass into per-code balance accumulators, sub-account
 * totals, input and output tax totals and a description summary. The constructor maps each chart
 * row to an accumulator, a normal side and a code lookup; addSubAccount attaches hojokamoku rows,
 * which must happen before run for them to receive amounts. run filters each journal line by
 * adjustment flag and date and adds each side's amount. Description totals are keyed by chart row
 * and key number in a hash table; past a size limit, spillDescriptions writes a sorted run to a
 * temporary file, and writeDescriptions writes the table, or merges all runs, into WTBL7.
 */
#include "engine/PostVouchers.h"

#include "engine/ColumnValues.h"
#include "engine/DescriptionKey.h"
#include "tax/IncludedTax.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <queue>

namespace mdr::engine {

namespace {

// Columns of the journal read.
enum JournalColumn { cDate, cLcode, cRcode, cLHcode, cRHcode, cLkingaku, cRkingaku, cTekiyou, cLflgS, cRflgS, cFlgU };
// No WHERE or ORDER BY: the date, adjustment and code filters run in C++ on each line.
constexpr char kJournalQuery[] =
    "SELECT hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, LflgS, RflgS, FlgU "
    "FROM denpyou1";
// Run only when a progress callback is given, so that the total is known up front.
constexpr char kJournalCount[] = "SELECT count(*) FROM denpyou1";
// Progress is reported every 32768 lines.
constexpr qint64 kProgressStep = 1 << 15;

// Tax categories from 20 up are not split.
constexpr int kFirstUnsplitCategory = 20;

// A date as the number YYYYMMDD, so that dates compare as integers; 0 for an invalid date.
int dateNumber(QDate date) { return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Expects every one of the `count` characters to be a digit; callers check that first.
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
    // Fast path: when the first ten bytes have the shape 'YYYY-MM-DD', only those bytes are read
    // and any time part after them is ignored.
    if (bytes >= 10 && text[4] == '-' && text[7] == '-' && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
        isDigit(text[3]) && isDigit(text[5]) && isDigit(text[6]) && isDigit(text[8]) && isDigit(text[9]))
        return digits(text, 4) * 10000 + digits(text + 5, 2) * 100 + digits(text + 8, 2);
    // Slow path: trims the text, keeps at most 10 characters and turns slashes into hyphens, so
    // 'YYYY/MM/DD' parses as ISO; text that still fails to parse gives 0.
    QString raw = QString::fromUtf8(text, bytes).trimmed().left(10).replace(QLatin1Char('/'), QLatin1Char('-'));
    return dateNumber(QDate::fromString(raw, Qt::ISODate));
}

// Text of a column; a null data pointer for NULL.
std::string_view readText(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // NULL gives a view with a null data pointer, which rowOfCode treats as no code.
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_value_bytes(value))};
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using RawStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

RawStatement prepareRaw(const Database& unit, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // On failure stmt may be left null; sqlite3_finalize on a null statement does nothing.
    if (sqlite3_prepare_v2(unit.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DbError(unit.path(), QString::fromUtf8(sql), unit.lastErrorMessage());
    }
    return RawStatement(stmt);
}

}  // namespace

VoucherPosting::VoucherPosting(const std::vector<ChartRow>& chart, PostingRules rules)
    : rules_(std::move(rules)), accounts_(chart.size()), fourDigitRow_(kSlots, -1) {
    // Maps a slot to its accumulator in codeTotals_; only the first row of each slot appends a new
    // one.
    std::unordered_map<int, int> totalsOfSlot;
    for (int i = 0; i < static_cast<int>(chart.size()); ++i) {
        const ChartRow& row = chart[i];
        const auto [slot, added] = totalsOfSlot.try_emplace(row.slot, static_cast<int>(codeTotals_.size()));
        if (added) codeTotals_.emplace_back();
        accounts_[i].totals = slot->second;
        // Only FlgC 1 counts as the credit side; NULL or any other value posts as a debit-side
        // account.
        accounts_[i].creditSide = row.FlgC == 1;
        // One accumulator per code: a later row of the same integer code sets it again.
        codeTotals_[slot->second].before = row.value(kBefore);
        codes_.push_back(row.code);
        // NULL sides are held as 0, the FlgC value the WTBL7 rows get.
        sides_.push_back(row.FlgC == kNullFlag ? 0 : row.FlgC);
        const QByteArray code = row.code.toUtf8();
        // Only a code that is exactly the decimal digits of its slot goes into the direct table;
        // for example '0999' with slot 999 does not match "999", so it is looked up in
        // otherCodes_.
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
    // parent is -1 when the kamoku code matches no chart row; the sub-account is still stored, but
    // run never posts to it.
    row.parent = rowOfCode(code.constData(), static_cast<int>(code.size()));
    const QByteArray hojo = hojoCode.toUtf8();
    row.hojoCode.assign(hojo.constData(), hojo.size());
    row.before = opening;
    // The index is taken before push_back, so it is the position of the new element.
    if (row.parent >= 0) accounts_[row.parent].subAccounts.push_back(static_cast<int>(subAccounts.size()));
    subAccounts.push_back(std::move(row));
}

// Open addressing with linear probing: an empty bucket (-1) means the key is new, so an entry with
// zero totals is added. The returned index points into entries_, which rehash leaves alone, so it
// stays valid after the table grows.
std::int32_t DescriptionTable::indexOf(std::uint64_t key) {
    const size_t mask = buckets_.size() - 1;
    for (size_t bucket = bucketOf(key);; bucket = (bucket + 1) & mask) {
        const std::int32_t index = buckets_[bucket];
        if (index < 0) {
            const auto added = static_cast<std::int32_t>(entries_.size());
            buckets_[bucket] = added;
            entries_.emplace_back(key, DescriptionTotals{});
            // Keeps the table at most half full; with 1024 buckets, the 513th entry doubles it to
            // 2048.
            if (entries_.size() * 2 > buckets_.size()) rehash(buckets_.size() * 2);
            return added;
        }
        if (entries_[index].first == key) return index;
    }
}

void DescriptionTable::clear() {
    entries_.clear();
    // 1024 buckets, and a shift of 54 = 64 - 10, the same value rehash computes for 2^10 buckets.
    buckets_.assign(1024, -1);
    shift_ = 64 - 10;
}

void DescriptionTable::rehash(size_t buckets) {
    buckets_.assign(buckets, -1);
    // buckets is a power of two, so its trailing zeros are its base-two logarithm.
    shift_ = 64 - std::countr_zero(buckets);
    const size_t mask = buckets - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        size_t bucket = bucketOf(entries_[i].first);
        while (buckets_[bucket] >= 0) bucket = (bucket + 1) & mask;
        buckets_[bucket] = static_cast<std::int32_t>(i);
    }
}

// Numbers description keys in the order they first appear (0, 1, 2, ...). A bucket holds the hash
// and the number plus one, so 0 marks an empty bucket; the mask needs a power-of-two bucket count.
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
    // After the insert, more than half full doubles the bucket array; entries are re-placed by
    // their stored hashes, without hashing any key again.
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
    // keyRows_ caches up to KeyRows::kRows (row, entry) pairs per key, so most lookups skip the
    // hash table; clearDescriptions resets the cache together with the table, since the cached
    // entry indexes are valid only for it.
    if (key >= keyRows_.size()) keyRows_.resize(key + 1);  // keys are numbered from 0 as they come
    KeyRows& known = keyRows_[key];
    for (int i = 0; i < known.used; ++i)
        if (known.row[i] == row) return descriptions_.at(known.entry[i]);
    // The table key is the row in the high 32 bits and the key number in the low 32; row 5 with
    // key 3 gives 0x0000000500000003.
    const std::int32_t entry = descriptions_.indexOf(static_cast<std::uint64_t>(row) << 32 | key);
    if (known.used < KeyRows::kRows) {
        known.row[known.used] = row;
        known.entry[known.used++] = entry;
    }
    return descriptions_.at(entry);
}

// A four-digit code is looked up in the direct table first; a four-digit code without a row there,
// and every other code, is looked up in otherCodes_. NULL, empty and unknown codes give -1.
int VoucherPosting::rowOfCode(const char* text, int bytes) const {
    if (!text || bytes == 0) return -1;
    if (bytes == 4 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) && isDigit(text[3])) {
        const int n = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
        if (fourDigitRow_[n] >= 0) return fourDigitRow_[n];
    }
    // Skips the lookup when every code went into the direct table.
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

    // An invalid fiscalStart gives no lower check. An invalid periodEnd gives edate 0, so every
    // line is skipped; an invalid periodStart gives sdate 0, so no line counts before the period
    // by date.
    const bool hasLowerLimit = rules_.fiscalStart.isValid();
    const int kdate = dateNumber(rules_.fiscalStart);
    const int sdate = dateNumber(rules_.periodStart);
    const int edate = dateNumber(rules_.periodEnd);
    // Only taxBasis 1 splits included tax out of the amounts.
    const bool split = rules_.taxBasis == 1;

    RawStatement journal = prepareRaw(unit, kJournalQuery);
    sqlite3_stmt* stmt = journal.get();
    auto column = [stmt](int index) { return sqlite3_column_value(stmt, index); };
    qint64 done = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // std::max keeps the reported total at least the number of lines read, for when more lines
        // are read than were counted.
        if (++done % kProgressStep == 0 && progress) progress(done, std::max(total, done));

        // The adjustment class: counted by date, skipped, or always before the period.
        bool alwaysBefore = false;
        if (rules_.adjustmentMode != kAdjustmentInclude) {
            // sqlite3_value_int reads NULL as 0, so a NULL FlgU is an ordinary line.
            const bool adjustment = sqlite3_value_int(column(cFlgU)) == 1;
            if (rules_.adjustmentMode == kAdjustmentExclude && adjustment) continue;
            // Such a line still has to pass the date limits below.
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
        // Lines with neither code on the chart are dropped before their description key is
        // numbered.
        if (debitRow < 0 && creditRow < 0) continue;

        // Key 0 is never used when the summary is off.
        const std::uint32_t key =
            rules_.descriptions ? descriptionIndex(descriptionKeyUtf8(readText(column(cTekiyou)))) : 0;

        for (int side = 0; side < 2; ++side) {
            const bool creditEntry = side == 1;
            const int row = creditEntry ? creditRow : debitRow;
            if (row < 0) continue;
            const Account& account = accounts_[row];
            // A NULL amount is 0.
            const Money amount = readMoney(column(creditEntry ? cRkingaku : cLkingaku));
            // Before the period an entry on the account's own side adds, the other subtracts.
            const bool sameSide = creditEntry == account.creditSide;

            // Description summary, gross amounts.
            if (rules_.descriptions) {
                // One entry per chart row and key: a line with the same account on both sides adds
                // 2 to its count.
                DescriptionTotals& summary = descriptionTotals(row, key);
                ++summary.count;
                if (before)
                    summary.kin0 += sameSide ? amount : -amount;
                else if (creditEntry)
                    summary.kinR += amount;
                else
                    summary.kinL += amount;
            }
            // With balances off, the pass only fills the description summary.
            if (!rules_.balances) continue;

            // The amount without its included tax, and the tax.
            Money net = amount;
            Money tax;
            if (split) {
                const std::optional<int> category = readCategory(column(creditEntry ? cRflgS : cLflgS));
                // A NULL category reads as 0 and is split; categories of 20 and above keep the
                // whole amount as net with a tax of 0.
                if (category.value_or(0) < kFirstUnsplitCategory) {
                    const IncludedTax parts = splitIncludedTax(amount, category, rules_.roundingMode);
                    net = parts.exclusive;
                    tax = parts.tax;
                }
            }
            SlotTotals& totals = codeTotals_[account.totals];
            // The tax follows the account's normal side, not the entry's side: credit-side
            // accounts feed output tax, debit-side accounts input tax.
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
                // Needed because readText gives an empty view for NULL, which would otherwise
                // match a sub-account whose hojo code is empty.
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
                    // Only the first sub-account with a matching hojo code is posted.
                    break;
                }
            }
        }
        // Checked once per line, after both sides, so the table can pass the limit by at most the
        // two entries a line adds.
        if (descriptions_.size() >= kDescriptionEntryLimit) spillDescriptions(unit);
    }
    // Any step result other than SQLITE_DONE is a failed read of the journal.
    if (rc != SQLITE_DONE) throw DbError(unit.path(), QString::fromUtf8(kJournalQuery), unit.lastErrorMessage());
    // A final report, with the exact count of lines read.
    if (progress) progress(done, std::max(total, done));
}

namespace {

// One WTBL7 row in a sorted run: the chart row, the key and the totals in units of 1/10000 yen.
struct RunRecord {
    // The chart row index, as in the high 32 bits of the table key.
    std::uint32_t row = 0;
    std::string key;
    std::int64_t kin0 = 0, kinL = 0, kinR = 0, count = 0;

    bool operator>(const RunRecord& other) const {
        // Used through std::greater, so the merge heap yields the smallest (row, key) first.
        return row != other.row ? row > other.row : key > other.key;  // std::string compares bytes unsigned
    }
};

// Each run file reads and writes through a buffer of this size: the merge holds one per run.
constexpr size_t kRunBufferBytes = 64 * 1024;

// Every write, flush, seek or read failure on a run file ends in this DbError.
[[noreturn]] void runFileFailed(const Database& unit) {
    throw DbError(unit.path(), QStringLiteral("WTBL7"), QStringLiteral("cannot use a temporary file"));
}

// Record layout: row (4 bytes), key length (4 bytes), the key bytes, then kin0, kinL, kinR and the
// count as four 64-bit integers, in native byte order for readRecord.
bool writeRecord(std::FILE* file, std::uint32_t row, const std::string& key, const DescriptionTotals& totals) {
    const auto size = static_cast<std::uint32_t>(key.size());
    const std::int64_t numbers[4] = {totals.kin0.units(), totals.kinL.units(), totals.kinR.units(), totals.count};
    return std::fwrite(&row, sizeof row, 1, file) == 1 && std::fwrite(&size, sizeof size, 1, file) == 1 &&
           (size == 0 || std::fwrite(key.data(), 1, size, file) == size) &&
           std::fwrite(numbers, sizeof numbers, 1, file) == 1;
}

// False both at the end of a run and on a short read; writeDescriptions tells them apart with
// ferror after the merge.
bool readRecord(std::FILE* file, RunRecord& record) {
    std::uint32_t size = 0;
    if (std::fread(&record.row, sizeof record.row, 1, file) != 1 || std::fread(&size, sizeof size, 1, file) != 1)
        return false;
    record.key.resize(size);
    std::int64_t numbers[4];
    if ((size > 0 && std::fread(record.key.data(), 1, size, file) != size) ||
        std::fread(numbers, sizeof numbers, 1, file) != 1)
        return false;
    record.kin0 = numbers[0];
    record.kinL = numbers[1];
    record.kinR = numbers[2];
    record.count = numbers[3];
    return true;
}

}  // namespace

void VoucherPosting::RunFileCloser::operator()(std::FILE* file) const { std::fclose(file); }

// Keeps the bucket array's size, only marking every bucket empty, so the next keys are numbered
// from 0 again.
void VoucherPosting::clearDescriptions() {
    descriptions_.clear();
    descriptionKeys_.clear();
    std::fill(keyBuckets_.begin(), keyBuckets_.end(), std::pair<size_t, std::uint32_t>{});
    keyRows_.clear();
}

std::vector<std::int32_t> VoucherPosting::sortedDescriptions() const {
    const auto& entries = descriptions_.entries();
    std::vector<std::int32_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    // Orders by chart row, then by key text, the order in which WTBL7 rows are written.
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        const std::uint64_t ka = entries[a].first, kb = entries[b].first;
        if ((ka >> 32) != (kb >> 32)) return (ka >> 32) < (kb >> 32);
        return descriptionKeys_[ka & 0xFFFFFFFFu] < descriptionKeys_[kb & 0xFFFFFFFFu];
    });
    return order;
}

void VoucherPosting::spillDescriptions(const Database& unit) {
    // A sorted run in a temporary file of its own; writeDescriptions merges the runs.
    auto buffer = std::make_unique<char[]>(kRunBufferBytes);  // outlives the file's closing
    std::unique_ptr<std::FILE, RunFileCloser> file(std::tmpfile());
    // setvbuf has to come before any I/O on the stream; the buffer is kept in runBuffers_ for as
    // long as the file is open.
    if (!file || std::setvbuf(file.get(), buffer.get(), _IOFBF, kRunBufferBytes) != 0) runFileFailed(unit);
    runBuffers_.push_back(std::move(buffer));
    const auto& entries = descriptions_.entries();
    for (std::int32_t index : sortedDescriptions()) {
        const auto& [rowAndKey, totals] = entries[index];
        if (!writeRecord(file.get(), static_cast<std::uint32_t>(rowAndKey >> 32),
                         descriptionKeys_[rowAndKey & 0xFFFFFFFFu], totals))
            runFileFailed(unit);
    }
    // Flushed and rewound so that the merge reads the run from its start.
    if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) runFileFailed(unit);
    runs_.push_back(std::move(file));
    // The next entries start a fresh table with fresh key numbers; keys written to runs are
    // compared by text, not by number.
    clearDescriptions();
}

namespace {

// WTBL7 rows in the order of its key (code, FlgC, tekiyoumei), which is the order of the chart
// rows and then of the description keys as bytes: each goes in at the end of the table.
class DescriptionWriter {
public:
    // The table name is formatted into the SQL; codes and sides are indexed by chart row.
    DescriptionWriter(const Database& unit, const QString& table, const std::vector<QString>& codes,
                      const std::vector<int>& sides)
        : unit_(unit),
          sides_(sides),
          insertText_(QStringLiteral("INSERT INTO %1 (code, FlgC, tekiyoumei, kin0, kinL, kinR, kin1, kin2, Cnt) "
                                     "VALUES (?,?,?,?,?,?,?,?,?)")
                          .arg(table)
                          .toUtf8()) {
        // Each code is converted to UTF-8 once, since SQLITE_STATIC binds need the bytes to stay
        // alive until the step.
        for (const QString& code : codes) codes_.push_back(code.toUtf8());
        insert_ = prepareRaw(unit, insertText_.constData());
    }

    void write(std::uint32_t row, std::string_view key, Money kin0, Money kinL, Money kinR, std::int64_t count) {
        sqlite3_stmt* stmt = insert_.get();
        const int side = sides_[row];
        Money kin1;
        // For example, a debit-side row with kin0 100, kinL 30 and kinR 10 gets kin1 120 and kin2
        // 20; a side other than 0 or 1 leaves kin1 at 0.
        if (side == 0) kin1 = kin0 + kinL - kinR;
        if (side == 1) kin1 = kin0 + kinR - kinL;
        const QByteArray& code = codes_[row];
        sqlite3_bind_text(stmt, 1, code.constData(), static_cast<int>(code.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, side);
        // SQLITE_STATIC: the key's bytes must stay valid until the step below, which the callers'
        // key strings are.
        sqlite3_bind_text(stmt, 3, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        bindMoney(4, kin0);
        bindMoney(5, kinL);
        bindMoney(6, kinR);
        bindMoney(7, kin1);
        bindMoney(8, kin1 - kin0);
        sqlite3_bind_int64(stmt, 9, count);
        // The statement is reset on failure too, so that it is left ready to be finalized.
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            const QString message = unit_.lastErrorMessage();
            sqlite3_reset(stmt);
            throw DbError(unit_.path(), QString::fromUtf8(insertText_), message);
        }
        sqlite3_reset(stmt);
    }

private:
    // As Money::toVariant binds it: INTEGER yen when whole, REAL otherwise.
    void bindMoney(int index, Money amount) {
        // For example, 12 yen binds as INTEGER 12 and 12.5 yen as REAL 12.5.
        if (amount.isWhole())
            sqlite3_bind_int64(insert_.get(), index, amount.units() / Money::kScale);
        else
            sqlite3_bind_double(insert_.get(), index, amount.toDouble());
    }

    const Database& unit_;
    const std::vector<int>& sides_;
    std::vector<QByteArray> codes_;
    QByteArray insertText_;
    RawStatement insert_;
};

}  // namespace

void VoucherPosting::writeDescriptions(const Database& unit, const QString& table) {
    DescriptionWriter writer(unit, table, codes_, sides_);
    // With no runs, the in-memory table alone is sorted and written.
    if (runs_.empty()) {
        const auto& entries = descriptions_.entries();
        for (std::int32_t index : sortedDescriptions()) {
            const auto& [rowAndKey, totals] = entries[index];
            writer.write(static_cast<std::uint32_t>(rowAndKey >> 32), descriptionKeys_[rowAndKey & 0xFFFFFFFFu],
                         totals.kin0, totals.kinL, totals.kinR, totals.count);
        }
        clearDescriptions();
        return;
    }

    // The last part as a run too, then all runs merged: equal (row, key) records are summed.
    if (!descriptions_.entries().empty()) spillDescriptions(unit);
    struct Head {
        RunRecord record;
        size_t run;
        bool operator>(const Head& other) const { return record > other.record; }
    };
    // A min-heap holding the next record of each run.
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    for (size_t run = 0; run < runs_.size(); ++run) {
        Head head{{}, run};
        // A run with no records never enters the heap.
        if (readRecord(runs_[run].get(), head.record)) heads.push(std::move(head));
    }
    while (!heads.empty()) {
        Head head = heads.top();
        heads.pop();
        RunRecord sum = head.record;
        for (;;) {
            // The run just taken is refilled from its file before equal records are looked for, so
            // a record from any run can join the sum.
            if (readRecord(runs_[head.run].get(), head.record)) heads.push(std::move(head));
            // Each run holds each (row, key) once, so equal records come from different runs and
            // are summed into one WTBL7 row.
            if (heads.empty() || heads.top().record.row != sum.row || heads.top().record.key != sum.key) break;
            head = heads.top();
            heads.pop();
            sum.kin0 += head.record.kin0;
            sum.kinL += head.record.kinL;
            sum.kinR += head.record.kinR;
            sum.count += head.record.count;
        }
        writer.write(sum.row, sum.key, Money::fromUnits(sum.kin0), Money::fromUnits(sum.kinL),
                     Money::fromUnits(sum.kinR), sum.count);
    }
    // A read error ends a run's records just like its end, so the error state is checked after the
    // merge.
    for (const auto& run : runs_)
        if (std::ferror(run.get())) runFileFailed(unit);
    // The files are closed before their buffers are freed, since setvbuf buffers must outlive the
    // streams using them.
    runs_.clear();
    runBuffers_.clear();
}

}  // namespace mdr::engine

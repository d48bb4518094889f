#include "engine/PostVouchers.h"

#include "engine/DescriptionKey.h"
#include "tax/IncludedTax.h"

#include <sqlite3.h>

#include <array>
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

using DateKey = std::array<char, 10>;  // 'YYYY-MM-DD'

DateKey dateKeyOf(QDate date) {
    DateKey key{};
    const QByteArray text = date.toString(Qt::ISODate).toLatin1();
    std::memcpy(key.data(), text.constData(), std::min<size_t>(key.size(), text.size()));
    return key;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A DATE column as 'YYYY-MM-DD'. Text written by this program is used as it is; older forms
// (slashes, a time part) are read as the journal store reads them. False when the column
// holds no date: such a line counts nowhere, like a line before the fiscal start.
bool readDate(sqlite3_stmt* stmt, DateKey& key) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, cDate));
    if (!text) return false;
    const int bytes = sqlite3_column_bytes(stmt, cDate);
    if (bytes >= 10 && text[4] == '-' && text[7] == '-' && isDigit(text[0]) && isDigit(text[3]) &&
        isDigit(text[5]) && isDigit(text[6]) && isDigit(text[8]) && isDigit(text[9])) {
        std::memcpy(key.data(), text, key.size());
        return true;
    }
    QString raw = QString::fromUtf8(text, bytes).trimmed().left(10).replace(QLatin1Char('/'), QLatin1Char('-'));
    QDate date = QDate::fromString(raw, Qt::ISODate);
    if (!date.isValid()) return false;
    key = dateKeyOf(date);
    return true;
}

int compareDates(const DateKey& a, const DateKey& b) { return std::memcmp(a.data(), b.data(), a.size()); }

// A MONEY column: INTEGER yen, REAL with up to four decimals, or text; NULL is 0.
Money readMoney(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return Money::fromYen(sqlite3_column_int64(stmt, column));
    case SQLITE_NULL: return Money();
    case SQLITE_FLOAT: return Money::fromVariant(QVariant(sqlite3_column_double(stmt, column))).value_or(Money());
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return Money::parse(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column))).value_or(Money());
    }
    }
}

std::optional<int> readCategory(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int(stmt, column);
}

std::string_view readText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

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

} // namespace

VoucherPosting::VoucherPosting(const std::vector<ChartRow>& chart, PostingRules rules)
    : codeTotals(kSlots), descriptions(chart.size()), rules_(std::move(rules)), accounts_(chart.size()),
      fourDigitRow_(kSlots, -1) {
    for (int i = 0; i < static_cast<int>(chart.size()); ++i) {
        const ChartRow& row = chart[i];
        accounts_[i].slot = row.slot;
        accounts_[i].creditSide = row.FlgC == 1;
        // One accumulator per code: a later row of the same integer code sets it again.
        codeTotals[row.slot].before = row.value(kBefore);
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

    const bool hasLowerLimit = rules_.Kdate.isValid();
    const DateKey kdate = dateKeyOf(rules_.Kdate);
    const DateKey sdate = dateKeyOf(rules_.Sdate);
    const DateKey edate = dateKeyOf(rules_.Edate);
    const bool split = rules_.TaxBasis == 1;

    RawStatement journal = prepareRaw(unit, kJournalQuery);
    sqlite3_stmt* stmt = journal.get();
    qint64 done = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (++done % kProgressStep == 0 && progress) progress(done, std::max(total, done));

        // The adjustment class: counted by date, skipped, or always before the period.
        bool alwaysBefore = false;
        if (rules_.AdjustmentMode != kAdjustmentInclude) {
            const bool adjustment = sqlite3_column_int(stmt, cFlgU) == 1;
            if (rules_.AdjustmentMode == kAdjustmentExclude && adjustment) continue;
            if (rules_.AdjustmentMode == kAdjustmentOnly && !adjustment) alwaysBefore = true;
        }
        DateKey date;
        if (!readDate(stmt, date)) continue;
        if (hasLowerLimit && compareDates(date, kdate) < 0) continue;
        if (compareDates(date, edate) > 0) continue;
        const bool before = alwaysBefore || compareDates(date, sdate) < 0;

        const std::string_view lcode = readText(stmt, cLcode);
        const std::string_view rcode = readText(stmt, cRcode);
        const int debitRow = rowOfCode(lcode.data(), static_cast<int>(lcode.size()));
        const int creditRow = rowOfCode(rcode.data(), static_cast<int>(rcode.size()));
        if (debitRow < 0 && creditRow < 0) continue;

        const std::string_view key = descriptionKeyUtf8(readText(stmt, cTekiyou));

        for (int side = 0; side < 2; ++side) {
            const bool creditEntry = side == 1;
            const int row = creditEntry ? creditRow : debitRow;
            if (row < 0) continue;
            const Account& account = accounts_[row];
            const Money amount = readMoney(stmt, creditEntry ? cRkingaku : cLkingaku);
            // Before the period an entry on the account's own side adds, the other subtracts.
            const bool sameSide = creditEntry == account.creditSide;

            // Description summary, gross amounts.
            DescriptionMap& map = descriptions[row];
            auto found = map.find(key);
            if (found == map.end()) found = map.emplace(std::string(key), DescriptionTotals{}).first;
            DescriptionTotals& summary = found->second;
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
                const std::optional<int> category = readCategory(stmt, creditEntry ? cRflgS : cLflgS);
                if (category.value_or(0) < kFirstUnsplitCategory) {
                    const IncludedTax parts = splitIncludedTax(amount, category, rules_.RoundingMode);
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
                const std::string_view hojo = readText(stmt, creditEntry ? cRHcode : cLHcode);
                if (sqlite3_column_type(stmt, creditEntry ? cRHcode : cLHcode) == SQLITE_NULL) continue;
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
    }
    if (rc != SQLITE_DONE) throw DbError(unit.path(), QString::fromUtf8(kJournalQuery), unit.lastErrorMessage());
    if (progress) progress(done, std::max(total, done));
}

} // namespace mdr::engine

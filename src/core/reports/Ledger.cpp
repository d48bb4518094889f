#include "reports/Ledger.h"

#include "common/TextRoutines.h"
#include "engine/PostVouchers.h"
#include "tax/IncludedTax.h"

#include <sqlite3.h>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mdr {

class LedgerArena {
public:
    LedgerArena() = default;
    LedgerArena(const LedgerArena&) = delete;
    LedgerArena& operator=(const LedgerArena&) = delete;
    ~LedgerArena() {
        for (void* slab : slabs_) std::free(slab);
    }

    // `bytes` (a multiple of kAlignment, at most kLargeSlab) on a kAlignment boundary.
    void* allocate(std::size_t bytes) {
        if (static_cast<std::size_t>(end_ - next_) < bytes) addSlab(bytes);
        void* at = next_;
        next_ += bytes;
        return at;
    }

    static constexpr std::size_t kAlignment = 64;  // a cache line: a row in one line

private:
    // The first slab is small (the listing of one account is often small: its first rows and
    // descriptions fit in it); the others are 2 MiB on a 2 MiB boundary.
    static constexpr std::size_t kFirstSlab = 256 * 1024;
    static constexpr std::size_t kLargeSlab = 2 * 1024 * 1024;

    void addSlab(std::size_t bytes) {
        const bool large = !slabs_.empty() || bytes > kFirstSlab;
        const std::size_t size = large ? kLargeSlab : kFirstSlab;
        void* slab = std::aligned_alloc(large ? kLargeSlab : kAlignment, size);
        if (!slab) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        if (large) madvise(slab, size, MADV_HUGEPAGE);
#endif
        slabs_.push_back(slab);
        next_ = static_cast<char*>(slab);
        end_ = next_ + size;
    }

    std::vector<void*> slabs_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

namespace {

constexpr qsizetype kDescriptionLength = 40;
constexpr int kFirstUnsplitCategory = 20;
constexpr size_t kMaxDescriptionBytes = 0xFFFF;  // what a row's length of a description holds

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

// The journal's lines in the order they are stored: a scan of the table reads them at a fraction
// of the cost of a walk through the date index or a sort by SQLite. The pass keeps the lines of
// the period by their dates and the listings put their own lines in order (see Listing).
constexpr char kJournalLines[] =
    "SELECT SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, tekiyou2, LflgS, "
    "RflgS, FlgU, FlgX FROM denpyou1 NOT INDEXED";
constexpr char kOfAccount[] = " WHERE Lcode = ?1 OR Rcode = ?1";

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

// Column values are read through sqlite3_column_value and the value accessors.
sqlite3_value* column(sqlite3_stmt* stmt, int index) { return sqlite3_column_value(stmt, index); }

std::string_view textOf(sqlite3_stmt* stmt, int index) {
    sqlite3_value* value = column(stmt, index);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_value_bytes(value))};
}

std::optional<Money> moneyOf(sqlite3_stmt* stmt, int index) {
    sqlite3_value* value = column(stmt, index);
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            return Money::fromYen(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return Money::fromVariant(QVariant(sqlite3_value_double(value)));
        default: {
            const std::string_view text = textOf(stmt, index);
            return Money::parse(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
}

std::optional<int> intOf(sqlite3_stmt* stmt, int index) {
    sqlite3_value* value = column(stmt, index);
    if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
    return sqlite3_value_int(value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A code written as four digits, as a number; -1 for any other text.
int fourDigitCode(std::string_view code) {
    if (code.size() != 4) return -1;
    int value = 0;
    for (char c : code) {
        if (!isDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A date column as YYYYMMDD: 'YYYY-MM-DD' as the journal store writes it read directly, older
// forms (slashes, a time part) through QDate; 0 when it holds no date.
int dateOf(sqlite3_stmt* stmt, int column) {
    const std::string_view text = textOf(stmt, column);
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        bool digits = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) digits = digits && isDigit(text[i]);
        if (digits) {
            auto number = [&](int from, int count) {
                int value = 0;
                for (int i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
                return value;
            };
            const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
            if (QDate::isValid(year, month, day)) return year * 10000 + month * 100 + day;
            return 0;
        }
    }
    QString raw = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().left(10);
    raw.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QDate date = QDate::fromString(raw, Qt::ISODate);
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

QDate dateOfNumber(int number) {
    return number > 0 ? QDate(number / 10000, number / 100 % 100, number % 100) : QDate();
}

std::string utf8Of(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

struct ChartEntry {
    QString name;  // as stored
    std::optional<int> FlgA;
    int side = 0;
    Money before;
    int nameIndex = -1;  // in LedgerTexts::accounts
};

// The chart of accounts and the names the rows refer to by index.
class Chart {
public:
    explicit Chart(const Database& unit) : texts_(std::make_shared<LedgerTexts>()) {
        texts_->arena = std::make_shared<LedgerArena>();
        Statement accounts =
            unit.prepare(QStringLiteral("SELECT code, \"科目名\", FlgA, FlgC, \"前残高\" FROM kamoku ORDER BY code"));
        while (accounts.step()) {
            ChartEntry entry;
            const QString code = accounts.text(0);
            entry.name = accounts.text(1);
            if (!accounts.isNull(2)) entry.FlgA = accounts.integer(2);
            entry.side = accounts.isNull(3) ? 0 : accounts.integer(3);
            entry.before = Money::fromVariant(accounts.value(4)).value_or(Money());
            entry.nameIndex = static_cast<int>(texts_->accounts.size());
            texts_->accounts.push_back({code, removeSpaces(entry.name)});
            std::string key = utf8Of(code);
            accountIndex_.emplace(key, entry.nameIndex);
            if (const int number = fourDigitCode(key); number >= 0 && fourDigitIndex_[number] < 0)
                fourDigitIndex_[number] = entry.nameIndex;
            accounts_.emplace(std::move(key), std::move(entry));
        }
        Statement subs = unit.prepare(QStringLiteral("SELECT kamoku_CD, hojo_CD, \"補助科目名\" FROM hojokamoku"));
        while (subs.step()) subNames_.emplace(utf8Of(subs.text(0)) + '\x1f' + utf8Of(subs.text(1)), subs.text(2));
        Statement labels =
            unit.prepare(QStringLiteral("SELECT SkisaiID, Skisaimei FROM syohizeiset ORDER BY SkisaiID"));
        while (labels.step())
            if (!labels.isNull(0)) texts_->notationLabels.emplace_back(labels.integer(0), labels.text(1));
    }

    const ChartEntry* account(std::string_view code) const {
        auto found = accounts_.find(std::string(code));
        return found == accounts_.end() ? nullptr : &found->second;
    }
    // The name index of an account code; a code the chart lacks gets one with an empty name.
    int accountIndex(std::string_view code) {
        if (code.data() == nullptr) return -1;
        const int number = fourDigitCode(code);
        if (number >= 0 && fourDigitIndex_[number] >= 0) return fourDigitIndex_[number];
        std::string key(code);
        auto found = accountIndex_.find(key);
        if (found != accountIndex_.end()) return found->second;
        const int index = static_cast<int>(texts_->accounts.size());
        texts_->accounts.push_back({QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())), {}});
        accountIndex_.emplace(std::move(key), index);
        if (number >= 0) fourDigitIndex_[number] = index;
        return index;
    }
    // The name index of a sub-account code of an account; -1 for NULL.
    int subIndex(std::string_view code, std::string_view sub) {
        if (sub.empty()) return -1;
        std::string key(code);
        key += '\x1f';
        key += sub;
        auto found = subIndex_.find(key);
        if (found != subIndex_.end()) return found->second;
        const int index = static_cast<int>(texts_->subAccounts.size());
        auto name = subNames_.find(key);
        texts_->subAccounts.push_back({QString::fromUtf8(sub.data(), static_cast<qsizetype>(sub.size())),
                                       name == subNames_.end() ? QString() : name->second});
        subIndex_.emplace(std::move(key), index);
        return index;
    }
    // Room for the next `bytes` of descriptions; returns their offset.
    std::uint32_t reserveDescriptions(std::size_t bytes) {
        std::vector<const char*>& blocks = texts_->descriptionBlocks;
        if (blocks.empty() || descriptionsUsed_ + bytes > LedgerTexts::kDescriptionBlock) {
            descriptionsAt_ = static_cast<char*>(texts_->arena->allocate(LedgerTexts::kDescriptionBlock));
            blocks.push_back(descriptionsAt_);
            descriptionsUsed_ = 0;
        }
        return static_cast<std::uint32_t>((blocks.size() - 1) * LedgerTexts::kDescriptionBlock + descriptionsUsed_);
    }
    // Appends a description where reserveDescriptions made room; with `adjust`, a text whose 40th
    // UTF-16 unit is the first half of a surrogate pair loses it. Returns its length in bytes.
    std::uint16_t appendDescription(std::string_view text, bool adjust) {
        QByteArray kept;
        // Only a character outside the basic plane (a four-byte sequence) takes two UTF-16 units.
        if (adjust && text.size() >= static_cast<size_t>(kDescriptionLength) &&
            std::any_of(text.begin(), text.end(), [](char c) { return (c & 0xF8) == 0xF0; })) {
            kept = withoutSplitSurrogate(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).toUtf8();
            text = std::string_view(kept.constData(), static_cast<size_t>(kept.size()));
        }
        const size_t bytes = std::min(text.size(), kMaxDescriptionBytes);
        if (bytes > 0) std::memcpy(descriptionsAt_ + descriptionsUsed_, text.data(), bytes);
        descriptionsUsed_ += bytes;
        return static_cast<std::uint16_t>(bytes);
    }
    const std::shared_ptr<LedgerArena>& arena() const { return texts_->arena; }
    std::shared_ptr<LedgerTexts> texts() const { return texts_; }

private:
    std::shared_ptr<LedgerTexts> texts_;
    std::unordered_map<std::string, ChartEntry> accounts_;
    std::unordered_map<std::string, int> accountIndex_;
    std::unordered_map<std::string, QString> subNames_;
    std::unordered_map<std::string, int> subIndex_;
    std::vector<int> fourDigitIndex_ = std::vector<int>(10000, -1);
    char* descriptionsAt_ = nullptr;
    std::size_t descriptionsUsed_ = 0;
};

// A line's place in a listing: date, voucher number, line number.
bool listedBefore(const LedgerRow& a, const LedgerRow& b) {
    if (a.lineDate != b.lineDate) return a.lineDate < b.lineDate;
    if (a.voucherNo != b.voucherNo) return a.voucherNo < b.voucherNo;
    return a.lineNo < b.lineNo;
}

// A listing in the making. Lines come in the order the journal stores them, which is the
// listing order unless a voucher was entered or corrected after a later-dated one; a listing
// that saw a line out of order lists its lines again, sorted, when it is finished.
struct Listing {
    LedgerGroup group;
    Money running, monthDebit, monthCredit;
    int lastMonth = -1;
    int lastDate = 0;
    bool outOfOrder = false;

    void open(const QString& label, Money opening) {
        group.openingLabel = label;
        group.opening = opening;
        running = opening;
        LedgerRow row;
        row.kind = LedgerRowKind::Opening;
        row.balance = opening;
        group.rows.push_back(row);
    }

    void closeMonth(int month) {
        LedgerRow row;
        row.kind = LedgerRowKind::MonthTotal;
        row.lineDate = month;
        row.hasDebit = row.hasCredit = true;
        row.debit = monthDebit;
        row.credit = monthCredit;
        row.balance = running;
        group.rows.push_back(row);
        monthDebit = monthCredit = Money();
    }

    void add(LedgerRow row) {
        if (group.lineCount > 0 && !outOfOrder) outOfOrder = listedBefore(row, group.rows.back());
        const int month = row.lineDate / 100 % 100;
        if (lastMonth >= 0 && month != lastMonth) closeMonth(lastMonth);
        lastMonth = month;
        row.dateShown = row.lineDate != lastDate;
        lastDate = row.lineDate;
        running += group.side == 1 ? row.credit - row.debit : row.debit - row.credit;
        row.balance = running;
        monthDebit += row.debit;
        monthCredit += row.credit;
        group.debitTotal += row.debit;
        group.creditTotal += row.credit;
        ++group.lineCount;
        group.rows.push_back(row);
    }

    // Lists the lines again in date, voucher and line order, from the opening row.
    void sortLines() {
        std::vector<LedgerRow> lines;
        lines.reserve(static_cast<size_t>(group.lineCount));
        for (const LedgerRow& row : group.rows)
            if (row.isVoucherLine()) lines.push_back(row);
        std::stable_sort(lines.begin(), lines.end(), listedBefore);
        group.rows.truncate(1);
        running = group.opening;
        monthDebit = monthCredit = group.debitTotal = group.creditTotal = Money();
        group.lineCount = 0;
        lastMonth = -1;
        lastDate = 0;
        outOfOrder = false;
        for (const LedgerRow& line : lines) add(line);
    }

    void finish() {
        if (outOfOrder) sortLines();
        closeMonth(lastMonth < 0 ? 0 : lastMonth);
        LedgerRow total;
        total.kind = LedgerRowKind::Total;
        total.hasDebit = total.hasCredit = true;
        total.debit = group.debitTotal;
        total.credit = group.creditTotal;
        total.balance = running;
        group.closing = running;
        group.rows.push_back(total);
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
            listing.group.rows = LedgerRows(chart.arena());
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
        listing.group.rows = LedgerRows(chart.arena());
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

void LedgerRows::grow() {
    if (!arena_) arena_ = std::make_shared<LedgerArena>();
    blocks_.push_back(static_cast<LedgerRow*>(arena_->allocate(kBlockRows * sizeof(LedgerRow))));
}

void LedgerRows::append(const LedgerRows& other) {
    for (const LedgerRow& row : other) push_back(row);
}

LedgerRows& LedgerRows::operator=(const LedgerRows& other) {
    if (this == &other) return *this;
    truncate(0);
    append(other);
    return *this;
}

QDate LedgerRow::shownDate() const { return dateShown ? dateOfNumber(lineDate) : QDate(); }

QString withoutSplitSurrogate(const QString& text) {
    if (text.size() >= kDescriptionLength && text.at(kDescriptionLength - 1).isHighSurrogate())
        return text.left(kDescriptionLength - 1);
    return text;
}

std::vector<Ledger::RowRef> Ledger::allRows() const {
    std::vector<RowRef> rows;
    for (const LedgerGroup& group : groups)
        for (const LedgerRow& row : group.rows) rows.push_back({&group, &row});
    return rows;
}

int Ledger::lineCount() const {
    int count = 0;
    for (const LedgerGroup& group : groups) count += group.lineCount;
    return count;
}

Ledger buildLedger(const Database& unit, const LedgerRules& rules, const LedgerRequest& request) {
    Transaction reading(unit);
    Chart chart(unit);
    std::vector<Listing> listings = selectListings(unit, chart, request);

    // The listing of each account code (account ledgers) or each code + sub-account code.
    const bool subLedger = request.kind == LedgerKind::SubAccount;
    std::unordered_map<std::string, int> index;
    for (int i = 0; i < static_cast<int>(listings.size()); ++i) {
        std::string key = utf8Of(listings[i].group.accountCode);
        if (subLedger) key += '\x1f' + utf8Of(listings[i].group.subCode);
        index.emplace(std::move(key), i);
    }
    // Account ledgers: four-digit codes straight from an array.
    std::vector<int> fourDigitListing(10000, -1);
    if (!subLedger)
        for (const auto& [code, listing] : index)
            if (const int number = fourDigitCode(code); number >= 0) fourDigitListing[number] = listing;
    std::string key;
    auto listingOf = [&](std::string_view code, std::string_view sub) -> int {
        if (index.empty() || code.data() == nullptr) return -1;
        if (!subLedger) {
            const int number = fourDigitCode(code);
            if (number >= 0) return fourDigitListing[number];
        }
        key.assign(code);
        if (subLedger) {
            if (sub.data() == nullptr) return -1;
            key += '\x1f';
            key += sub;
        }
        auto found = index.find(key);
        return found == index.end() ? -1 : found->second;
    };

    QByteArray sql(kJournalLines);
    const bool oneAccount = request.scope == LedgerScope::One;
    if (oneAccount) sql += kOfAccount;
    RawStatement statement = prepareRaw(unit, sql);
    sqlite3_stmt* stmt = statement.get();
    if (oneAccount) bindText(unit, stmt, 1, request.accountCode);
    auto dateNumber = [](const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); };
    const int from = dateNumber(rules.from), to = dateNumber(rules.to);

    const bool split = rules.taxBasis == 1;
    auto netOf = [&](Money amount, int category) {
        if (!split || category >= kFirstUnsplitCategory) return amount;
        return splitIncludedTax(amount, category < 0 ? std::nullopt : std::optional<int>(category), rules.roundingMode)
            .exclusive;
    };

    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int date = dateOf(stmt, cDate);
        if (date == 0 || date < from || date > to) continue;
        if (rules.adjustmentMode != kAdjustmentInclude) {
            const bool adjustment = sqlite3_value_int(column(stmt, cFlgU)) == 1;
            if (rules.adjustmentMode == kAdjustmentExclude && adjustment) continue;
            if (rules.adjustmentMode == kAdjustmentOnly && !adjustment) continue;
        }
        const std::string_view lcode = textOf(stmt, cLcode);
        const std::string_view rcode = textOf(stmt, cRcode);
        const std::string_view lhcode = textOf(stmt, cLHcode);
        const std::string_view rhcode = textOf(stmt, cRHcode);
        const int debitListing = listingOf(lcode, lhcode);
        const int creditListing = listingOf(rcode, rhcode);
        if (debitListing < 0 && creditListing < 0) continue;

        const std::optional<Money> debitAmount = moneyOf(stmt, cLkingaku);
        const std::optional<Money> creditAmount = moneyOf(stmt, cRkingaku);
        const std::optional<int> debitCategory = intOf(stmt, cLflgS);
        const std::optional<int> creditCategory = intOf(stmt, cRflgS);

        LedgerRow row;
        row.kind = LedgerRowKind::Line;
        row.voucherNo = sqlite3_value_int(column(stmt, cSNo));
        row.lineNo = static_cast<std::int16_t>(sqlite3_value_int(column(stmt, cSubNo)));
        row.lineDate = date;
        const std::optional<int> category = debitCategory ? debitCategory : creditCategory;
        // Categories run from 0 to 20; a value outside what a row holds lists as none.
        if (category && *category >= 0 && *category <= INT8_MAX) row.taxCategory = static_cast<std::int8_t>(*category);
        if (!subLedger) {
            if (const std::optional<int> notation = intOf(stmt, cFlgX);
                notation && *notation >= 0 && *notation <= INT8_MAX)
                row.notation = static_cast<std::int8_t>(*notation);
        }
        const std::string_view text1 = textOf(stmt, cTekiyou1), text2 = textOf(stmt, cTekiyou2);
        row.textOffset = chart.reserveDescriptions(std::min(text1.size(), kMaxDescriptionBytes) +
                                                   std::min(text2.size(), kMaxDescriptionBytes));
        row.text1Bytes = chart.appendDescription(text1, !subLedger);
        row.text2Bytes = chart.appendDescription(text2, !subLedger);

        const int debitAccount = chart.accountIndex(lcode);
        const int creditAccount = chart.accountIndex(rcode);
        const int debitSub = chart.subIndex(lcode, lhcode);
        const int creditSub = chart.subIndex(rcode, rhcode);
        const bool compound = debitAmount != creditAmount;
        const Money debitNet = debitAmount ? netOf(*debitAmount, debitCategory.value_or(-1)) : Money();
        const Money creditNet = creditAmount ? netOf(*creditAmount, creditCategory.value_or(-1)) : Money();

        auto fill = [&](bool debitSide) {
            LedgerRow entry = row;
            if (debitSide) {
                entry.hasDebit = debitAmount.has_value();
                entry.debit = debitNet;
                entry.ownSub = debitSub;
                entry.counterSub = creditSub;
            } else {
                entry.hasCredit = creditAmount.has_value();
                entry.credit = creditNet;
                entry.ownSub = creditSub;
                entry.counterSub = debitSub;
            }
            entry.counter = compound ? LedgerRow::kCompoundCounter : (debitSide ? creditAccount : debitAccount);
            return entry;
        };

        if (debitListing >= 0 && debitListing == creditListing) {
            // The account on both sides: one row with both amounts.
            LedgerRow entry = fill(true);
            entry.hasCredit = creditAmount.has_value();
            entry.credit = creditNet;
            listings[debitListing].add(entry);
            continue;
        }
        if (debitListing >= 0) listings[debitListing].add(fill(true));
        if (creditListing >= 0) listings[creditListing].add(fill(false));
    }
    if (rc != SQLITE_DONE) throw DbError(unit.path(), QString::fromUtf8(sql), unit.lastErrorMessage());

    Ledger ledger;
    ledger.groups.reserve(listings.size());
    const std::shared_ptr<const LedgerTexts> texts = chart.texts();
    for (Listing& listing : listings) {
        listing.finish();
        listing.group.texts = texts;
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

QString LedgerGroup::description1(const LedgerRow& row) const {
    switch (row.kind) {
        case LedgerRowKind::Opening:
            return openingLabel;
        case LedgerRowKind::MonthTotal:
            return QString::fromUtf8(kLedgerMonthTotal).arg(row.lineDate, 2, 10, QLatin1Char('0'));
        case LedgerRowKind::Total:
            return QString::fromUtf8(kLedgerTotal);
        case LedgerRowKind::Line:
            break;
    }
    if (!texts) return {};
    return QString::fromUtf8(texts->description(row.textOffset), row.text1Bytes);
}

QString LedgerGroup::description2(const LedgerRow& row) const {
    if (!row.isVoucherLine() || !texts) return {};
    return QString::fromUtf8(texts->description(row.textOffset) + row.text1Bytes, row.text2Bytes);
}

QString LedgerGroup::ownSubAccount(const LedgerRow& row) const {
    return texts && row.ownSub >= 0 ? texts->subAccounts[row.ownSub].name : QString();
}

QString LedgerGroup::counterAccount(const LedgerRow& row) const {
    if (row.counter == LedgerRow::kCompoundCounter) return QString::fromUtf8(kLedgerCompound);
    return texts && row.counter >= 0 ? texts->accounts[row.counter].name : QString();
}

QString LedgerGroup::counterCode(const LedgerRow& row) const {
    return texts && row.counter >= 0 ? texts->accounts[row.counter].code : QString();
}

QString LedgerGroup::counterSubCode(const LedgerRow& row) const {
    if (row.counter == LedgerRow::kCompoundCounter) return {};
    return texts && row.counterSub >= 0 ? texts->subAccounts[row.counterSub].code : QString();
}

QString LedgerGroup::counterSubAccount(const LedgerRow& row) const {
    return texts && row.counterSub >= 0 ? texts->subAccounts[row.counterSub].name : QString();
}

QString LedgerGroup::notationLabel(const LedgerRow& row) const {
    if (!texts || row.notation < 0) return {};
    for (const auto& [id, label] : texts->notationLabels)
        if (id == row.notation) return label;
    return {};
}

QString cumulativeTotalText(Money amount) { return QStringLiteral("%1").arg(amount.format(false), 15); }

QStringList ledgerCaptions() {
    return {QStringLiteral("伝票番号"), QStringLiteral("枝番"),    QStringLiteral("日付"),   QStringLiteral("消費税"),
            QStringLiteral("相手科目"), QStringLiteral("摘要１"),  QStringLiteral("摘要２"), QStringLiteral("借　　方"),
            QStringLiteral("貸　　方"), QStringLiteral("残　　高")};
}

QStringList LedgerGroup::rowTexts(const LedgerRow& row, bool plainAmounts) const {
    auto amount = [plainAmounts](const std::optional<Money>& value) {
        if (!value) return QString();
        return plainAmounts ? value->toPlainString() : value->format(true);
    };
    const bool line = row.isVoucherLine();
    return {line ? QString::number(row.voucherNo) : QString(),
            line ? QString::number(row.lineNo) : QString(),
            row.dateShown ? row.shownDate().toString(QStringLiteral("yyyy/MM/dd")) : QString(),
            row.taxCategory >= 0 ? QString::number(row.taxCategory) : QString(),
            counterAccount(row),
            description1(row),
            description2(row),
            amount(row.debitAmount()),
            amount(row.creditAmount()),
            amount(std::optional<Money>(row.balance))};
}

}  // namespace mdr

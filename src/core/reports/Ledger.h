#pragma once
// The general ledger (総勘定元帳): for an account or a sub-account, every voucher line of the
// aggregation period with its counter-account, description, tax category, amount and running
// balance, from the balance brought forward, with a subtotal closing each month and a total.
//
// One build reads the journal once, whatever the number of accounts it lists: the lines of the
// period, read in the order they are stored, are handed to every listed account or sub-account
// they touch, and a listing that received them out of (date, voucher number, line number) order
// is put in that order afterwards. Adjustment vouchers are classed as the balance computation
// classes them, and under the tax-exclusive basis both ledgers list net amounts, so that a
// listing agrees with the opening balance and with the totals of the computation.

#include "common/Money.h"
#include "store/Database.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace mdr {

inline constexpr char kLedgerOpening[] = "繰り越し";
inline constexpr char kLedgerCarriedSuffix[] = "    繰越";
inline constexpr char kLedgerMonthTotal[] = " ＊＊ %1 月　計　＊＊";  // %1: the month, two digits
inline constexpr char kLedgerTotal[] = "　　　　合　　　計";
inline constexpr char kLedgerCompound[] = "諸　口";

enum class LedgerRowKind : std::uint8_t { Opening, Line, MonthTotal, Total };

// One row of a listing. Rows are small plain values (a large journal lists millions of them):
// their texts live in the names and descriptions their group shares, read through the group.
struct LedgerRow {
    LedgerRowKind kind = LedgerRowKind::Line;
    bool hasDebit = false, hasCredit = false;
    bool dateShown = false;        // the first listed line of its date
    std::int8_t taxCategory = -1;  // -1: none
    std::int8_t notation = -1;     // book-only notation category, -1: none (account ledgers only)
    std::int16_t lineNo = 0;
    int voucherNo = 0;  // line rows only
    int lineDate = 0;   // YYYYMMDD of the line; on a month subtotal only its month (MM)
    int ownSub = -1;    // sub-account on the listed account's side (a sub-account name index)
    int counter = -1;   // counter-account (an account name index), kCompoundCounter for "諸　口"
    int counterSub = -1;
    std::uint32_t textOffset = 0;  // the two descriptions, UTF-8, in the shared description store
    std::uint16_t text1Bytes = 0, text2Bytes = 0;
    Money debit, credit;
    Money balance;

    static constexpr int kCompoundCounter = -2;
    bool isVoucherLine() const { return kind == LedgerRowKind::Line; }
    std::optional<Money> debitAmount() const { return hasDebit ? std::optional<Money>(debit) : std::nullopt; }
    std::optional<Money> creditAmount() const { return hasCredit ? std::optional<Money>(credit) : std::nullopt; }
    std::optional<int> voucher() const { return isVoucherLine() ? std::optional<int>(voucherNo) : std::nullopt; }
    std::optional<int> tax() const { return taxCategory >= 0 ? std::optional<int>(taxCategory) : std::nullopt; }
    QDate shownDate() const;
};

static_assert(std::is_trivially_copyable_v<LedgerRow> && std::is_trivially_destructible_v<LedgerRow>);

// The memory of one build's rows and descriptions: blocks cut from large slabs, which the
// system may back with large pages (a ledger of a large journal holds millions of rows, and
// touching each small page of them first costs more than writing them). Freed as a whole when
// the last listing or text store of the build goes. A copy of a listing takes its blocks from
// the same arena: a build and its copies stay on one thread.
class LedgerArena;

// The rows of a listing, in blocks of kBlockRows that never move as the listing grows.
class LedgerRows {
public:
    static constexpr std::size_t kBlockRows = 64;

    LedgerRows() = default;
    explicit LedgerRows(std::shared_ptr<LedgerArena> arena) : arena_(std::move(arena)) {}
    LedgerRows(LedgerRows&&) noexcept = default;
    LedgerRows& operator=(LedgerRows&&) noexcept = default;
    LedgerRows(const LedgerRows& other) : arena_(other.arena_) { append(other); }
    LedgerRows& operator=(const LedgerRows& other);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const LedgerRow& operator[](std::size_t i) const { return *slot(i); }
    LedgerRow& operator[](std::size_t i) { return *slot(i); }
    const LedgerRow& front() const { return (*this)[0]; }
    const LedgerRow& back() const { return (*this)[size_ - 1]; }

    void push_back(const LedgerRow& row) {
        if (size_ == blocks_.size() * kBlockRows) grow();
        LedgerRow* at = slot(size_++);
        new (at) LedgerRow(row);
#if defined(__GNUC__)
        // Many listings grow at once, more streams than the processor follows by itself: ask
        // for the memory of a later row ahead of its write (a hint; any address will do).
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + kPrefetchAhead * sizeof(LedgerRow)),
            1);
#endif
    }
    // Keeps the first `count` rows.
    void truncate(std::size_t count) { size_ = std::min(size_, count); }

    template <typename Rows, typename Row>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LedgerRow;
        using difference_type = std::ptrdiff_t;
        using pointer = Row*;
        using reference = Row&;
        Iterator() = default;
        Iterator(Rows* rows, std::size_t index) : rows_(rows), index_(index) {}
        reference operator*() const { return (*rows_)[index_]; }
        pointer operator->() const { return &(*rows_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        Rows* rows_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = Iterator<LedgerRows, LedgerRow>;
    using const_iterator = Iterator<const LedgerRows, const LedgerRow>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    static constexpr std::size_t kPrefetchAhead = 8;
    LedgerRow* slot(std::size_t i) const { return blocks_[i / kBlockRows] + i % kBlockRows; }
    void grow();
    void append(const LedgerRows& other);

    std::shared_ptr<LedgerArena> arena_;
    std::vector<LedgerRow*> blocks_;  // in the arena; a row is written before it is read
    std::size_t size_ = 0;
};

// Names and descriptions the rows of one build share.
struct LedgerTexts {
    struct Name {
        QString code;
        QString name;
    };
    std::vector<Name> accounts;     // code and name without blanks
    std::vector<Name> subAccounts;  // sub-account code and name
    // Descriptions, UTF-8, in blocks of kDescriptionBlock bytes in the build's arena: an offset
    // is the block's number times kDescriptionBlock plus the position in the block.
    static constexpr std::uint32_t kDescriptionBlock = 1u << 17;
    std::vector<const char*> descriptionBlocks;
    std::shared_ptr<LedgerArena> arena;
    const char* description(std::uint32_t offset) const {
        return descriptionBlocks[offset / kDescriptionBlock] + offset % kDescriptionBlock;
    }
    std::vector<std::pair<int, QString>> notationLabels;
};

// The listing of one account or one sub-account.
struct LedgerGroup {
    QString key;  // the account code, or account code followed by sub-account code
    QString accountCode, subCode;
    QString accountName;  // as stored
    QString subName;
    QString openingLabel;
    int side = 0;  // FlgC of the account: 0 debit side, 1 credit side
    Money opening, debitTotal, creditTotal, closing;
    int lineCount = 0;  // listed voucher lines
    LedgerRows rows;
    std::shared_ptr<const LedgerTexts> texts;

    // tekiyou1 of a line, or the label of an opening, subtotal or total row.
    QString description1(const LedgerRow& row) const;
    QString description2(const LedgerRow& row) const;
    QString ownSubAccount(const LedgerRow& row) const;
    QString counterAccount(const LedgerRow& row) const;  // name without blanks, or "諸　口"
    QString counterCode(const LedgerRow& row) const;
    QString counterSubCode(const LedgerRow& row) const;
    QString counterSubAccount(const LedgerRow& row) const;
    QString notationLabel(const LedgerRow& row) const;
    // The row's texts in the screen's columns: dates "yyyy/MM/dd", amounts "#,###" (zero
    // empty), or plain numbers without separators when `plainAmounts`.
    QStringList rowTexts(const LedgerRow& row, bool plainAmounts = false) const;
};

enum class LedgerKind { Account, SubAccount };

// Which accounts or sub-accounts a build lists.
enum class LedgerScope {
    One,    // the one account (whatever its kind) or sub-account
    All,    // every ordinary account (FlgA 0); for sub-accounts every sub-account
    Range,  // ordinary accounts whose code lies between the bounds; sub-accounts whose key does
};

struct LedgerRequest {
    LedgerKind kind = LedgerKind::Account;
    LedgerScope scope = LedgerScope::One;
    QString accountCode;  // One
    QString subCode;      // One, sub-account ledgers
    QString first, last;  // Range: account codes, or keys (account code + sub-account code)
};

// What a build reads besides the chart and the journal.
struct LedgerRules {
    QDate from, to;  // Head.自期日 and 至期日
    int adjustmentMode = 0;
    int taxBasis = 0;
    int roundingMode = 0;
};

struct Ledger {
    std::vector<LedgerGroup> groups;

    struct RowRef {
        const LedgerGroup* group;
        const LedgerRow* row;
    };
    // Every row of every group, in listing order.
    std::vector<RowRef> allRows() const;
    int lineCount() const;
};

// Builds the listings of the request. Throws DbError when the unit cannot be read.
Ledger buildLedger(const Database& unit, const LedgerRules& rules, const LedgerRequest& request);

// The bounds that select every sub-account.
inline constexpr char kLedgerFirstKey[] = "00000000";
inline constexpr char kLedgerLastKey[] = "99999999";

// Leaves out the listings without a listed line: all of them when `printWithoutLines` is
// false, those whose final balance is 0 when it is true.
void dropListingsWithoutLines(Ledger& ledger, bool printWithoutLines);

// A figure of the screen's hidden cumulative totals ("%15.0n"): thousands separators, no
// decimals, right-aligned in 15 places, zero shown as 0.
QString cumulativeTotalText(Money amount);

// The screen's columns, captions exact.
QStringList ledgerCaptions();

// A text whose 40th UTF-16 unit is the first half of a surrogate pair loses it.
QString withoutSplitSurrogate(const QString& text);

}  // namespace mdr

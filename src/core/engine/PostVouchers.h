#pragma once
// The journal pass of the balance computation: one streaming read of denpyou1 that sums every
// counted voucher side into per-account and per-sub-account totals, or per-description totals,
// or both, in memory. Nothing is written here but the description summary, on request; the
// balance computation stores the other totals afterwards.

#include "engine/ChartRollUp.h"
#include "store/Database.h"

#include <QDate>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mdr {

// Progress of a long run: lines read so far and lines in all.
using CalcProgress = std::function<void(qint64 done, qint64 total)>;

// adjustmentMode values: how year-end adjustment vouchers (FlgU = 1) count.
inline constexpr int kAdjustmentInclude = 0;  // 含める
inline constexpr int kAdjustmentExclude = 1;  // 整理伝票は除く
inline constexpr int kAdjustmentOnly = 2;     // 整理伝票のみ

}  // namespace mdr

namespace mdr::engine {

struct PostingRules {
    QDate fiscalStart;  // fiscal start: earlier lines count nowhere (invalid: no lower limit)
    QDate periodStart;  // first day of the period: earlier lines count before the period
    QDate periodEnd;    // last day of the period: later lines count nowhere
    int adjustmentMode = kAdjustmentInclude;
    int taxBasis = 0;  // 1: the included tax of categories 0..19 goes to the tax accounts
    int roundingMode = 0;
    // What the pass sums: the balances (the accounts, the tax accounts and the sub-accounts)
    // and the description summary. Which lines count, and where, is the same for both.
    bool balances = true;
    bool descriptions = true;
};

// Running totals of one account code, in exact money.
struct SlotTotals {
    Money before;  // 前残高, signed by the account's side
    Money debit;   // 借方 inside the period
    Money credit;  // 貸方 inside the period
};

// One hojokamoku row. `parent` is the chart row whose code equals kamoku_CD, -1 when none.
struct SubAccountTotals {
    qint64 rowId = 0;
    int parent = -1;
    std::string hojoCode;  // UTF-8, compared byte for byte with LHcode / RHcode
    Money before, debit, credit;
};

// One WTBL7 row in the making.
struct DescriptionTotals {
    Money kin0, kinL, kinR;
    qint64 count = 0;
};

struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// WTBL7 rows in the making by a 64-bit key: chart row (high 32 bits) and description key index
// (low 32 bits). Open addressing with linear probing: the journal pass looks up two rows per line.
class DescriptionTable {
public:
    using Entry = std::pair<std::uint64_t, DescriptionTotals>;

    DescriptionTotals& operator[](std::uint64_t key) { return entries_[indexOf(key)].second; }
    // The entry of `key`, added when new; entries never move in the order.
    std::int32_t indexOf(std::uint64_t key);
    DescriptionTotals& at(std::int32_t index) { return entries_[index].second; }
    size_t size() const { return entries_.size(); }
    void clear();
    // In the order of first use.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void rehash(size_t buckets);
    size_t bucketOf(std::uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }

    std::vector<std::int32_t> buckets_ = std::vector<std::int32_t>(1024, -1);  // index into entries_
    int shift_ = 64 - 10;
    std::vector<Entry> entries_;
};

class VoucherPosting {
public:
    static constexpr int kSlots = 10000;

    // `chart` in code order; each row's slot and its 前残高 as the preparation left it.
    VoucherPosting(const std::vector<ChartRow>& chart, PostingRules rules);

    // Registers a hojokamoku row before the pass; its 前残高 starts at `opening`.
    void addSubAccount(qint64 rowId, const QString& kamokuCode, const QString& hojoCode, Money opening);

    // Reads every denpyou1 line once. Throws DbError when the read fails.
    void run(const Database& unit, const CalcProgress& progress);

    // Writes the description summary into `table` (laid out as WTBL7; it must exist and be
    // empty), in the order of its key. While the pass holds more than kDescriptionEntryLimit rows of it, it writes
    // them sorted to a temporary file, so memory stays bounded however many different
    // descriptions the journal has; those runs are then merged here, summed in whole units of
    // 1/10000 yen.
    void writeDescriptions(const Database& unit, const QString& table);
    static constexpr size_t kDescriptionEntryLimit = 16384;

    // The totals of a chart row: one accumulator per integer code, shared by the rows whose codes
    // read as the same number.
    const SlotTotals& totalsOfRow(int row) const { return codeTotals_[accounts_[row].totals]; }

    SlotTotals inputTax;   // tax for the FlgE = 40 account (仮払消費税)
    SlotTotals outputTax;  // tax for the FlgE = 41 account (仮受消費税)
    std::vector<SubAccountTotals> subAccounts;

private:
    struct Account {
        int totals = 0;           // in codeTotals_
        bool creditSide = false;  // FlgC = 1; NULL reads as 0
        std::vector<int> subAccounts;
    };

    int rowOfCode(const char* text, int bytes) const;
    std::uint32_t descriptionIndex(std::string_view key);
    DescriptionTotals& descriptionTotals(int row, std::uint32_t key);

    std::vector<SlotTotals> codeTotals_;  // one per integer code of the chart
    PostingRules rules_;
    std::vector<Account> accounts_;
    std::vector<QString> codes_;  // WTBL7.code and WTBL7.FlgC of each chart row
    std::vector<int> sides_;
    std::vector<std::string> descriptionKeys_;  // UTF-8 description keys by their index
    DescriptionTable descriptions_;
    void spillDescriptions(const Database& unit);
    void clearDescriptions();
    // The entries of descriptions_ by chart row, then key bytes.
    std::vector<std::int32_t> sortedDescriptions() const;
    struct RunFileCloser {
        void operator()(std::FILE* file) const;
    };
    std::vector<std::unique_ptr<char[]>> runBuffers_;  // the stdio buffers of runs_, closed first
    std::vector<std::unique_ptr<std::FILE, RunFileCloser>> runs_;
    std::vector<int> fourDigitRow_;  // "1000".."9999" written exactly so → chart row
    std::unordered_map<std::string, int, TransparentHash, std::equal_to<>> otherCodes_;
    // Open-addressed index of descriptionKeys_: (hash, index + 1), 0 marking a free bucket.
    std::vector<std::pair<size_t, std::uint32_t>> keyBuckets_ = std::vector<std::pair<size_t, std::uint32_t>>(256);
    // The first chart rows each description key was used on, with their entries in
    // descriptions_: most descriptions go with one or two accounts, so most line sides find
    // their entry here, in the key's own record, without hashing.
    struct KeyRows {
        static constexpr int kRows = 4;
        std::int32_t row[kRows];
        std::int32_t entry[kRows];
        int used = 0;
    };
    std::vector<KeyRows> keyRows_;
};

}  // namespace mdr::engine

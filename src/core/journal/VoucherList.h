#pragma once
// The list of vouchers the entry screen moves through: one entry per voucher number of the
// journal, in number order, with a current position.
//
// The screen's list is "the distinct (SNo, hizuke, FlgT) of denpyou1 ordered by SNo". Read
// literally that sorts the whole journal on every refresh, which is far too slow on a large
// journal. Everything the screen takes from the list is answered here from the primary-key
// index of denpyou1 instead:
//   - the last number (next free number = last + 1): MAX(SNo), one index seek;
//   - first / previous / next / last and locating a number: MIN/MAX(SNo) with a bound, one
//     index seek each;
//   - the number of vouchers: the count of distinct SNo, taken by one scan of the index when
//     the list is refreshed and then kept up to date by the writes and deletions made through
//     this list (adjustCount). Whoever changes the journal in another way calls refresh().
// A voucher is one number: a number whose lines carry different dates (possible only in
// imported data) counts once, where the literal query would list it once per date.

#include "store/Database.h"

namespace mdr {

class VoucherList {
public:
    explicit VoucherList(const Database& unit) : unit_(unit) {}

    // Counts the vouchers again and goes to the last one.
    void refresh();
    // Number of vouchers (伝票総数).
    int count() const { return count_; }
    // Called by whoever added (+1) or removed (-1) a voucher number through this list.
    void adjustCount(int delta) { count_ += delta; }

    // Highest voucher number in the journal, 0 when it is empty.
    int lastNumber() const;
    // Next free voucher number: the last one + 1, or 1 for an empty journal.
    int nextNumber() const { return lastNumber() + 1; }
    bool contains(int sno) const;

    // The current voucher number; 0 when the list is empty. It may name a voucher deleted
    // since the list moved there (loadVoucher then falls back to a new voucher).
    int current() const { return current_; }
    // Moves; false (and the position kept) when there is nowhere to go.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrior();
    // Goes to a voucher number when it exists; otherwise stays where it is and returns false.
    bool locate(int sno);
    // Puts the position on a number without checking it.
    void setCurrent(int sno) { current_ = sno; }
    // After the current voucher was deleted: the voucher that now takes its place in number
    // order (the next higher number), or the last voucher, or 0 when none is left.
    void moveAfterDeletion();

private:
    const Database& unit_;
    int count_ = 0;
    int current_ = 0;
};

}  // namespace mdr

#pragma once
// The bounds of the values the program stores: voucher numbers and the years of a date.
// Amounts have theirs next to Money (kMaxAmountYen).

namespace mdr {

// Voucher numbers run 1..kMaxVoucherNumber (nine digits: what the number fields show).
inline constexpr int kMaxVoucherNumber = 999'999'999;
inline constexpr char kVoucherNumberExhausted[] = "伝票番号が上限（999999999）に達しました。";

// The years a journal date may fall in.
inline constexpr int kJournalFirstYear = 1900;
inline constexpr int kJournalLastYear = 2199;

}  // namespace mdr

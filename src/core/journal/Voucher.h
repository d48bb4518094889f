#pragma once
// One voucher while it is being edited: up to 20 lines, each with its debit and credit side
// (an empty text or amount means the item is absent).

#include "common/Money.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace mdr {

inline constexpr int kVoucherLineCount = 20;

// One side of a voucher line: the debit or the credit account with what belongs to it.
struct VoucherSide {
    QString code;     // account code
    QString subCode;  // sub-account code
    std::optional<Money> amount;
    QString category;        // tax category as typed, empty = none
    QString categoryLabel;   // label of the category as the entry grid shows it
    QString accountName;     // account name without blanks
    QString subAccountName;  // sub-account name without blanks
    QString taxFlag;         // kamoku.FlgF of the account, empty = none
    int bySubAccount = 0;    // kamoku.FlgD of the account

    friend bool operator==(const VoucherSide&, const VoucherSide&) = default;
};

// One voucher line while it is being edited (the line record of the entry screen).
struct VoucherLine {
    int SNo = 0;
    int Sub_No = 0;  // line position 1..20
    QDate hizuke;    // date of the stored line; only line 1 is read back
    VoucherSide debit, credit;
    QString tekiyou1, tekiyou2;
    QString Bumonmei;  // department name; templates only, never stored in the journal
    QString flgT;
    int flgU = 0, flgV = 0, flgW = 0;
    int Cnect = 0;
    int flgX = 0;

    VoucherSide& side(bool debitSide) { return debitSide ? debit : credit; }
    const VoucherSide& side(bool debitSide) const { return debitSide ? debit : credit; }
    // Empties every text and integer; SNo, Sub_No and the date are left to the caller.
    void clearContent();
};

using VoucherLineArray = std::array<VoucherLine, kVoucherLineCount>;

// The three date fields of the entry page, as typed.
struct EntryDateFields {
    QString year, month, day;
    static EntryDateFields of(QDate date);
};

}  // namespace mdr

#pragma once
// One voucher while it is being edited: up to 20 lines, each held as texts the way the entry
// grid shows them (an empty text means the item is absent).

#include <QDate>
#include <QString>

#include <array>

namespace mdr {

inline constexpr int kVoucherLineCount = 20;

// One voucher line while it is being edited (the line record of the entry screen).
struct TDenpyou3 {
    int SNo = 0;
    int Sub_No = 0;  // line position 1..20
    QDate hizuke;    // date of the stored line; only line 1 is read back
    QString Lcode, Rcode, LHcode, RHcode;
    QString Lkingaku, Rkingaku;  // amounts as text, empty = NULL
    QString Lkamoku, Rkamoku;    // account names without blanks
    QString LHkamoku, RHkamoku;  // sub-account names without blanks
    QString tekiyou1, tekiyou2;
    QString Bumonmei;      // department name; templates only, never stored in the journal
    QString LflgS, RflgS;  // tax categories
    QString flgT;
    int flgU = 0, flgV = 0, flgW = 0;
    int LflgD = 0, RflgD = 0;  // kamoku.FlgD of the debit / credit account
    QString LflgF, RflgF;      // kamoku.FlgF of the debit / credit account
    int Cnect = 0;
    int flgX = 0;

    // Empties every text and integer; SNo, Sub_No and the date are left to the caller.
    void clearContent();
    bool hasDebitAmount() const { return !Lkingaku.isEmpty(); }
    bool hasCreditAmount() const { return !Rkingaku.isEmpty(); }
};

using VoucherLineArray = std::array<TDenpyou3, kVoucherLineCount>;

// The three date fields of the entry page, as typed.
struct EntryDateFields {
    QString year, month, day;
    static EntryDateFields of(QDate date);
};

}  // namespace mdr

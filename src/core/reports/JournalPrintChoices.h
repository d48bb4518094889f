#pragma once
// The choices of the two journal print dialogs, kept in the preferences row Regist ID = 1 of
// HM.db, and the print period, kept in the unit's Head (自期日, 至期日) where every report
// reads it.

#include "store/Database.h"

#include <QDate>
#include <QString>

namespace mdr {

class Workspace;

inline constexpr int kJournalPrintRegistId = 1;

// Voucher forms ("選　　　　択"), the P1 values.
enum VoucherForm {
    kFormA4Seven = 0,     // "１伝票印刷／ページ（　７行フォーム）": one sheet a page
    kFormA4SevenTwo = 1,  // "２伝票印刷／ページ（　７行フォーム）": two sheets a page
    kFormA4Twenty = 2,    // "１伝票印刷／ページ（　20行フォーム）"
    kFormA5 = 3,          // "A5用紙への印刷": the 7-row sheet on A5 landscape
    kFormB5 = 4,          // "B5用紙への印刷": the 7-row sheet on B5 landscape
};
inline constexpr int kVoucherFormCount = 5;

// Rows of one sheet of a form: 20 for the 20-row form, 7 for the others.
int rowsPerSheet(int form);

struct JournalPrintChoices {
    int form = kFormA4Seven;  // P1
    int order = 0;            // P2: 0 "日付順" (the period), 1 "伝票番号順" (the number range)
    int receipt = 0;          // P9 "領収書表示": 0 "あり", 1 "なし"
    int kinds = 0;            // P10 "入出金振替別表示": 0 "なし", 1 "あり"
    QString fromNumber;       // S1 "伝票番号範囲" from
    QString toNumber;         // S2 to
    int pageBreak = 0;        // P3 journal book "改ページの選択": 0 "日次改ページ", 1 "連続印刷"
};

// The stored choices; a missing row or a value outside a choice's items gives its first item.
JournalPrintChoices readJournalPrintChoices(const Database& master);
// The voucher dialog's choices (P1, P2, P9, P10, S1, S2); the row is added when missing.
void storeVoucherPrintChoices(const Database& master, const JournalPrintChoices& choices);
// The journal book's page-break choice (P3).
void storeJournalBookChoice(const Database& master, int pageBreak);

// Stores the print period in Head: it becomes the unit's current period for the other screens.
void storePrintPeriod(const Database& unit, QDate from, QDate to);

// The stored choices and the print period of the open unit, for the two journal print screens.
class JournalPrintSettings {
public:
    explicit JournalPrintSettings(Workspace& workspace);

    JournalPrintChoices choices() const;
    void storeVoucherChoices(const JournalPrintChoices& choices);
    void storeJournalBookChoice(int pageBreak);
    void storePrintPeriod(QDate from, QDate to);

private:
    Workspace& workspace_;
};

}  // namespace mdr

#pragma once
// The two scratch tables of the journal entry screen in HM.db: wkdenpyo, the 20 lines the
// entry grid edits, and WTBL, the findings of the journal check. Both are dropped and created
// again each time the screen is shown.

#include "common/Money.h"
#include "journal/Voucher.h"
#include "store/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace mdr {

// Drops and creates WTBL and wkdenpyo in one script on the master database.
void recreateEntryTables(const Database& master);

// One row of wkdenpyo (one screen line).
struct EntryRow {
    int SNo = 0;
    double Sub_No = 0;  // a float: a line insert first stores its line under n - 0.1
    QDate Hizuke;
    VoucherSide debit, credit;  // bySubAccount is not kept in the table
    QString tekiyou1, tekiyou2;
    QString flgT;  // empty = NULL
    std::optional<int> flgU, flgV, flgW, flgBumon;
    QString Bumonmei;
    std::optional<int> cnect, Skisai, flgX, flgY, flgZ;

    VoucherSide& side(bool debitSide) { return debitSide ? debit : credit; }
    const VoucherSide& side(bool debitSide) const { return debitSide ? debit : credit; }
};

// Empties wkdenpyo and appends the rows, all in one transaction.
void fillEntryRows(const Database& master, const std::vector<EntryRow>& rows);
// Every row of wkdenpyo in Sub_No order.
std::vector<EntryRow> readEntryRows(const Database& master);
// Stores one row over the row with the same SNo and Sub_No (what the grid posts).
void postEntryRow(const Database& master, const EntryRow& row);

// One finding of the journal check (a row of WTBL).
struct CheckFinding {
    int SNo = 0;  // running number of the finding
    std::optional<int> BumonCD;
    int denpyoNo = 0;
    int denpyoSub = 0;
    QString LkamokuCD, RkamokuCD, LHkamokuCD, RHkamokuCD;
    QDate hizuke;
    QString Memo;
};

std::vector<CheckFinding> readFindings(const Database& master);

}  // namespace mdr

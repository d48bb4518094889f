#pragma once
// What the entry grid asks of the data while a line is typed: the account behind a code, the
// name of a sub-account, and the insertion and deletion of a screen line in wkdenpyo.

#include "store/Database.h"

#include <QString>

#include <optional>

namespace mdr {

// A kamoku row as the entry grid confirms a code against it.
struct EntryAccount {
    QString code;
    QString name;  // 科目名 as stored
    int FlgA = 0;  // 0: a posting account; otherwise a heading, total or blank row
    int FlgD = 0;  // 1: kept by sub-account
    QString FlgF;  // tax flag as text, empty = none

    bool isPosting() const { return FlgA == 0; }
};

// The account with exactly this code; nullopt when there is none (an empty code included).
std::optional<EntryAccount> lookupEntryAccount(const Database& unit, const QString& code);

// 補助科目名 of (account, sub-account); nullopt when there is no such sub-account.
std::optional<QString> lookupSubAccountName(const Database& unit, const QString& accountCode, const QString& subCode);

// A screen line holds something that a line insert would push off the end: a code, an amount
// or a description on either side.
bool entryLineHasContent(const Database& master, int position);

// "行挿入": an empty line above `position` (1..19): line 20 is dropped, the new line is stored
// under position - 0.1 and all 20 lines are numbered 1..20 again in their order. Every line
// gets the voucher number `sno`. One transaction.
void insertEntryLine(const Database& master, int sno, int position);

// "行削除": the line at `position` goes, the others are numbered 1..19 in their order and an
// empty line 20 is appended. Every line gets the voucher number `sno`. One transaction.
void deleteEntryLine(const Database& master, int sno, int position);

}  // namespace mdr

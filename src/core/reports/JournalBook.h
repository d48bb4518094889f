#pragma once
// The journal book (仕訳日記帳): every journal line of a period in date order, as the book
// prints it under one heading per date.

#include "reports/ReportRows.h"
#include "store/AppState.h"

#include <QDate>

namespace mdr {

// "実　　行" of the journal book dialog: stores the period in Head and 施設名 without its
// half-width and full-width blanks.
void prepareJournalBook(const Database& unit, QDate from, QDate to);

// The lines of denpyou1 dated within the period, both ends included, in (hizuke, SNo, Sub_No)
// order. Each row: hizuke, SNo, Sub_No, 伝票番号 ("SNo - Sub_No"), and per side (L debit,
// R credit) code (Lcode), account name without blanks (L科目名), sub-account code and name
// (LHcode, LHkamoku), amount (Lkingaku), tax category and its label (LflgS, LkubunS; the
// label empty for codes without one and for none); then tekiyou1, tekiyou2, FlgX, FlgXmei
// (the name of the special-notation item) and cnect.
ReportRows journalBookRows(const Database& unit, const AppState& state, QDate from, QDate to);

}  // namespace mdr

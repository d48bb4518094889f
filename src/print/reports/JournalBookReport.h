#pragma once
// The journal book (仕訳日記帳): the lines of a period under one heading per date, with the
// day's totals, from the rows of reports/JournalBook.h.

#include "ReportParts.h"
#include "reports/JournalBook.h"
#include "reports/JournalPrintChoices.h"
#include "store/AppState.h"

namespace mdr::print {

struct JournalBookOptions {
    bool dailyPageBreak = true;  // "日次改ページ": each date on a new page; "連続印刷": none
    QDate from, to;              // the period of the heading
};

// A4 portrait: the title block on the first page, the column headings at each date (and again
// on each page a date continues on), "日　合　計" after each date, page numbers at the foot.
ReportDefinition journalBookReport(const JournalBookOptions& options, const ReportHeading& heading);

// "実　　行" of the journal book dialog, as the dialog and the CLI run it: checks the period
// (an invalid date refuses with the period message and stores nothing), stores it and the
// blank-free 施設名 in Head and the page-break choice in Regist, then reads and lays out the
// lines. A period without lines gives kNothingToPrint.
PrintResult runJournalBookPrint(const Database& master, const Database& unit, const AppState& state, QDate from,
                                QDate to, int pageBreak);

}  // namespace mdr::print

#pragma once
// "訂正・削除履歴", printed from the history screen: the records found, each with its lines
// before and after the change side by side.

#include "ReportParts.h"
#include "journal/JournalHistory.h"

#include <vector>

namespace mdr::print {

ReportDefinition journalHistoryReport(const ReportHeading& heading);

// The rows of the records: one row a line image, the record's own columns on its first row.
ReportRows journalHistoryRows(const std::vector<HistoryRecord>& records);

// No record gives kNothingToPrint.
PrintResult runJournalHistoryPrint(const ReportHeading& heading, const std::vector<HistoryRecord>& records);

}  // namespace mdr::print

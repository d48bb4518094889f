#pragma once
// Index labels for a ledger binder: an A4 sheet of 42 tab labels in 6 columns (at 0, 33, 66,
// 99, 132 and 165 mm) and 7 rows; each label carries an account's name twice, once on each
// half of the folded tab.

#include "ReportParts.h"
#include "reports/LedgerIndexLabels.h"

namespace mdr::print {

inline constexpr int kIndexLabelColumns = 6;
inline constexpr double kIndexLabelPitch = 33;  // mm between the left edges of two columns

ReportDefinition indexLabelReport(double fontSize);

// The names as rows of the sheet.
ReportRows indexLabelRows(const QStringList& names);

// Reads the names of the choices and lays the sheets out; the choice's refusal when no group
// is ticked.
PrintResult runIndexLabelPrint(const Database& unit, const IndexLabelChoices& choices, double fontSize);

}  // namespace mdr::print

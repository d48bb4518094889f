#pragma once
// "勘定科目一覧表", printed from the account editor: the chart of accounts in code order with
// its flags.

#include "ReportParts.h"

namespace mdr::print {

// Captions "科目コード", "科　目　名", "flgA", "消費税", "flgB", "flgC", "小科目", "補助科目" over
// code, 科目名, FlgA, FlgF, FlgB, FlgC, FlgE, FlgD.
ReportDefinition accountListReport(const ReportHeading& heading);

// Reads the chart and lays the list out; an empty chart gives kNothingToPrint.
PrintResult runAccountListPrint(const Database& unit);

}  // namespace mdr::print

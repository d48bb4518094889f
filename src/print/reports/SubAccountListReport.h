#pragma once
// "補助科目一覧表", printed from the account editor: every sub-account with its account.

#include "ReportParts.h"

namespace mdr::print {

// Captions "科目コード", "科　目　名", "補助科目コード", "補助科目名" over code, 科目名, hojo_CD,
// 補助科目名.
ReportDefinition subAccountListReport(const ReportHeading& heading);

// Reads the sub-accounts and lays the list out; none gives kNothingToPrint.
PrintResult runSubAccountListPrint(const Database& unit);

}  // namespace mdr::print

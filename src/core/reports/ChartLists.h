#pragma once
// The rows of the two lists the account editor prints: the chart of accounts and the
// sub-accounts.

#include "reports/ReportRows.h"

namespace mdr {

// "勘定科目一覧表": every kamoku row in code order with code, 科目名 (blanks kept: they indent
// the chart), FlgA, FlgF, FlgB, FlgC, FlgE and FlgD.
ReportRows accountListRows(const Database& unit);

// "補助科目一覧表": every sub-account in (kamoku_CD, hojo_CD) order with code (its account's
// code), 科目名 (the account's name, empty when the account is gone from the chart), hojo_CD
// and 補助科目名.
ReportRows subAccountListRows(const Database& unit);

}  // namespace mdr

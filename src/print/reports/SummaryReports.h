#pragma once
// The prints of the two summaries of an account: by sub-account ("…の補助科目による金額集計"),
// by description ("…の摘要名による金額集計") and the voucher lines of one description
// ("…の明細書印刷"). A4 portrait; the title with the period at the right (and the user's name at
// the left on the two summaries); "page / pages" at the foot.

#include "ReportParts.h"
#include "reports/Summaries.h"
#include "reports/TrialBalance.h"

namespace mdr::print {

// Captions "補助科目名" (over the codes and the name), "前　残　額", "借　　方", "貸　　方",
// "当　残　額"; "合　　計" with the sums of the four amounts after the last row.
ReportDefinition subAccountSummaryReport(const QString& accountName, const BookHeading& heading);

// Captions "摘　要　名", "件数", "前　残　額", "借　　方", "貸　　方", "当　残　額"; "合　　計"
// with the sums of the four amounts after the last row.
ReportDefinition descriptionSummaryReport(const QString& label, const BookHeading& heading);

// Captions "日　付" over "伝票番号", "相　手　科　目", "摘　要　名", "繰越額", "借　　方",
// "貸　　方"; the date and the voucher number only when they change; the sums of the three
// amounts after the last row.
ReportDefinition descriptionDetailReport(const QString& description, const BookHeading& heading);

PrintResult runSubAccountSummaryPrint(const Database& unit, const AppState& state, const QString& accountCode,
                                      const QString& accountName);
// label: the account name without blanks, as the summary's heading shows it.
PrintResult runDescriptionSummaryPrint(const Database& unit, const AppState& state, const QString& accountCode,
                                       const QString& label, bool hideZeroClosing);
// The rows of WTBL (made by buildDescriptionDetails) of one description.
PrintResult runDescriptionDetailPrint(const Database& master, const Database& unit, const AppState& state,
                                      const QString& description);

}  // namespace mdr::print

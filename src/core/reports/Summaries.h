#pragma once
// The two summaries of one account opened from the trial balance: by sub-account (補助科目集計,
// from the balances of hojokamoku) and by description (摘要名による集計, from WTBL7), with the
// description's voucher lines (the scratch table WTBL of HM.db) behind the detail print.

#include "common/Money.h"
#include "reports/ReportRows.h"
#include "store/Database.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace mdr {

// --- sub-account summary ---

// One sub-account of the account, as the last run of the balance computation left it.
struct SubAccountSummaryRow {
    QString accountCode;                                    // kamoku_CD
    QString code;                                           // hojo_CD
    QString name;                                           // 補助科目名
    std::optional<Money> previous, debit, credit, closing;  // 前残高, 借方, 貸方, 残高合計
};

// Captions of the grid: "コード番号", "補助科目名", "前残高", "借方", "貸方", "残高合計".
QStringList subAccountSummaryCaptions();
// The sub-accounts of the account in (kamoku_CD, hojo_CD) order.
std::vector<SubAccountSummaryRow> subAccountSummaryRows(const Database& unit, const QString& accountCode);
// The texts of a row: the code, the name and the amounts as "#,###".
QStringList subAccountSummaryTexts(const SubAccountSummaryRow& row);
// The footer: empty under code and name, the column totals as "%.0n".
QStringList subAccountSummaryFooter(const std::vector<SubAccountSummaryRow>& rows);

// Rows of the print: 科目補助 (account code, a blank, sub-account code), 補助科目名, 前残高, 借方,
// 貸方, 残高合計 (Money).
ReportRows subAccountSummaryPrintRows(const std::vector<SubAccountSummaryRow>& rows);

// --- description summary ---

// One WTBL7 row of the account.
struct DescriptionSummaryRow {
    QString description;                   // tekiyoumei
    qint64 count = 0;                      // Cnt
    Money before, debit, credit, closing;  // kin0, kinL, kinR, kin1
};

// Captions of the grid: "摘　　要　　名", "件数", "前残高", "借方", "貸方", "残高合計".
QStringList descriptionSummaryCaptions();
// The WTBL7 rows whose code is the account's, by description; with hideZeroClosing ("残高合計0円"
// = "表示しない") without those whose closing amount kin1 is 0. Builds WTBL7 first when the last
// computation left it to be built (ensureDescriptionTotals). None when the balances were never
// computed (no WTBL7).
std::vector<DescriptionSummaryRow> descriptionSummaryRows(const Database& unit, const QString& accountCode,
                                                          bool hideZeroClosing);
// The texts of a row: the description, the count and the amounts as "#,#" (zero empty).
QStringList descriptionSummaryTexts(const DescriptionSummaryRow& row);
// The footer: empty under the description, the totals of the count and the four amounts as "%.0n".
QStringList descriptionSummaryFooter(const std::vector<DescriptionSummaryRow>& rows);

// Rows of the print: tekiyoumei, Cnt, kin0, kinL, kinR, kin1 (Money).
ReportRows descriptionSummaryPrintRows(const std::vector<DescriptionSummaryRow>& rows);

// --- the voucher lines behind the descriptions (WTBL of HM.db) ---

// Drops and re-creates WTBL in the master database and fills it with every voucher side of
// denpyou1 whose account is `accountCode`, in (SNo, Sub_No) order, the debit side of a line
// before its credit side. Head.会計期首, 自期日 and 至期日 give the fiscal start, the first and
// the last day: a side dated from the fiscal start to the day before the first day gives a
// row with kurikoshi (the amount, negated when it is on the side opposite to the account's
// FlgC); a side dated inside the period a row with Lkin or Rkin. Other dates give no row.
// Every line counts whatever the adjustment-voucher choice; amounts are the voucher's own.
// One transaction on the master database. Returns the number of rows.
int buildDescriptionDetails(const Database& master, const Database& unit, const QString& accountCode);

// The rows of WTBL whose description key is `description`, in SNo order: SNo, ID, SubID,
// tekimeiID, hizuke (QDate), tekimei, aitekamoku, kurikoshi, Lkin, Rkin (Money).
ReportRows descriptionDetailRows(const Database& master, const QString& description);

}  // namespace mdr

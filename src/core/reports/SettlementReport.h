#pragma once
// The settlement report (決算報告書): the values of the unit's Head row it edits (the fiscal
// period number and the three appropriated amounts), its note kept as rich text in "Memo1.rih"
// of the unit folder, and the data of its five documents: the cover, the balance sheet in two
// columns built in the scratch table WTBL of HM.db, the income and manufacturing statements and
// the statement of appropriation of profit.

#include "common/Money.h"
#include "common/Outcome.h"
#include "reports/ReportRows.h"
#include "reports/StatementBook.h"

#include <QDate>

#include <optional>

namespace mdr {

inline constexpr char kSettlementNoteFile[] = "Memo1.rih";

// Head.PM6, kin1, kin2 and kin3.
struct SettlementValues {
    std::optional<int> periodNumber;  // 会計期数
    std::optional<Money> dividends;   // 配当金
    std::optional<Money> bonuses;     // 役員賞与
    std::optional<Money> reserve;     // 任意積立金
};
SettlementValues readSettlementValues(const Database& unit);
void storeSettlementValues(const Database& unit, const SettlementValues& values);

// The cover: "第　　", the period number, "　　期"; the period line; then the company, K2 with
// the representative, the postal code, the address and the telephone.
struct SettlementCover {
    QString periodNumberLine;
    QString periodLine;
    QString companyName;
    QString representativeLine;
    QString postalCode;
    QString address;
    QString phone;
};
SettlementCover readSettlementCover(const Database& unit, int calendarMode);

// Builds the balance sheet in two columns into WTBL of `master` (dropped and created again) in
// one transaction: the asset side (FlgB 1, FlgC 0) on the left, liabilities and capital (FlgC 1)
// on the right, each from line 1 on, rows up to FlgA 4 (a NULL FlgA counting as 0); the side
// totals (FlgA 5) are returned, not listed.
struct TwoColumnTotals {
    Money left;
    Money right;
};
TwoColumnTotals buildTwoColumnBalanceSheet(const Database& master, const Database& unit);
// The lines of WTBL by SNo: SNo, 借方code, 借方科目, 借方金額, LflgA, LflgB, LflgC, 貸方code,
// 貸方科目, 貸方金額, RflgA, RflgB, RflgC (amounts as Money).
ReportRows twoColumnRows(const Database& master);

// The rows of the income (or manufacturing) statement of the report: code, 科目名, FlgA and
// 残高合計 of the section's rows but its side totals, by code.
ReportRows settlementStatementRows(const Database& unit, FinancialStatement statement);

// The appropriation of profit: U the balance-sheet profit line (FlgE 10, the last by code; 0
// without one), D, B, R the amounts of Head, S = D + B + R and U − S carried forward.
struct Appropriation {
    Money unappropriated, dividends, bonuses, reserve, total, carriedForward;
};
Appropriation readAppropriation(const Database& unit);

// The note: the text of "Memo1.rih" (empty when there is none) and writing it back as RTF.
QString readSettlementNote(const QString& unitFolder);
Outcome writeSettlementNote(const QString& unitFolder, const QString& text);

// The texts of the unit the documents print under their titles.
struct SettlementHeading {
    QString companyName;         // 法人名
    QString representativeLine;  // K2 and 代表者
    QString balanceSheetDate;    // DspDate kind 0 of 至期日
    QString periodText;          // kind 1 of 自期日, kind 2 of 至期日
};
SettlementHeading readSettlementHeading(const Database& unit, int calendarMode);

// The screen's service.
class SettlementReport {
public:
    explicit SettlementReport(Workspace& workspace);

    SettlementValues values() const;
    void store(const SettlementValues& values);
    QString companyName() const;
    QString note() const;
    Outcome storeNote(const QString& text);

private:
    Workspace& workspace_;
};

}  // namespace mdr

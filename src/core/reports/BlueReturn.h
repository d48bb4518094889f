#pragma once
// The blue-return statement (青色申告決算書, the general form 一般用) from the books: every line of
// its four pages computed from the balances the last computation left, the monthly totals of
// the fiscal year and the sub-accounts.
//
// Accounts reach the form through a mapping kept in the unit (table BlueReturnMap): each posting
// account of the chart is mapped to at most one target line of the form. A unit without a
// mapping gets the default one, made from the account names of the sole-proprietor charts. An
// account's amount enters its line with its sign when the account sits on the line's side
// (debit for costs and assets, credit for income and liabilities) and negated otherwise, so
// that 売上値引△ lowers 売上 and 期末商品棚卸高△ prints as a positive closing stock.

#include "common/Money.h"
#include "reports/BlueReturnDeduction.h"
#include "reports/MonthlyTotals.h"
#include "reports/StatementBook.h"
#include "reports/Summaries.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mdr {

class Workspace;

// The statement a target line takes its accounts from.
enum class BlueReturnSection { Income = 2, Balance = 1, Manufacturing = 3 };

// A line of the form that accounts can be mapped to.
struct BlueReturnTarget {
    const char* key;
    const char* caption;
    BlueReturnSection section;
    int side;   // 0 debit (costs, assets), 1 credit (income, liabilities, deductions from cost)
    bool free;  // a blank line of the form: its caption is the names of its accounts
};

// Every target in the order of the form.
const std::vector<BlueReturnTarget>& blueReturnTargets();
const BlueReturnTarget* findBlueReturnTarget(const QString& key);

// A posting account as the mapping sees it.
struct BlueReturnAccount {
    QString code;
    QString name;  // 科目名 as stored
    BlueReturnSection section;
    int side = 0;     // FlgC
    int special = 0;  // FlgE
    Money previous;   // 前残高
    Money closing;    // 残高合計

    bool hasFigures() const { return !previous.isZero() || !closing.isZero(); }
};

// The name as the form shows it: without blanks, the △ mark and a prefix up to "／" ("原／雑　　　費" → "雑費").
QString blueReturnAccountName(const QString& name);

// The default target of an account of the sole-proprietor charts; empty when it has none
// (spare accounts without a name, the profit rows, 諸口). `freeUsed` counts the blank lines
// already given in each section, so the other accounts fill them in order.
using BlueReturnMapping = QHash<QString, QString>;  // account code → target key
BlueReturnMapping defaultBlueReturnMapping(const std::vector<BlueReturnAccount>& accounts);

// One printed line: its page (1..4), its number on the page, its caption and its amounts.
// Lines with two amounts: the months of page 2 (売上, 仕入) and page 4 (期首, 期末).
struct BlueReturnLine {
    int page = 1;
    int number = 0;
    QString key;
    QString caption;
    std::optional<Money> amount;
    std::optional<Money> second;
};

// What the form is computed from.
struct BlueReturnInput {
    std::vector<BlueReturnAccount> accounts;
    BlueReturnMapping mapping;
    std::vector<MonthlyRow> monthly;                // income statement rows of the movement view
    QStringList monthCaptions;                      // "1月" … in fiscal order
    std::vector<SubAccountSummaryRow> subAccounts;  // of the accounts mapped to 利子割引料 and 地代家賃
    BlueReturnSettings settings;
    int year = 0;    // 年分
    QDate from, to;  // the computed period
};

// The proprietor as the unit's Head row holds them: 氏名 is the representative when one is
// entered (the company name is then the trade name, 屋号), otherwise the company name.
struct BlueReturnParticulars {
    QString name;
    QString tradeName;
    QString address;
    QString telephone;
};

struct BlueReturnForm {
    std::vector<BlueReturnLine> lines;
    BlueReturnParticulars particulars;
    int year = 0;
    QDate from, to;
    BlueReturnSettings settings;
    bool manufacturing = false;  // the chart has manufacturing accounts: page 4 shows 製造原価の計算

    // The first line of `key`, or nullptr.
    const BlueReturnLine* find(const QString& key) const;
    Money amount(const QString& key) const;  // zero when the line is missing or empty
    std::vector<BlueReturnLine> page(int page) const;
};

BlueReturnForm computeBlueReturn(const BlueReturnInput& input);

// The warning before printing when accounts with figures map to no line, and the note after
// each such account on the command line.
inline constexpr char kBlueReturnUnmappedWarning[] =
    "次の科目は青色申告決算書のどの行にも割り当てられていません。このまま印刷しますか？";
inline constexpr char kBlueReturnUnmappedNote[] = "どの行にも割り当てられていません";

// Keys of the computed lines that the tests and the print read.
inline constexpr char kBlueSalesTotal[] = "salesTotal";               // ① 売上（収入）金額
inline constexpr char kBlueGrossProfit[] = "grossProfit";             // ⑦ 差引金額
inline constexpr char kBlueExpenseTotal[] = "expenseTotal";           // ㉜ 計
inline constexpr char kBlueNetBeforeReserves[] = "netAmount";         // ㉝ 差引金額
inline constexpr char kBlueIncomeBefore[] = "incomeBeforeDeduction";  // ㊶
inline constexpr char kBlueDeduction[] = "deduction";                 // ㊷
inline constexpr char kBlueIncome[] = "income";                       // ㊸
inline constexpr char kBlueMonth[] = "month";                         // page 2, one per month
inline constexpr char kBlueMonthTotal[] = "monthTotal";               // page 2 計
inline constexpr char kBlueAssetTotal[] = "assetTotal";               // page 4 資産 合計
inline constexpr char kBlueLiabilityTotal[] = "liabilityTotal";       // page 4 負債・資本 合計

// The form's service: settings and mapping of the open unit, and the computed form.
class BlueReturnService {
public:
    explicit BlueReturnService(Workspace& workspace);

    BlueReturnSettings settings() const;
    void saveSettings(const BlueReturnSettings& settings);

    // The posting accounts of the three statements with their last computed balances.
    std::vector<BlueReturnAccount> accounts() const;
    // The stored mapping; the default one is stored first when the unit has none.
    BlueReturnMapping mapping();
    // Replaces the accounts of one target (every other target keeps its accounts; an account
    // moved here leaves its old target), in one transaction.
    void mapAccounts(const QString& targetKey, const QStringList& codes);
    // Replaces the stored mapping by the default one.
    void resetMapping();
    // The posting accounts with a figure that map to no line: the warning before printing.
    std::vector<BlueReturnAccount> unmappedAccounts();

    // Computes the monthly totals of the fiscal year (the scratch table of the monthly screen)
    // and the form from them and the balances of the last computation.
    BlueReturnForm compute();

private:
    void storeMapping(const BlueReturnMapping& mapping);
    Workspace& workspace_;
};

}  // namespace mdr

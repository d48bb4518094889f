#include "engine/BalanceEngine.h"

#include "engine/ChartRollUp.h"
#include "engine/PostVouchers.h"
#include "store/FastPageFreeing.h"

#include <QStringList>

namespace mdr {

using namespace engine;

namespace {

constexpr int kFirstCode = 1000;
constexpr int kLastCode = 9999;

// Without a rowid the table is its key's B-tree alone: each row is written once, not once in the
// table and again in the key's index (a journal with many different descriptions has as many rows).
// The build writes the new summary beside any old one and swaps them at the end of its transaction:
// the new rows then go into pages that were free when the transaction began (or past the end of
// the file), which the rollback journal need not copy, where pages freed by dropping the old table
// first would each be copied into the journal before their reuse.
constexpr char kNewDescriptionTableScript[] =
    "DROP TABLE IF EXISTS WTBL7_new;"
    "CREATE TABLE WTBL7_new ("
    "\"code\" VARCHAR(5), \"FlgC\" INTEGER, \"tekiyoumei\" VARCHAR(60), "
    "\"kin0\" MONEY, \"kinL\" MONEY, \"kinR\" MONEY, \"kin1\" MONEY, \"kin2\" MONEY, \"Cnt\" INTEGER, "
    "PRIMARY KEY (\"code\",\"FlgC\",\"tekiyoumei\")) WITHOUT ROWID;";
constexpr char kSwapDescriptionTablesScript[] =
    "DROP TABLE IF EXISTS WTBL7;"
    "ALTER TABLE WTBL7_new RENAME TO WTBL7;";
constexpr char kDropDescriptionTableScript[] = "DROP TABLE IF EXISTS WTBL7;";

// The description summary a run of the balance computation left to be built: one row, the
// period and the adjustment-voucher choice of that run (dates NULL when invalid). No row once
// it is built; no table when no run of this program computed the unit.
constexpr char kDueTable[] = "DescriptionTotalsDue";
constexpr char kDueTableScript[] =
    "CREATE TABLE IF NOT EXISTS DescriptionTotalsDue ("
    "fiscalStart DATE, periodStart DATE, periodEnd DATE, adjustmentMode INTEGER);"
    "DELETE FROM DescriptionTotalsDue;";
constexpr char kDueInsert[] =
    "INSERT INTO DescriptionTotalsDue (fiscalStart, periodStart, periodEnd, adjustmentMode) "
    "VALUES (:fiscalStart, :periodStart, :periodEnd, :adjustmentMode)";
constexpr char kDueQuery[] = "SELECT fiscalStart, periodStart, periodEnd, adjustmentMode FROM DescriptionTotalsDue";
constexpr char kDueClear[] = "DELETE FROM DescriptionTotalsDue";

int flagOf(const Statement& row, int column) { return row.isNull(column) ? kNullFlag : row.integer(column); }

Amount amountOf(const Statement& row, int column) { return Money::fromVariant(row.value(column)); }

QVariant variantOf(const Amount& amount) { return amount ? amount->toVariant() : QVariant(); }

std::vector<ChartRow> loadChart(const Database& unit) {
    Statement rows = unit.prepare(
        QStringLiteral("SELECT rowid, code, FlgA, FlgB, FlgC, FlgE, \"期首繰越\", \"予算\" FROM kamoku ORDER BY code"));
    std::vector<ChartRow> chart;
    while (rows.step()) {
        ChartRow row;
        row.rowId = rows.int64(0);
        row.code = rows.text(1);
        bool ok = false;
        row.slot = row.code.trimmed().toInt(&ok);
        if (!ok || row.slot < kFirstCode || row.slot > kLastCode)
            throw DbError(
                unit.path(), QStringLiteral("computeBalances"),
                QString::fromUtf8(kCalcBadAccountCode).arg(rows.isNull(1) ? QStringLiteral("NULL") : row.code));
        row.FlgA = flagOf(rows, 2);
        row.FlgB = flagOf(rows, 3);
        row.FlgC = flagOf(rows, 4);
        row.FlgE = flagOf(rows, 5);
        row[kOpening] = amountOf(rows, 6);
        row.budget = amountOf(rows, 7);
        chart.push_back(std::move(row));
    }
    return chart;
}

// The columns a run starts from: movements cleared, 前残高 from 期首繰越, the memo row's
// 期首繰越 cleared first (so that its 前残高 starts from 0 on every run, not only from the
// second), and the brought-forward profit moved from the balance sheet to the income statement.
void prepareBalances(std::vector<ChartRow>& chart) {
    for (ChartRow& row : chart) {
        if (row.FlgE == kProfitMemo) row[kOpening] = Money();
        row[kBefore] = row[kOpening];
        row[kDebit] = row[kCredit] = row[kMovement] = row[kClosing] = row[kDifference] = Money();
        row.ratio = 0.0;
    }
    const ChartRow* broughtForward = firstWithRole(chart, kProfitBroughtForwardBS);
    const Amount carried = broughtForward ? (*broughtForward)[kOpening] : Amount();
    for (ChartRow& row : chart) {
        if (row.FlgE == kProfitBroughtForwardPL) row[kBefore] = carried;
        if (row.FlgE == kProfitBroughtForwardBS) row[kBefore] = Money();
    }
}

void addTax(std::vector<ChartRow>& chart, int role, const SlotTotals& tax) {
    for (ChartRow& row : chart) {
        if (row.FlgE != role) continue;
        row[kBefore] = sqlAdd(row[kBefore], tax.before);
        row[kDebit] = sqlAdd(row[kDebit], tax.debit);
        row[kCredit] = sqlAdd(row[kCredit], tax.credit);
    }
}

// 比: 100 × 残高合計 ÷ 予算 on income-statement rows other than side totals.
void computeRatios(std::vector<ChartRow>& chart) {
    for (ChartRow& row : chart) {
        if (row.FlgB != kIncomeStatement || row.FlgA == kNullFlag || row.FlgA == 5) continue;
        if (!row.budget || row.budget->isZero()) continue;
        const Amount& closing = row[kClosing];
        row.ratio =
            closing ? std::optional<double>(100.0 * closing->toDouble() / row.budget->toDouble()) : std::nullopt;
    }
}

// The memo row of the year's profit: plus the profit row, minus the brought-forward row.
void completeProfitMemo(std::vector<ChartRow>& chart) {
    const ChartRow* profit = firstWithRole(chart, kIncomeStatementProfit);
    const ChartRow* broughtForward = firstWithRole(chart, kProfitBroughtForwardPL);
    const Amount profitClosing = profit ? (*profit)[kClosing] : Amount();
    const Amount broughtForwardClosing = broughtForward ? (*broughtForward)[kClosing] : Amount();
    for (ChartRow& row : chart)
        if (row.FlgE == kProfitMemo)
            row[kClosing] = sqlSubtract(sqlAdd(row[kClosing], profitClosing), broughtForwardClosing);
}

void loadSubAccounts(const Database& unit, VoucherPosting& posting) {
    Statement rows = unit.prepare(QStringLiteral("SELECT rowid, kamoku_CD, hojo_CD, \"期首繰越\" FROM hojokamoku"));
    while (rows.step())
        posting.addSubAccount(rows.int64(0), rows.text(1), rows.text(2),
                              Money::fromVariant(rows.value(3)).value_or(Money()));
}

QVariant dateOrNull(QDate date) { return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(); }

// Runs a script with the freed pages of dropped tables left as they are (secure_delete FAST):
// the old summary's rows sum voucher lines that the same file holds anyway, and zeroing every
// page would write it twice more (the zeros and their journal copy).
void execWithoutZeroingFreedPages(const Database& unit, const char* script) {
    FastPageFreeing freeing(unit);
    unit.execScript(QString::fromUtf8(script));
}

// Drops the description summary of the previous run and records the rules of this one, whose
// summary ensureDescriptionTotals builds when it is first asked for.
void markDescriptionTotalsDue(const Database& unit, const PostingRules& rules) {
    execWithoutZeroingFreedPages(unit, kDropDescriptionTableScript);
    unit.execScript(QString::fromUtf8(kDueTableScript));
    Statement insert = unit.prepare(QString::fromUtf8(kDueInsert));
    insert.bind(":fiscalStart", dateOrNull(rules.fiscalStart))
        .bind(":periodStart", dateOrNull(rules.periodStart))
        .bind(":periodEnd", dateOrNull(rules.periodEnd))
        .bind(":adjustmentMode", rules.adjustmentMode);
    insert.run();
}

// The rules of the description summary that is due, nullopt when none is.
std::optional<PostingRules> dueDescriptionRules(const Database& unit) {
    if (!unit.tableExists(QString::fromLatin1(kDueTable))) return std::nullopt;
    Statement due = unit.prepare(QString::fromUtf8(kDueQuery));
    if (!due.step()) return std::nullopt;
    PostingRules rules;
    rules.fiscalStart = QDate::fromString(due.text(0), Qt::ISODate);
    rules.periodStart = QDate::fromString(due.text(1), Qt::ISODate);
    rules.periodEnd = QDate::fromString(due.text(2), Qt::ISODate);
    rules.adjustmentMode = due.isNull(3) ? kAdjustmentInclude : due.integer(3);
    rules.balances = false;
    rules.descriptions = true;
    return rules;
}

void writeChart(const Database& unit, const std::vector<ChartRow>& chart) {
    Statement update = unit.prepare(
        QStringLiteral("UPDATE kamoku SET \"期首繰越\"=:o, \"前残高\"=:b, \"借方\"=:d, \"貸方\"=:c, \"残高\"=:m, "
                       "\"残高合計\"=:t, \"差異\"=:x, \"比\"=:r WHERE rowid=:id"));
    for (const ChartRow& row : chart) {
        update.bind(":o", variantOf(row[kOpening]))
            .bind(":b", variantOf(row[kBefore]))
            .bind(":d", variantOf(row[kDebit]))
            .bind(":c", variantOf(row[kCredit]))
            .bind(":m", variantOf(row[kMovement]))
            .bind(":t", variantOf(row[kClosing]))
            .bind(":x", variantOf(row[kDifference]))
            .bind(":r", row.ratio ? QVariant(*row.ratio) : QVariant())
            .bind(":id", row.rowId);
        update.run();
    }
}

// Sub-accounts: 残高 by the parent account's side, 残高合計 = 前残高 + 残高, 差異 = 0.
void writeSubAccounts(const Database& unit, const std::vector<ChartRow>& chart, const VoucherPosting& posting) {
    Statement update = unit.prepare(
        QStringLiteral("UPDATE hojokamoku SET \"前残高\"=:b, \"借方\"=:d, \"貸方\"=:c, \"残高\"=:m, \"残高合計\"=:t, "
                       "\"差異\"=0 WHERE rowid=:id"));
    for (const SubAccountTotals& sub : posting.subAccounts) {
        const int side = sub.parent >= 0 ? chart[sub.parent].FlgC : kNullFlag;
        Money movement;
        if (side == 0) movement = sub.debit - sub.credit;
        if (side == 1) movement = sub.credit - sub.debit;
        update.bind(":b", sub.before.toVariant())
            .bind(":d", sub.debit.toVariant())
            .bind(":c", sub.credit.toVariant())
            .bind(":m", movement.toVariant())
            .bind(":t", (sub.before + movement).toVariant())
            .bind(":id", sub.rowId);
        update.run();
    }
}

}  // namespace

void computeBalances(const Database& unit, const AppState& state, QDate fiscalStart, QDate periodStart, QDate periodEnd,
                     const CalcProgress& progress) {
    Transaction transaction(unit);

    std::vector<ChartRow> chart = loadChart(unit);
    prepareBalances(chart);

    PostingRules rules;
    rules.fiscalStart = fiscalStart;
    rules.periodStart = periodStart;
    rules.periodEnd = periodEnd;
    rules.adjustmentMode = state.adjustmentMode;
    rules.taxBasis = state.taxBasis;
    rules.roundingMode = state.roundingMode;
    rules.descriptions = false;
    VoucherPosting posting(chart, rules);
    loadSubAccounts(unit, posting);
    posting.run(unit, progress);

    for (size_t i = 0; i < chart.size(); ++i) {
        ChartRow& row = chart[i];
        const SlotTotals& totals = posting.totalsOfRow(static_cast<int>(i));
        row[kBefore] = totals.before;
        row[kDebit] = totals.debit;
        row[kCredit] = totals.credit;
    }
    addTax(chart, kInputTax, posting.inputTax);
    addTax(chart, kOutputTax, posting.outputTax);

    rollUpStatement(chart, kManufacturingStatement);
    transferManufacturingCost(chart);
    postProfit(chart);
    rollUpBalanceSheet(chart);
    rollUpStatement(chart, kIncomeStatement);
    computeRatios(chart);
    completeProfitMemo(chart);

    writeChart(unit, chart);
    writeSubAccounts(unit, chart, posting);
    markDescriptionTotalsDue(unit, rules);
    settleBalanceColumns(unit);
    transaction.commit();
}

void ensureDescriptionTotals(const Database& unit, const CalcProgress& progress) {
    if (!dueDescriptionRules(unit)) return;  // built, or never computed: nothing to write
    Transaction transaction(unit);
    // Read again inside the transaction: another connection may have built it meanwhile.
    const std::optional<PostingRules> rules = dueDescriptionRules(unit);
    if (!rules) return;
    unit.execScript(QString::fromUtf8(kNewDescriptionTableScript));
    const std::vector<ChartRow> chart = loadChart(unit);
    VoucherPosting posting(chart, *rules);
    posting.run(unit, progress);
    posting.writeDescriptions(unit, QStringLiteral("WTBL7_new"));
    execWithoutZeroingFreedPages(unit, kSwapDescriptionTablesScript);
    unit.exec(QString::fromUtf8(kDueClear));
    transaction.commit();
}

void settleBalanceColumns(const Database& unit) {
    static const char* const columns[] = {"補正額５", "予算", "前年度予算", "予算増減額", "期首繰越", "前残高",
                                          "借方",     "貸方", "残高",       "残高合計",   "差異"};
    // Every empty column 0, then every column of a heading row (FlgA NULL or 9, but not the
    // memo row FlgE 12) empty: two passes over the chart for all the columns at once.
    QStringList zeroed, emptied, empty;
    for (const char* name : columns) {
        const QString column = quoteIdentifier(QString::fromUtf8(name));
        zeroed << QStringLiteral("%1 = IFNULL(%1, 0)").arg(column);
        emptied << column + QStringLiteral(" = NULL");
        empty << column + QStringLiteral(" IS NULL");
    }
    Transaction transaction(unit);
    unit.exec(
        QStringLiteral("UPDATE kamoku SET %1 WHERE %2").arg(zeroed.join(u','), empty.join(QStringLiteral(" OR "))));
    unit.exec(QStringLiteral("UPDATE kamoku SET %1 WHERE (FlgA IS NULL OR FlgA = 9) AND FlgE IS NOT 12")
                  .arg(emptied.join(u',')));
    transaction.commit();
}

std::vector<AccountBalance> readBalances(const Database& unit) {
    Statement rows = unit.prepare(QStringLiteral(
        "SELECT code, \"科目名\", \"期首繰越\", \"前残高\", \"借方\", \"貸方\", \"残高\", \"残高合計\", \"差異\" "
        "FROM kamoku ORDER BY code"));
    std::vector<AccountBalance> balances;
    while (rows.step()) {
        AccountBalance balance{rows.text(0), rows.text(1), {}};
        for (int i = 0; i < 7; ++i) balance.amounts[i] = Money::fromVariant(rows.value(2 + i));
        balances.push_back(std::move(balance));
    }
    return balances;
}

}  // namespace mdr

/*
 * Computes the monthly-totals table WTBL in the master database from the unit's chart (kamoku) and
 * journal (denpyou1), and reads it back for the screen and a profit chart. computeMonthlyTotals
 * loads the chart and prepares its opening columns. MonthlyPosting then scans the journal once
 * into per-code, per-month debits and credits, splitting included tax off into the two tax
 * accounts when the tax basis is 1. The engine rolls up thirteen slices (the opening and each
 * month), and every row's figures are written in one transaction. readMonthlyRows and the
 * MonthlyTotals readers only see what the last compute stored.
 */
#include "reports/MonthlyTotals.h"

#include "engine/BalanceEngine.h"
#include "engine/ChartRollUp.h"
#include "engine/ColumnValues.h"
#include "store/Workspace.h"
#include "tax/IncludedTax.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mdr {

using namespace engine;

namespace {

// Every chart code must be an integer in kFirstCode..kLastCode; its value indexes the kSlots-long
// per-code arrays directly.
constexpr int kFirstCode = 1000;
constexpr int kLastCode = 9999;
constexpr int kSlots = 10000;
// Tax categories at or above this value are posted whole, with no included tax split off.
constexpr int kFirstUnsplitCategory = 20;

// WTBL is dropped and recreated on every computation, so it only ever holds the latest run.
constexpr char kTableScript[] =
    "DROP TABLE IF EXISTS WTBL;"
    "CREATE TABLE WTBL (\"code\" VARCHAR(5) PRIMARY KEY, \"科目名\" VARCHAR(40), "
    "\"FlgA\" SMALLINT, \"FlgB\" SMALLINT, \"FlgC\" SMALLINT, \"FlgD\" SMALLINT, \"FlgE\" SMALLINT, "
    "\"FlgF\" SMALLINT, \"FlgG\" SMALLINT, \"FlgH\" SMALLINT, \"予算\" MONEY, \"前残高\" MONEY, \"月合計\" MONEY, "
    "\"予算差異\" MONEY, \"M1\" MONEY, \"M2\" MONEY, \"M3\" MONEY, \"M4\" MONEY, \"M5\" MONEY, \"M6\" MONEY, "
    "\"M7\" MONEY, \"M8\" MONEY, \"M9\" MONEY, \"M10\" MONEY, \"M11\" MONEY, \"M12\" MONEY, \"M13\" MONEY, "
    "\"M14\" MONEY, \"M15\" MONEY);"
    "CREATE INDEX \"FlgCBcode\" ON WTBL (\"FlgC\", \"FlgB\", \"code\");";

constexpr char kJournalQuery[] = "SELECT hizuke, Lcode, Rcode, Lkingaku, Rkingaku, LflgS, RflgS, FlgU FROM denpyou1";
// The enumerators must stay in the column order of kJournalQuery.
enum JournalColumn { cDate, cLcode, cRcode, cLkingaku, cRkingaku, cLflgS, cRflgS, cFlgU };

// A NULL flag stays nullopt so that WTBL can store NULL again.
std::optional<int> flagOf(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

// The engine sees a NULL flag as kNullFlag.
int engineFlag(const std::optional<int>& flag) { return flag.value_or(kNullFlag); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Does no checking of its own; callers confirm every character is a digit first.
int digits(const char* text, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// A DATE column as (year, month × 100 + day); {0, 0} when it holds no date.
std::pair<int, int> readYearMonth(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) return {0, 0};
    const int bytes = sqlite3_value_bytes(value);
    // Fast path for "YYYY-MM-DD…": "2024-04-15" gives {2024, 415}. Month and day are not
    // range-checked here.
    if (bytes >= 10 && text[4] == '-' && text[7] == '-' && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
        isDigit(text[3]) && isDigit(text[5]) && isDigit(text[6]) && isDigit(text[8]) && isDigit(text[9])) {
        // Read as the balance computation reads it, so that both count the same lines.
        return {digits(text, 4), digits(text + 5, 2) * 100 + digits(text + 8, 2)};
    }
    // Fallback: trims the text, keeps 10 characters and accepts slashes, so "2024/04/15" also
    // gives {2024, 415}. Text QDate rejects gives {0, 0}, which run() skips.
    QString raw = QString::fromUtf8(text, bytes).trimmed().left(10).replace(QLatin1Char('/'), QLatin1Char('-'));
    const QDate date = QDate::fromString(raw, Qt::ISODate);
    if (!date.isValid()) return {0, 0};
    return {date.year(), date.month() * 100 + date.day()};
}

// Lets unique_ptr finalize the raw statement on every exit from run(), including a throw.
struct StatementDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// The chart as WTBL copies it, with the engine's view of each row beside it.
struct ChartEntry {
    MonthlyRow row;
    ChartRow engineRow;
};

// Rows come in code order. A code that is not an integer in 1000..9999 throws DbError, and a NULL
// code is reported as "NULL".
std::vector<ChartEntry> loadChart(const Database& unit) {
    Statement rows = unit.prepare(QStringLiteral(
        "SELECT code, \"科目名\", FlgA, FlgB, FlgC, FlgD, FlgE, FlgF, FlgG, FlgH, \"期首繰越\", \"予算\" "
        "FROM kamoku ORDER BY code"));
    std::vector<ChartEntry> chart;
    while (rows.step()) {
        ChartEntry entry;
        MonthlyRow& row = entry.row;
        row.code = rows.text(0);
        row.name = rows.text(1);
        row.FlgA = flagOf(rows, 2);
        row.FlgB = flagOf(rows, 3);
        row.FlgC = flagOf(rows, 4);
        row.FlgD = flagOf(rows, 5);
        row.FlgE = flagOf(rows, 6);
        row.FlgF = flagOf(rows, 7);
        row.FlgG = flagOf(rows, 8);
        row.FlgH = flagOf(rows, 9);
        row.budget = Money::fromVariant(rows.value(11));

        ChartRow& engineRow = entry.engineRow;
        bool ok = false;
        engineRow.code = row.code;
        // The slot is the code's integer value and serves as its index into MonthlyPosting's
        // arrays.
        engineRow.slot = row.code.trimmed().toInt(&ok);
        if (!ok || engineRow.slot < kFirstCode || engineRow.slot > kLastCode)
            throw DbError(
                unit.path(), QStringLiteral("computeMonthlyTotals"),
                QString::fromUtf8(kCalcBadAccountCode).arg(rows.isNull(0) ? QStringLiteral("NULL") : row.code));
        engineRow.FlgA = engineFlag(row.FlgA);
        engineRow.FlgB = engineFlag(row.FlgB);
        engineRow.FlgC = engineFlag(row.FlgC);
        engineRow.FlgE = engineFlag(row.FlgE);
        // 期首繰越 goes only to the engine row; MonthlyRow.opening is filled later from the rolled-up
        // opening slice.
        engineRow[kOpening] = Money::fromVariant(rows.value(10));
        engineRow.budget = row.budget;
        chart.push_back(std::move(entry));
    }
    return chart;
}

// Movements of one account code in one month, and the tax of the two tax accounts.
struct MonthTotals {
    Money debit;
    Money credit;
};

struct TaxTotals {
    Money before;
    std::array<MonthTotals, kMonthCount> months;
};

// The journal read once into per-code, per-month debits and credits.
class MonthlyPosting {
public:
    // fourDigitRow_ starts at -1 everywhere, meaning that slot has no chart row.
    MonthlyPosting(const std::vector<ChartEntry>& chart, QDate fiscalStart, const AppState& state)
        : before(kSlots), months(static_cast<size_t>(kSlots) * kMonthCount), fourDigitRow_(kSlots, -1) {
        fiscalStart_ = fiscalStart;
        adjustmentMode_ = state.adjustmentMode;
        split_ = state.taxBasis == 1;
        roundingMode_ = state.roundingMode;
        for (int i = 0; i < static_cast<int>(chart.size()); ++i) {
            const ChartRow& row = chart[i].engineRow;
            slots_.push_back(row.slot);
            creditSide_.push_back(row.FlgC == 1);
            // kBefore holds what prepareOpening copied, so prepareOpening must run before this
            // constructor. Two chart rows with the same slot share the accumulator, and the later
            // row's value wins.
            before[row.slot] = row.value(kBefore);  // one accumulator per code, as the computation keeps
            const QByteArray code = row.code.toUtf8();
            // Only a canonical four-digit code such as "1234" goes into the direct table. Any
            // other text, such as " 1234", is keyed by its exact bytes, so journal codes must
            // match it byte for byte.
            if (code.size() == 4 && QByteArray::number(row.slot) == code)
                fourDigitRow_[row.slot] = i;
            else
                otherCodes_.emplace(std::string(code.constData(), code.size()), i);
        }
    }

    // The months array is flattened as slot × kMonthCount + month index.
    MonthTotals& month(int slot, int index) { return months[static_cast<size_t>(slot) * kMonthCount + index]; }

    void run(const Database& unit) {
        sqlite3_stmt* raw = nullptr;
        // sqlite3_finalize on a null statement is harmless, so it is called unconditionally on
        // failure.
        if (sqlite3_prepare_v2(unit.handle(), kJournalQuery, -1, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            throw DbError(unit.path(), QString::fromUtf8(kJournalQuery), unit.lastErrorMessage());
        }
        std::unique_ptr<sqlite3_stmt, StatementDeleter> statement(raw);
        const int startYear = fiscalStart_.year();
        const int startMonth = fiscalStart_.month();
        const int startMonthDay = startMonth * 100 + fiscalStart_.day();
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            auto column = [raw](int index) { return sqlite3_column_value(raw, index); };
            bool alwaysBefore = false;
            // Include counts every line by its date. Exclude drops FlgU = 1 lines. Only moves the
            // non-adjustment lines into the opening accumulators instead of the months. A NULL
            // FlgU reads as 0, so it counts as not an adjustment.
            if (adjustmentMode_ != kAdjustmentInclude) {
                const bool adjustment = sqlite3_value_int(column(cFlgU)) == 1;
                if (adjustmentMode_ == kAdjustmentExclude && adjustment) continue;
                if (adjustmentMode_ == kAdjustmentOnly && !adjustment) alwaysBefore = true;
            }
            const auto [year, monthDay] = readYearMonth(column(cDate));
            if (year == 0) continue;
            // The start check runs before any use of alwaysBefore, so lines dated before the
            // fiscal start are dropped in every mode.
            if (year < startYear || (year == startYear && monthDay < startMonthDay)) continue;
            // With a start of 2024-04-01, a line on 2025-03-31 gives 1 × 12 + 3 − 4 = 11. A line
            // on 2025-04-01 gives 12, which the next check drops when kMonthCount is 12. Months
            // are calendar months counted from the start month.
            const int index = (year - startYear) * 12 + monthDay / 100 - startMonth;  // 0-based month
            if (index >= kMonthCount) continue;

            // Side 0 is the debit (L) half of the line and side 1 the credit (R) half. A code
            // missing from the chart is ignored for that half only.
            for (int side = 0; side < 2; ++side) {
                const bool creditEntry = side == 1;
                sqlite3_value* codeValue = column(creditEntry ? cRcode : cLcode);
                const auto* code = reinterpret_cast<const char*>(sqlite3_value_text(codeValue));
                const int row = rowOfCode(code, code ? sqlite3_value_bytes(codeValue) : 0);
                if (row < 0) continue;
                const Money amount = readMoney(column(creditEntry ? cRkingaku : cLkingaku));
                Money net = amount;
                Money tax;
                if (split_) {
                    const std::optional<int> category = readCategory(column(creditEntry ? cRflgS : cLflgS));
                    // A NULL category counts as 0 and is split; a category of 20 or more keeps the
                    // whole amount as net, with no tax.
                    if (category.value_or(0) < kFirstUnsplitCategory) {
                        const IncludedTax parts = splitIncludedTax(amount, category, roundingMode_);
                        net = parts.exclusive;
                        tax = parts.tax;
                    }
                }
                const bool creditSide = creditSide_[row];
                const bool sameSide = creditEntry == creditSide;
                // The tax account follows the posted account's side, not the entry's: tax on a
                // FlgC = 1 account goes to outputTax, and all other tax goes to inputTax.
                TaxTotals& taxAccount = creditSide ? outputTax : inputTax;
                const int slot = slots_[row];
                // Moved amounts are signed to the account's side. A 1,000 debit on a debit-side
                // account adds 1,000 to before, while a 1,000 credit subtracts it.
                if (alwaysBefore) {
                    before[slot] += sameSide ? net : -net;
                    taxAccount.before += sameSide ? tax : -tax;
                } else if (creditEntry) {
                    month(slot, index).credit += net;
                    taxAccount.months[index].credit += tax;
                } else {
                    month(slot, index).debit += net;
                    taxAccount.months[index].debit += tax;
                }
            }
        }
        // A normal scan ends with SQLITE_DONE; any other code means the step failed.
        if (rc != SQLITE_DONE) throw DbError(unit.path(), QString::fromUtf8(kJournalQuery), unit.lastErrorMessage());
    }

    std::vector<Money> before;        // by code: the opening balance on the account's side
    std::vector<MonthTotals> months;  // by code and month
    TaxTotals inputTax;               // for the FlgE = 40 account
    TaxTotals outputTax;              // for the FlgE = 41 account

private:
    // Returns the chart row index, or -1. A four-digit code with no direct entry still falls back
    // to the map lookup.
    int rowOfCode(const char* text, int bytes) const {
        if (!text || bytes == 0) return -1;
        if (bytes == 4 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) && isDigit(text[3])) {
            const int n = digits(text, 4);
            if (fourDigitRow_[n] >= 0) return fourDigitRow_[n];
        }
        if (otherCodes_.empty()) return -1;
        auto found = otherCodes_.find(std::string(text, static_cast<size_t>(bytes)));
        return found == otherCodes_.end() ? -1 : found->second;
    }

    QDate fiscalStart_;
    int adjustmentMode_ = kAdjustmentInclude;
    bool split_ = false;
    int roundingMode_ = 0;
    std::vector<int> slots_;
    std::vector<bool> creditSide_;
    std::vector<int> fourDigitRow_;
    std::unordered_map<std::string, int> otherCodes_;
};

// The columns the year starts from, as the balance computation prepares them: 前残高 from
// 期首繰越 (the memo row's cleared), the brought-forward profit moved from the balance sheet to
// the income statement.
void prepareOpening(std::vector<ChartEntry>& chart) {
    // The memo row is cleared before kBefore is copied, so it starts the year at zero.
    for (ChartEntry& entry : chart) {
        ChartRow& row = entry.engineRow;
        if (row.FlgE == kProfitMemo) row[kOpening] = Money();
        row[kBefore] = row[kOpening];
    }
    Amount carried;
    // Only the first brought-forward balance-sheet row is used; without one, carried stays zero.
    for (const ChartEntry& entry : chart)
        if (entry.engineRow.FlgE == kProfitBroughtForwardBS) {
            carried = entry.engineRow[kOpening];
            break;
        }
    // Moves the brought-forward profit: income-statement rows take the balance-sheet row's
    // opening, and the balance-sheet row restarts at zero.
    for (ChartEntry& entry : chart) {
        ChartRow& row = entry.engineRow;
        if (row.FlgE == kProfitBroughtForwardPL) row[kBefore] = carried;
        if (row.FlgE == kProfitBroughtForwardBS) row[kBefore] = Money();
    }
}

// Every row carrying the role receives the full amounts.
void addTax(std::vector<ChartRow>& chart, int role, Money before, MonthTotals month) {
    for (ChartRow& row : chart) {
        if (row.FlgE != role) continue;
        row[kBefore] = sqlAdd(row[kBefore], before);
        row[kDebit] = sqlAdd(row[kDebit], month.debit);
        row[kCredit] = sqlAdd(row[kCredit], month.credit);
    }
}

// The statements of one slice of the year (the opening, or one month) rolled up as the
// balance computation rolls up a period: manufacturing statement, cost transfer, profit,
// balance sheet, income statement, each statement on its own.
void rollUpSlice(std::vector<ChartRow>& chart) {
    rollUpStatement(chart, kManufacturingStatement);
    transferManufacturingCost(chart);
    postProfit(chart);
    rollUpBalanceSheet(chart);
    rollUpStatement(chart, kIncomeStatement);
}

// A month figure as WTBL stores it: NULL when it rounds to 0 yen.
std::optional<Money> shown(Money amount) {
    // Any amount whose roundedYen() is 0 becomes nullopt, so WTBL stores NULL and the screen shows
    // a blank.
    if (amount.roundedYen() == 0) return std::nullopt;
    return amount;
}

QVariant variantOf(const std::optional<Money>& amount) { return amount ? amount->toVariant() : QVariant(); }
QVariant variantOf(const std::optional<int>& flag) { return flag ? QVariant(*flag) : QVariant(); }

void writeTable(const Database& master, const std::vector<ChartEntry>& chart) {
    // Runs inside the caller's transaction, so the drop, create and inserts are committed
    // together.
    master.execScript(QString::fromUtf8(kTableScript));
    QString columns = QStringLiteral(
        "code, \"科目名\", FlgA, FlgB, FlgC, FlgD, FlgE, FlgF, FlgG, FlgH, \"予算\", \"前残高\", \"月合計\"");
    QString values = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    // Adds one column and one placeholder per month, keeping both lists at 13 fixed entries plus
    // kMonthCount.
    for (int m = 1; m <= kMonthCount; ++m) {
        columns += QStringLiteral(", M%1").arg(m);
        values += QStringLiteral(", ?");
    }
    Statement insert = master.prepare(QStringLiteral("INSERT INTO WTBL (%1) VALUES (%2)").arg(columns, values));
    for (const ChartEntry& entry : chart) {
        const MonthlyRow& row = entry.row;
        // Positional binds are 1-based and follow the order of the column list above.
        int i = 1;
        insert.bind(i++, row.code);
        insert.bind(i++, row.name);
        for (const auto* flag :
             {&row.FlgA, &row.FlgB, &row.FlgC, &row.FlgD, &row.FlgE, &row.FlgF, &row.FlgG, &row.FlgH})
            insert.bind(i++, variantOf(*flag));
        insert.bind(i++, variantOf(row.budget));
        insert.bind(i++, variantOf(row.opening));
        insert.bind(i++, variantOf(row.total));
        for (const auto& month : row.months) insert.bind(i++, variantOf(month));
        insert.run();
    }
}

// These names must match the M1.. columns that writeTable fills; readMonthlyRows selects them in
// this order.
const char* const kMonthColumns[kMonthCount] = {"M1", "M2", "M3", "M4",  "M5",  "M6",
                                                "M7", "M8", "M9", "M10", "M11", "M12"};

}  // namespace

QString monthlyViewText(MonthlyView view) {
    // Any view other than Movement is given the cumulative text.
    return QString::fromUtf8(view == MonthlyView::Movement ? kMonthlyMovement : kMonthlyCumulative);
}

QString monthlyStatementName(MonthlyStatement statement) {
    switch (statement) {
        case MonthlyStatement::BalanceSheet:
            return QString::fromUtf8(kMonthlyBalanceSheet);
        case MonthlyStatement::IncomeStatement:
            return QString::fromUtf8(kMonthlyIncomeStatement);
        case MonthlyStatement::ManufacturingCost:
            break;
    }
    // Reached by ManufacturingCost and by any value the switch does not name.
    return QString::fromUtf8(kMonthlyManufacturingCost);
}

// An index of 0 or less gives BalanceSheet, 1 gives IncomeStatement, and 2 or more gives
// ManufacturingCost.
MonthlyStatement monthlyStatementAt(int index) {
    if (index <= 0) return MonthlyStatement::BalanceSheet;
    if (index == 1) return MonthlyStatement::IncomeStatement;
    return MonthlyStatement::ManufacturingCost;
}

QStringList monthCaptions(QDate fiscalStart) {
    QStringList captions;
    // Counts from the first of the start month: a start of 2024-04-15 gives " 24年04月" through "
    // 25年03月".
    const QDate first(fiscalStart.year(), fiscalStart.month(), 1);
    for (int k = 0; k < kMonthCount; ++k) {
        const QDate month = first.addMonths(k);
        captions << QStringLiteral(" %1年%2月")
                        .arg(month.year() % 100, 2, 10, QLatin1Char('0'))
                        .arg(month.month(), 2, 10, QLatin1Char('0'));
    }
    return captions;
}

QDate monthlyFiscalStart(const Database& unit, const AppState& state) {
    // Reads the first 10 characters of Head.会計期首, slashes accepted. Missing or invalid text falls
    // back to state.fiscalStart, which computeMonthlyTotals still checks for validity.
    const QVariant stored = unit.scalar(QStringLiteral("SELECT \"会計期首\" FROM Head LIMIT 1"));
    const QDate date =
        QDate::fromString(stored.toString().left(10).replace(QLatin1Char('/'), QLatin1Char('-')), Qt::ISODate);
    return date.isValid() ? date : state.fiscalStart;
}

// After shown(), a month holds a value only when it is nonzero at yen precision.
bool MonthlyRow::hasMonths() const {
    for (const auto& month : months)
        if (month) return true;
    return false;
}

void computeMonthlyTotals(const Database& master, const Database& unit, const AppState& state, MonthlyView view) {
    std::vector<ChartEntry> chart = loadChart(unit);
    prepareOpening(chart);

    const QDate fiscalStart = monthlyFiscalStart(unit, state);
    if (!fiscalStart.isValid())
        throw DbError(unit.path(), QStringLiteral("computeMonthlyTotals"), QStringLiteral("no fiscal start"));
    MonthlyPosting posting(chart, fiscalStart, state);
    posting.run(unit);

    // Slice 0 is the opening; slices 1..12 the months. Each is rolled up on its own: every
    // step of the roll-up is a sum, so the slices add up to the year.
    std::vector<ChartRow> slice;
    slice.reserve(chart.size());
    for (int s = 0; s <= kMonthCount; ++s) {
        slice.clear();
        for (const ChartEntry& entry : chart) {
            // Each slice starts from a copy with every amount cleared, so it carries only its own
            // figures. The opening's before comes from posting, which includes the lines moved
            // there in Only mode.
            ChartRow row = entry.engineRow;
            row.amounts.fill(Money());
            if (s == 0) {
                row[kOpening] = entry.engineRow[kOpening];
                row[kBefore] = posting.before[row.slot];
            } else {
                const MonthTotals& month = posting.month(row.slot, s - 1);
                row[kDebit] = month.debit;
                row[kCredit] = month.credit;
            }
            slice.push_back(std::move(row));
        }
        if (s == 0) {
            // Opening tax enters only the opening slice, and each month's tax enters only its own
            // slice.
            addTax(slice, kInputTax, posting.inputTax.before, {});
            addTax(slice, kOutputTax, posting.outputTax.before, {});
        } else {
            addTax(slice, kInputTax, Money(), posting.inputTax.months[s - 1]);
            addTax(slice, kOutputTax, Money(), posting.outputTax.months[s - 1]);
        }
        rollUpSlice(slice);
        for (size_t i = 0; i < chart.size(); ++i) {
            MonthlyRow& out = chart[i].row;
            // Rows that the roll-up leaves unset come back from value() as nullopt and later count
            // as zero.
            if (s == 0) out.opening = slice[i].value(kBefore);
            if (s > 0) out.months[s - 1] = slice[i].value(kMovement);
        }
    }

    // Movement stores each month's movement plus a total. Cumulative stores the opening plus a
    // running sum and no total. Example: opening 100 with months 10 and 20 gives 10, 20 and total
    // 30, or 110 and 130.
    for (ChartEntry& entry : chart) {
        MonthlyRow& row = entry.row;
        Money running = row.opening.value_or(Money());
        Money total;
        for (auto& month : row.months) {
            const Money movement = month.value_or(Money());
            total += movement;
            running += movement;
            month = shown(view == MonthlyView::Movement ? movement : running);
        }
        row.total = view == MonthlyView::Movement ? shown(total) : std::nullopt;
    }

    Transaction transaction(master);
    writeTable(master, chart);
    transaction.commit();
}

std::vector<MonthlyRow> readMonthlyRows(const Database& master, MonthlyStatement statement, bool hideZero,
                                        bool sideOrder) {
    std::vector<MonthlyRow> rows;
    // A missing WTBL, or one without an M12 column, gives an empty list rather than an error.
    if (!master.tableExists(QStringLiteral("WTBL")) ||
        !master.columnNames(QStringLiteral("WTBL")).contains(QStringLiteral("M12")))
        return rows;
    QString sql = QStringLiteral(
        "SELECT code, \"科目名\", FlgA, FlgB, FlgC, FlgD, FlgE, FlgF, FlgG, FlgH, \"予算\", \"前残高\", \"月合計\"");
    for (const char* month : kMonthColumns) sql += QStringLiteral(", ") + QString::fromLatin1(month);
    sql += QStringLiteral(" FROM WTBL WHERE FlgB = :b ORDER BY ");
    sql += sideOrder ? QStringLiteral("FlgC, code") : QStringLiteral("code");
    Statement query = master.prepare(sql);
    // FlgB is matched against the statement enum's integer value plus one.
    query.bind(":b", static_cast<int>(statement) + 1);
    while (query.step()) {
        MonthlyRow row;
        row.code = query.text(0);
        row.name = query.text(1);
        row.FlgA = flagOf(query, 2);
        row.FlgB = flagOf(query, 3);
        row.FlgC = flagOf(query, 4);
        row.FlgD = flagOf(query, 5);
        row.FlgE = flagOf(query, 6);
        row.FlgF = flagOf(query, 7);
        row.FlgG = flagOf(query, 8);
        row.FlgH = flagOf(query, 9);
        row.budget = Money::fromVariant(query.value(10));
        row.opening = Money::fromVariant(query.value(11));
        row.total = Money::fromVariant(query.value(12));
        for (int m = 0; m < kMonthCount; ++m) row.months[m] = Money::fromVariant(query.value(13 + m));
        // hideZero looks only at the months; the opening and the total do not keep a row.
        if (hideZero && !row.hasMonths()) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList monthlyTexts(const MonthlyRow& row) {
    QStringList texts{row.code, row.name};
    // Yields code, name, each month formatted or empty, and the total: kMonthCount + 3 texts.
    for (const auto& month : row.months) texts << (month ? month->format() : QString());
    texts << (row.total ? row.total->format() : QString());
    return texts;
}

MonthlyChartData monthlyChartData(const std::vector<MonthlyRow>& incomeStatement, MonthlyView view,
                                  const QStringList& captions) {
    MonthlyChartData data;
    for (const QString& caption : captions) data.months << caption.trimmed();
    for (const MonthlyRow& row : incomeStatement) {
        // Counts only posting accounts on the income statement, skipping the profit and
        // brought-forward rows. FlgC 1 counts as sales, FlgC 0 as expenses, and any other FlgC is
        // skipped.
        if (!row.isPostingAccount() || row.FlgB != kIncomeStatement) continue;
        if (row.FlgE == kIncomeStatementProfit || row.FlgE == kProfitBroughtForwardPL) continue;
        const bool income = row.FlgC == 1;
        if (!income && row.FlgC != 0) continue;
        // Stored cumulative months are running balances, so differences recover the movements:
        // opening 100 with months 110 and 130 gives 10 and 20. The view must match the one the
        // last compute stored.
        Money previous = view == MonthlyView::Cumulative ? row.opening.value_or(Money()) : Money();
        for (int m = 0; m < kMonthCount; ++m) {
            const Money value = row.months[m].value_or(Money());
            const Money movement = view == MonthlyView::Cumulative ? value - previous : value;
            previous = value;
            (income ? data.sales : data.expenses)[m] += movement;
        }
    }
    Money running;
    // Cumulative profit runs from zero; opening balances are not included.
    for (int m = 0; m < kMonthCount; ++m) {
        data.profit[m] = data.sales[m] - data.expenses[m];
        running += data.profit[m];
        data.cumulativeProfit[m] = running;
    }
    return data;
}

MonthlyTotals::MonthlyTotals(Workspace& workspace) : workspace_(workspace) {}

void MonthlyTotals::compute(MonthlyView view) {
    // Rewrites WTBL; rows(), captions() and chartData() then read what this run stored.
    computeMonthlyTotals(workspace_.master, workspace_.unit, workspace_.state, view);
}

std::vector<MonthlyRow> MonthlyTotals::rows(MonthlyStatement statement, bool hideZero) const {
    // Passes no sideOrder, so the rows come back in code order.
    return readMonthlyRows(workspace_.master, statement, hideZero);
}

QStringList MonthlyTotals::captions() const {
    return monthCaptions(monthlyFiscalStart(workspace_.unit, workspace_.state));
}

MonthlyChartData MonthlyTotals::chartData(MonthlyView view) const {
    // Reads the stored income-statement rows with zero rows kept, so every account's months count.
    return monthlyChartData(rows(MonthlyStatement::IncomeStatement, false), view, captions());
}

}  // namespace mdr

/*
 * Reads the financial statements out of a unit database's kamoku table for the screen and the
 * command line, and rewrites its result lines before printing. statementRows builds one SELECT
 * from the fixed column list and the zero-row condition and binds FlgB from sectionFlag. readRow
 * turns each result into a StatementRow, and its column positions must match that list.
 * statementColumns, statementTexts and statementPlainTexts lay the same row out in five columns
 * for the balance sheet and six for the other tabs. splitResultLines rewrites the surplus rows and
 * may insert deficit rows in one transaction, so later reads see the split, and StatementBook only
 * forwards to these functions with its workspace's unit database.
 */
#include "reports/StatementBook.h"

#include "store/Workspace.h"

namespace mdr {

namespace {

// Captions used by statementColumns: the three balance-sheet ones label 期末, 期首 and 増減, and the
// last four label the other two tabs.
const char kCaptionName[] = "科　目　名";
const char kCaptionClosingBalanceSheet[] = "期    末";
const char kCaptionPreviousBalanceSheet[] = "期    首";
const char kCaptionDifferenceBalanceSheet[] = "増    減";
const char kCaptionClosing[] = "決算(A)";
const char kCaptionBudget[] = "前年実績(B)";
const char kCaptionDifference[] = "(A) - (B)";
const char kCaptionRatio[] = "比(%)";

// The result lines of the receipts-and-expenditure kind and the deficit lines split from them.
constexpr int kCurrentResult = 118;
constexpr int kCarriedResult = 120;
constexpr int kCurrentDeficit = 1181;
constexpr int kCarriedDeficit = 1201;
const char kCurrentSurplusName[] = "当年度消費収入超過額";
const char kCarriedSurplusName[] = "翌年度繰越消費収入超過額";
const char kCurrentDeficitName[] = "当年度消費支出超過額";
const char kCarriedDeficitName[] = "翌年度繰越消費支出超過額";

// The order here fixes the indices readRow reads, 0 for code through 9 for 比, so adding or moving
// a column means changing readRow too.
const char kRowColumns[] = "code, \"科目名\", FlgA, FlgC, FlgE, \"前残高\", \"残高合計\", \"予算\", \"差異\", \"比\"";

// A NULL flag stays empty rather than becoming 0, so StatementRow::isHeading's value_or(0) decides
// what a missing FlgA means.
std::optional<int> flagOf(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

// Whatever optional Money::fromVariant gives is kept as is, with no zero put in its place.
std::optional<Money> amountOf(const Statement& row, int column) { return Money::fromVariant(row.value(column)); }

StatementRow readRow(const Statement& rows) {
    StatementRow row;
    row.code = rows.text(0);
    row.name = rows.text(1);
    row.FlgA = flagOf(rows, 2);
    row.FlgC = flagOf(rows, 3);
    row.FlgE = flagOf(rows, 4);
    row.previous = amountOf(rows, 5);
    row.closing = amountOf(rows, 6);
    row.budget = amountOf(rows, 7);
    row.difference = amountOf(rows, 8);
    // 比 is read only when present; otherwise ratio stays empty when ratioText gets it.
    if (!rows.isNull(9)) row.ratio = rows.real(9);
    return row;
}

// An empty amount gives an empty cell, and a present one gives its toPlainString text.
QString plain(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }

QVariant moneyOrNull(Money amount) { return amount.toVariant(); }

}  // namespace

// Clamps into 0..2 before the cast, so a tab index of 5 gives ManufacturingCost and -1 gives
// BalanceSheet.
FinancialStatement financialStatementAt(int index) {
    return static_cast<FinancialStatement>(qBound(0, index, kFinancialStatementCount - 1));
}

// Follows the enum's values: BalanceSheet 0 gives FlgB 1, IncomeStatement 1 gives 2 and
// ManufacturingCost 2 gives 3.
int sectionFlag(FinancialStatement statement) { return static_cast<int>(statement) + 1; }

QString statementTabCaption(FinancialStatement statement) {
    switch (statement) {
        case FinancialStatement::BalanceSheet:
            return QString::fromUtf8(kStatementTabBalanceSheet);
        case FinancialStatement::IncomeStatement:
            return QString::fromUtf8(kStatementTabIncome);
        case FinancialStatement::ManufacturingCost:
            break;
    }
    // ManufacturingCost breaks out of the switch, so this caption is also what any value outside
    // the three cases gets.
    return QString::fromUtf8(kStatementTabManufacturing);
}

QVector<StatementColumn> statementColumns(FinancialStatement statement) {
    auto u = [](const char* text) { return QString::fromUtf8(text); };
    // code and 科目名 are text columns (number false), and every column added below keeps the default
    // number = true.
    QVector<StatementColumn> columns{{QStringLiteral("code"), QStringLiteral("code"), false},
                                     {u(kCaptionName), u("科目名"), false}};
    // The balance sheet gets five columns, 期末 from 残高合計, 期首 from 前残高 and 増減 from 差異, and returns
    // before any ratio column.
    if (statement == FinancialStatement::BalanceSheet) {
        columns.push_back({u(kCaptionClosingBalanceSheet), u("残高合計")});
        columns.push_back({u(kCaptionPreviousBalanceSheet), u("前残高")});
        columns.push_back({u(kCaptionDifferenceBalanceSheet), u("差異")});
        return columns;
    }
    // The income and manufacturing tabs show 残高合計 as 決算(A) and 予算 as 前年実績(B), in the same order as
    // statementTexts' six texts.
    columns.push_back({u(kCaptionClosing), u("残高合計")});
    columns.push_back({u(kCaptionBudget), u("予算")});
    columns.push_back({u(kCaptionDifference), u("差異")});
    // The manufacturing tab leaves its ratio column untitled.
    columns.push_back({statement == FinancialStatement::ManufacturingCost ? QString() : u(kCaptionRatio), u("比")});
    return columns;
}

QStringList statementTexts(const StatementRow& row, FinancialStatement statement) {
    // The texts follow statementColumns position by position: five for the balance sheet, and six
    // with the ratio for the others.
    if (statement == FinancialStatement::BalanceSheet)
        return {row.code, row.name, gridAmount(row.closing), gridAmount(row.previous), gridAmount(row.difference)};
    return {row.code,
            row.name,
            gridAmount(row.closing),
            gridAmount(row.budget),
            gridAmount(row.difference),
            ratioText(row.ratio)};
}

QStringList statementPlainTexts(const StatementRow& row, FinancialStatement statement) {
    if (statement == FinancialStatement::BalanceSheet)
        return {row.code, row.name, plain(row.closing), plain(row.previous), plain(row.difference)};
    return {row.code, row.name, plain(row.closing), plain(row.budget), plain(row.difference), ratioText(row.ratio)};
}

// Returns SQL text that statementRows splices in with arg, so only these fixed strings reach the
// query.
QString statementScreenCondition(FinancialStatement statement, ZeroRows zero) {
    // Show keeps every row of the section, because " 1=1 " is always true.
    if (zero == ZeroRows::Show) return QStringLiteral(" 1=1 ");
    // With zeros hidden, a balance-sheet row stays when either balance is nonzero, when its code
    // sorts at or after "3000" as text, or when FlgA is 3 or more, which is what isHeading counts
    // as a heading.
    if (statement == FinancialStatement::BalanceSheet)
        return QStringLiteral(" ((\"前残高\"<>0)  or (\"残高合計\"<>0) or (code>='3000') or (FlgA>=3)) ");
    // The other tabs keep rows with a nonzero 残高合計 or 当初予算, rows with FlgE 20, and rows with FlgA
    // of 3 or more.
    return QStringLiteral(" ((\"残高合計\"<>0) or (\"当初予算\"<>0) or (FlgE=20) or (FlgA>=3)) ");
}

std::vector<StatementRow> statementRows(const Database& unit, FinancialStatement statement, ZeroRows zero) {
    // The column list and condition are fixed texts spliced in with arg; only the section flag is
    // a bound value.
    Statement rows = unit.prepare(QStringLiteral("SELECT %1 FROM kamoku WHERE FlgB = :b AND %2 ORDER BY code")
                                      .arg(QString::fromUtf8(kRowColumns), statementScreenCondition(statement, zero)));
    rows.bind(":b", sectionFlag(statement));
    std::vector<StatementRow> result;
    while (rows.step()) result.push_back(readRow(rows));
    return result;
}

StatementPeriod readStatementPeriod(const Database& unit) {
    StatementPeriod period;
    Statement head = unit.prepare(QStringLiteral("SELECT \"自期日\", \"至期日\" FROM Head LIMIT 1"));
    // Without a Head row both dates stay default-constructed, null QDate values.
    if (head.step()) {
        period.from = head.date(0);
        period.to = head.date(1);
    }
    return period;
}

int splitResultLines(const Database& unit) {
    struct ResultLine {
        QString code;
        int group;
        Money budget, closing;
    };
    // All result rows are read into memory inside this scope, so the SELECT is finished before the
    // same table is written.
    std::vector<ResultLine> lines;
    {
        Statement rows = unit.prepare(QStringLiteral(
            "SELECT code, FlgG, \"予算\", \"残高合計\" FROM kamoku WHERE FlgG IN (:current, :carried) ORDER BY code"));
        rows.bind(":current", kCurrentResult).bind(":carried", kCarriedResult);
        // An amount Money::fromVariant can't give counts as zero here, so such a row is treated as
        // neither surplus nor deficit.
        while (rows.step())
            lines.push_back({rows.text(0), rows.integer(1), Money::fromVariant(rows.value(2)).value_or(Money()),
                             Money::fromVariant(rows.value(3)).value_or(Money())});
    }
    // With no result rows nothing is written and no transaction is opened.
    if (lines.empty()) return 0;

    const Money zero;
    // Every rename, update and insert below runs inside this one transaction, which is committed
    // only after the loop.
    Transaction transaction(unit);
    for (const ResultLine& line : lines) {
        // Only FlgG 118 or 120 rows were selected, so any row that is not 118 is a carried line.
        const bool current = line.group == kCurrentResult;
        // Each result line is first renamed to its surplus name, whatever its amounts.
        Statement rename = unit.prepare(QStringLiteral("UPDATE kamoku SET \"科目名\" = :name WHERE code = :code"));
        rename.bind(":name", QString::fromUtf8(current ? kCurrentSurplusName : kCarriedSurplusName))
            .bind(":code", line.code)
            .run();

        // The surplus line keeps only what is a surplus.
        if (line.budget > zero || line.closing > zero) {
            // If either amount is positive, negatives are clamped to zero and positives kept: a
            // budget of -500 with a closing of 300 stores 予算 0 and 残高合計 300.
            Statement keep = unit.prepare(
                QStringLiteral("UPDATE kamoku SET \"予算\" = :budget, \"残高合計\" = :closing WHERE code = :code"));
            keep.bind(":budget", moneyOrNull(line.budget < zero ? zero : line.budget))
                .bind(":closing", moneyOrNull(line.closing < zero ? zero : line.closing))
                .bind(":code", line.code)
                .run();
        } else {
            // When neither amount is positive both become 0; the carried line also gets its 前残高
            // set to 0, while the current line keeps its own.
            const QString previous = current ? QString() : QStringLiteral(", \"前残高\" = 0");
            unit.prepare(QStringLiteral("UPDATE kamoku SET \"予算\" = 0, \"残高合計\" = 0%1 WHERE code = :code")
                             .arg(previous))
                .bind(":code", line.code)
                .run();
        }

        // A deficit gets a line of its own below, unless the chart already has one there.
        if (!(line.budget < zero || line.closing < zero)) continue;
        // The deficit row's code is the numeric code plus one, so "4010" gives "4011"; a code that
        // is not a whole number gets no deficit row.
        bool numeric = false;
        const int code = line.code.trimmed().toInt(&numeric);
        if (!numeric) continue;
        const QString deficitCode = QString::number(code + 1);
        Statement exists = unit.prepare(QStringLiteral("SELECT 1 FROM kamoku WHERE code = :code"));
        exists.bind(":code", deficitCode);
        // An existing row at that code is left alone, so running the split again never inserts a
        // second deficit row there.
        if (exists.step()) continue;
        // Negating makes the deficit positive: continuing the example, a budget of -500 becomes
        // 500, and a closing of 300 becomes -300, which the clamp below stores as 0.
        const Money budget = -line.budget;
        const Money closing = -line.closing;
        // The new row goes to FlgB 2, the income statement's sectionFlag, with FlgA and FlgC 0 and
        // FlgG 1181 or 1201 beside the 118 and 120 of its result line.
        Statement insert = unit.prepare(
            QStringLiteral("INSERT INTO kamoku (code, \"科目名\", FlgA, FlgB, FlgC, FlgG, \"予算\", \"残高合計\") "
                           "VALUES (:code, :name, 0, 2, 0, :group, :budget, :closing)"));
        insert.bind(":code", deficitCode)
            .bind(":name", QString::fromUtf8(current ? kCurrentDeficitName : kCarriedDeficitName))
            .bind(":group", current ? kCurrentDeficit : kCarriedDeficit)
            .bind(":budget", moneyOrNull(budget < zero ? zero : budget))
            .bind(":closing", moneyOrNull(closing < zero ? zero : closing))
            .run();
    }
    transaction.commit();
    // The count is of result lines read, not of rows inserted.
    return static_cast<int>(lines.size());
}

// Only a reference is held, so the workspace must outlive the book.
StatementBook::StatementBook(Workspace& workspace) : workspace_(workspace) {}

std::vector<StatementRow> StatementBook::rows(FinancialStatement statement, ZeroRows zero) const {
    return statementRows(workspace_.unit, statement, zero);
}

StatementPeriod StatementBook::period() const { return readStatementPeriod(workspace_.unit); }

}  // namespace mdr

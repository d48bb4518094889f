/*
 * Serves the trial balance screen and its two prints from the kamoku rows of one statement, chosen
 * by FlgB, which is the tab's index plus one. When zero rows are hidden, hideCondition builds an
 * SQL filter that the screen and both prints splice into their queries. readRow turns each row
 * into a TrialBalanceRow for the grid, and readReportRows turns each row into a QVariantMap keyed
 * by column name for the prints. trialBalanceTotals reads the footer from the statement's last
 * rows. The remaining functions format amounts and the ratio, and read the period heading from
 * Head.
 */
#include "reports/TrialBalance.h"

#include "common/EraDates.h"

#include <cmath>

namespace mdr {

namespace {

constexpr int kTotalRow = 4;      // FlgA of a total row
constexpr int kSideTotalRow = 5;  // FlgA of a side total

const char kCaptionPrevious[] = "前 残 高";
const char kCaptionDebit[] = "借    方";
const char kCaptionCredit[] = "貸    方";
const char kCaptionClosingBalanceSheet[] = "当 残 高";
const char kCaptionClosing[] = "当残高(A)";
const char kCaptionBudget[] = "前年実績(B)";
const char kCaptionDifference[] = "(A) - (B)";
const char kCaptionRatio[] = "比（％）";

// The columns every query of the screen reads, in this order.
const char kRowColumns[] =
    "code, \"科目名\", FlgA, FlgC, FlgD, FlgE, \"前残高\", \"借方\", \"貸方\", \"残高合計\", \"予算\", \"差異\", "
    "\"比\"";

// The "しない" conditions. The balance sheet keeps the capital section and the headings and
// totals; the other statements keep the profit row (FlgE 20) and the headings and totals.
// `budget` is the comparison column (予算 on the screen, 当初予算 on the prints); `q` the
// table prefix.
QString hideCondition(TrialBalanceTab tab, const QString& budget, const QString& q) {
    // Quotes the column name and puts the prefix in front, so with q "kamoku." the name 前残高
    // becomes kamoku."前残高".
    auto column = [&q](const char* name) { return q + QStringLiteral("\"%1\"").arg(QString::fromUtf8(name)); };
    // A row is kept when any of the four amounts is non-zero. In SQL a NULL amount compared with 0
    // is not true, so a NULL amount alone does not keep a row.
    QString condition = column("前残高") + QStringLiteral("<>0 or ") + column("借方") + QStringLiteral("<>0 or ") +
                        column("貸方") + QStringLiteral("<>0 or ") + column("残高合計") + QStringLiteral("<>0 or ");
    if (tab == TrialBalanceTab::BalanceSheet)
        condition += q + QStringLiteral("code>='3000'");
    else
        condition += q + QStringLiteral("\"%1\"<>0 or ").arg(budget) + q + QStringLiteral("FlgE=20");
    condition += QStringLiteral(" or ") + q + QStringLiteral("FlgA>=3");
    // The whole OR chain is wrapped in parentheses so that callers can AND it after "FlgB = :b"
    // without precedence changing its meaning. The blank on each side keeps it apart from the
    // surrounding SQL text.
    return QStringLiteral(" (") + condition + QStringLiteral(") ");
}

QString screenCondition(TrialBalanceTab tab, ZeroRows zero) {
    // " 1=1 " is an always-true condition, so the caller's "AND %2" stays valid SQL when no rows
    // are hidden.
    if (zero == ZeroRows::Show) return QStringLiteral(" 1=1 ");
    return hideCondition(tab, QStringLiteral("予算"), QString());
}

// A NULL flag becomes nullopt rather than 0. Because of this, isPostingAccount (FlgA == 0) is
// false for a row whose FlgA is NULL.
std::optional<int> flagOf(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

std::optional<Money> amountOf(const Statement& row, int column) { return Money::fromVariant(row.value(column)); }

// The column indexes follow the order of kRowColumns, so the two must change together. 比 is read
// as a real only when it is not NULL; otherwise ratio stays empty.
TrialBalanceRow readRow(const Statement& rows) {
    TrialBalanceRow row;
    row.code = rows.text(0);
    row.name = rows.text(1);
    row.FlgA = flagOf(rows, 2);
    row.FlgC = flagOf(rows, 3);
    row.FlgD = flagOf(rows, 4);
    row.FlgE = flagOf(rows, 5);
    row.previous = amountOf(rows, 6);
    row.debit = amountOf(rows, 7);
    row.credit = amountOf(rows, 8);
    row.closing = amountOf(rows, 9);
    row.budget = amountOf(rows, 10);
    row.difference = amountOf(rows, 11);
    if (!rows.isNull(12)) row.ratio = rows.real(12);
    return row;
}

// A column with no Money value becomes an invalid QVariant rather than the raw database value.
QVariant moneyValue(const Statement& rows, int column) {
    const std::optional<Money> amount = Money::fromVariant(rows.value(column));
    return amount ? QVariant::fromValue(*amount) : QVariant();
}

// Every column of every row under its name; the MONEY columns listed as Money.
ReportRows readReportRows(Statement& rows, const QStringList& moneyColumns) {
    // Rows are keyed by the column name the statement reports, so queries must alias any columns
    // that would otherwise share a name.
    ReportRows result;
    while (rows.step()) {
        QVariantMap row;
        for (int column = 0; column < rows.columnCount(); ++column) {
            const QString name = rows.columnName(column);
            row.insert(name, moneyColumns.contains(name) ? moneyValue(rows, column) : rows.value(column));
        }
        result.push_back(std::move(row));
    }
    return result;
}

}  // namespace

// BalanceSheet 0 gives FlgB 1, IncomeStatement gives 2 and ManufacturingCost gives 3.
int statementFlag(TrialBalanceTab tab) { return static_cast<int>(tab) + 1; }

// Out-of-range indexes are clamped, not rejected: 5 gives ManufacturingCost and -1 gives
// BalanceSheet.
TrialBalanceTab tabAt(int index) { return static_cast<TrialBalanceTab>(qBound(0, index, kTrialBalanceTabCount - 1)); }

QString tabCaption(TrialBalanceTab tab) {
    switch (tab) {
        case TrialBalanceTab::BalanceSheet:
            return QString::fromUtf8(kTabBalanceSheet);
        case TrialBalanceTab::IncomeStatement:
            return QString::fromUtf8(kTabIncomeStatement);
        case TrialBalanceTab::ManufacturingCost:
            // ManufacturingCost falls out of the switch to the final return. Any value outside the
            // first two enumerators therefore also gets the manufacturing caption.
            break;
    }
    return QString::fromUtf8(kTabManufacturingCost);
}

QString statementName(TrialBalanceTab tab) {
    switch (tab) {
        case TrialBalanceTab::BalanceSheet:
            return QString::fromUtf8(kStatementBalanceSheet);
        case TrialBalanceTab::IncomeStatement:
            return QString::fromUtf8(kStatementIncomeStatement);
        case TrialBalanceTab::ManufacturingCost:
            break;
    }
    return QString::fromUtf8(kStatementManufacturingCost);
}

QVector<TrialBalanceColumn> trialBalanceColumns(TrialBalanceTab tab) {
    auto u = [](const char* text) { return QString::fromUtf8(text); };
    // code and 科目名 are left-aligned text. Every amount column keeps the default number = true.
    QVector<TrialBalanceColumn> columns{
        {QStringLiteral("code"), QStringLiteral("code"), false},
        {u("科目名"), u("科目名"), false},
        {u(kCaptionPrevious), u("前残高")},
        {u(kCaptionDebit), u("借方")},
        {u(kCaptionCredit), u("貸方")},
    };
    // The balance sheet stops at six columns. The other tabs get nine, matching the texts
    // trialBalanceTexts produces.
    if (tab == TrialBalanceTab::BalanceSheet) {
        columns.push_back({u(kCaptionClosingBalanceSheet), u("残高合計")});
        return columns;
    }
    columns.push_back({u(kCaptionClosing), u("残高合計")});
    columns.push_back({u(kCaptionBudget), u("予算")});
    columns.push_back({u(kCaptionDifference), u("差異")});
    columns.push_back({u(kCaptionRatio), u("比")});
    return columns;
}

// An absent amount gives an empty text. Otherwise the text is whatever Money::format produces for
// the grid style.
QString gridAmount(const std::optional<Money>& amount) { return amount ? amount->format(true) : QString(); }

QString footerAmount(Money amount) { return amount.format(false); }

QString ratioText(const std::optional<double>& ratio) {
    if (!ratio || !std::isfinite(*ratio)) return QString();
    // Rounding is done on the absolute value in tenths, so halves round away from zero on both
    // signs. For example, 12.34 gives 123 tenths and the text "12.3"; 5.0 gives 50 tenths and "5";
    // 0.04 gives 0 tenths and an empty text.
    const double tenths = std::round(std::fabs(*ratio) * 10);
    if (tenths == 0) return QString();
    const qint64 whole = static_cast<qint64>(tenths) / 10;
    const qint64 decimal = static_cast<qint64>(tenths) % 10;
    // A whole part of 0 is left out, so 0.25 gives 3 tenths and ".3", and -0.25 gives "-.3".
    QString text = whole == 0 ? QString() : QString::number(whole);
    if (decimal != 0) text += QLatin1Char('.') + QString::number(decimal);
    return *ratio < 0 ? QLatin1Char('-') + text : text;
}

QStringList trialBalanceTexts(const TrialBalanceRow& row, TrialBalanceTab tab) {
    QStringList texts{row.code,
                      row.name,
                      gridAmount(row.previous),
                      gridAmount(row.debit),
                      gridAmount(row.credit),
                      gridAmount(row.closing)};
    // The order of these texts must match trialBalanceColumns for the same tab.
    if (tab != TrialBalanceTab::BalanceSheet)
        texts << gridAmount(row.budget) << gridAmount(row.difference) << ratioText(row.ratio);
    return texts;
}

std::vector<TrialBalanceRow> trialBalanceRows(const Database& unit, TrialBalanceTab tab, ZeroRows zero) {
    // The zero-row condition is spliced into the SQL text, while FlgB is bound as a parameter.
    Statement rows = unit.prepare(QStringLiteral("SELECT %1 FROM kamoku WHERE FlgB = :b AND %2 ORDER BY code")
                                      .arg(QString::fromUtf8(kRowColumns), screenCondition(tab, zero)));
    rows.bind(":b", statementFlag(tab));
    std::vector<TrialBalanceRow> result;
    while (rows.step()) result.push_back(readRow(rows));
    return result;
}

std::optional<TrialBalanceRow> trialBalanceAccount(const Database& unit, const QString& code) {
    Statement row =
        unit.prepare(QStringLiteral("SELECT %1 FROM kamoku WHERE code = :code").arg(QString::fromUtf8(kRowColumns)));
    row.bind(":code", code);
    if (!row.step()) return std::nullopt;
    return readRow(row);
}

TrialBalanceTotals trialBalanceTotals(const Database& unit, TrialBalanceTab tab) {
    // Reads the two rows with the highest codes. The first fetched (the last by code) supplies the
    // credit total and the second supplies the debit total.
    Statement last = unit.prepare(
        QStringLiteral("SELECT \"残高合計\", FlgA FROM kamoku WHERE FlgB = :b ORDER BY code DESC LIMIT 2"));
    last.bind(":b", statementFlag(tab));
    TrialBalanceTotals totals;
    int sideTotals = 0;
    if (last.step()) {
        totals.credit = Money::fromVariant(last.value(0)).value_or(Money());
        sideTotals += last.integer(1) == kSideTotalRow;
    }
    if (last.step()) {
        totals.debit = Money::fromVariant(last.value(0)).value_or(Money());
        sideTotals += last.integer(1) == kSideTotalRow;
    }
    // Only when both rows are side totals (FlgA 5) are their amounts used as they stand.
    if (sideTotals == 2) return totals;
    // A statement that does not end in side totals (the manufacturing statement) foots with its
    // own last total row on both sides: what it gathered and what it hands on. A total row holds
    // the credit-side rows less the debit-side rows; the cost is shown as the debit it is.
    Statement total = unit.prepare(
        QStringLiteral("SELECT \"残高合計\" FROM kamoku WHERE FlgB = :b AND FlgA = :total ORDER BY code DESC LIMIT 1"));
    total.bind(":b", statementFlag(tab)).bind(":total", kTotalRow);
    if (!total.step()) return totals;
    // For example, a last total row holding -1,200,000 shows 1,200,000 as both the debit and the
    // credit total.
    totals.debit = totals.credit = -Money::fromVariant(total.value(0)).value_or(Money());
    return totals;
}

BookHeading readBookHeading(const Database& unit, const AppState& state) {
    BookHeading heading;
    heading.companyName = state.companyName;
    // Only the first Head row is read. Without one, the three dates stay default-constructed
    // QDates when they are formatted below.
    Statement head = unit.prepare(QStringLiteral("SELECT \"会計期首\", \"自期日\", \"至期日\" FROM Head LIMIT 1"));
    if (head.step()) {
        heading.fiscalStart = head.date(0);
        heading.from = head.date(1);
        heading.to = head.date(2);
    }
    heading.fiscalYearLabel =
        formatDatePicture(headDatePictures(state.calendarMode, 0).fiscalStart, heading.fiscalStart);
    heading.periodText = displayDate(state.calendarMode, 1, heading.from) + QLatin1Char(' ') +
                         displayDate(state.calendarMode, 2, heading.to);
    return heading;
}

QString trialBalancePrintCondition(TrialBalanceTab tab, ZeroRows zero, bool qualified) {
    if (zero == ZeroRows::Show) return QStringLiteral(" 1=1 ");
    // Matches screenCondition except that the comparison column is 当初予算 and the columns can be
    // qualified for print B's join.
    return hideCondition(tab, QStringLiteral("当初予算"), qualified ? QStringLiteral("kamoku.") : QString());
}

ReportRows trialBalancePrintARows(const Database& unit, TrialBalanceTab tab, ZeroRows zero) {
    const QString condition = trialBalancePrintCondition(tab, zero, false);
    // On the balance sheet, ordering by FlgC puts the debit side first and keeps the side-total
    // rows. The other statements leave out FlgA 5 and sort by code alone.
    const QString sql =
        tab == TrialBalanceTab::BalanceSheet
            ? QStringLiteral(
                  "SELECT code, \"科目名\", FlgA, FlgC, \"前残高\", \"借方\", \"貸方\", \"残高合計\", "
                  "\"当初予算\", \"差異\", \"比\" FROM kamoku WHERE FlgB = :b AND %1 ORDER BY FlgC, code")
            : QStringLiteral(
                  "SELECT code, \"科目名\", FlgA, FlgC, \"前残高\", \"借方\", \"貸方\", \"残高合計\", "
                  "\"当初予算\", \"差異\", \"比\" FROM kamoku WHERE FlgB = :b AND FlgA<>5 AND %1 "
                  "ORDER BY code");
    Statement rows = unit.prepare(sql.arg(condition));
    rows.bind(":b", statementFlag(tab));
    // Only these columns are converted to Money. The flags and 比 keep their raw database values.
    return readReportRows(rows, {QStringLiteral("前残高"), QStringLiteral("借方"), QStringLiteral("貸方"),
                                 QStringLiteral("残高合計"), QStringLiteral("当初予算"), QStringLiteral("差異")});
}

ReportRows trialBalancePrintBRows(const Database& unit, TrialBalanceTab tab, ZeroRows zero) {
    const QString condition = trialBalancePrintCondition(tab, zero, true);
    // The trailing " AND " lets %1%2 join directly. For the income statement this gives "AND
    // FlgA<>5 AND  (…) ORDER"; for the balance sheet, "AND  (…) ORDER". The condition's trailing
    // blank keeps ORDER apart.
    const QString otherStatements = tab == TrialBalanceTab::BalanceSheet ? QString() : QStringLiteral("FlgA<>5 AND ");
    // The aliases keep the account's 残高合計 and the sub-account's 補助残高合計 under distinct keys in the
    // row maps. The LEFT JOIN gives an account without sub-accounts one row, with NULL sub-account
    // columns.
    Statement rows = unit.prepare(
        QStringLiteral("SELECT kamoku.code AS code, kamoku.\"科目名\" AS \"科目名\", FlgA, FlgC, "
                       "kamoku.\"前残高\" AS \"前残高\", kamoku.\"借方\" AS \"借方\", kamoku.\"貸方\" AS \"貸方\", "
                       "kamoku.\"残高合計\" AS \"残高合計\", hojokamoku.hojo_CD AS hojo_CD, "
                       "hojokamoku.\"補助科目名\" AS \"補助科目名\", hojokamoku.\"残高合計\" AS \"補助残高合計\" "
                       "FROM kamoku LEFT JOIN hojokamoku ON kamoku.code = hojokamoku.kamoku_CD "
                       "WHERE kamoku.FlgB = :b AND %1%2ORDER BY kamoku.code, hojokamoku.hojo_CD")
            .arg(otherStatements, condition));
    rows.bind(":b", statementFlag(tab));
    return readReportRows(rows, {QStringLiteral("前残高"), QStringLiteral("借方"), QStringLiteral("貸方"),
                                 QStringLiteral("残高合計"), QStringLiteral("補助残高合計")});
}

}  // namespace mdr

/*
 * Turns the print dialog's choices for the financial statements into stored preferences, an SQL
 * row condition, print metrics, titles and the rows a report lays out. The choices live in the
 * master database's Regist row 201, where 0 means print or shade and 1 means not, and they are
 * read back with range checks and defaults. statementPrintRows joins statementPrintCondition and
 * accountOrder into one query on a unit database's kamoku table. For print B or C it appends each
 * account's sub-account or description rows right after that account. StatementPrintSettings
 * forwards to the stored choices and to splitResultLines.
 */
#include "reports/StatementPrintChoices.h"

#include "common/EraDates.h"
#include "engine/BalanceEngine.h"
#include "engine/PostVouchers.h"
#include "store/Workspace.h"

#include <cmath>

namespace mdr {

namespace {

const char kTitleBalanceSheet[] = "貸 借 対 照 表";
const char kTitleIncome[] = "損 益 計 算 書";
const char kTitleManufacturing[] = "製 造 原 価 計 算 書";
const char kChoiceBalanceSheet[] = "貸借対照表";
const char kChoiceIncome[] = "損益計算書";
const char kChoiceManufacturing[] = "製造原価計算書";
const char kTitleSubAccounts[] = "（補助科目集計）";
const char kTitleDescriptions[] = "（摘要名集計）";
const char kNoteExclude[] = " 【整理伝票を除く】";
const char kNoteOnly[] = " 【整理伝票のみ】";
const char kSubAccountMark[] = "・";
const char kCountSuffix[] = "件";
// The conversion message of a field that must hold a whole number.
const char kNotAWholeNumber[] = "'%1' は有効な整数値ではありません。";

// 96 report units per inch divided by 25.4 mm per inch, cut to four decimals.
constexpr double kReportUnitsPerMm = 3.7795;

// Positions 4..7 are the amounts, in the same order as kAmountColumns, which statementPrintRows
// relies on when it reads column 4 + i.
const char kAccountColumns[] = "code, \"科目名\", FlgA, FlgC, \"残高合計\", \"前残高\", \"予算\", \"差異\"";
const char* const kAmountColumns[] = {"残高合計", "前残高", "予算", "差異"};

// A NULL or a value outside 0..count-1 gives the fallback: a stored P2 of 7 with a count of 4
// reads as kStatementRangeNoSmallItems.
int storedChoice(const Statement& row, int column, int count, int fallback) {
    if (row.isNull(column)) return fallback;
    const int value = row.integer(column);
    return value >= 0 && value < count ? value : fallback;
}

// A NULL or blank stored text keeps the default the caller passes, such as "5" for the row
// spacing.
QString storedText(const Statement& row, int column, const QString& fallback) {
    const QString text = row.isNull(column) ? QString() : row.text(column).trimmed();
    return text.isEmpty() ? fallback : text;
}

// Gives a Money QVariant, or an invalid QVariant when fromVariant gives no amount.
QVariant money(const Statement& rows, int column) {
    const std::optional<Money> amount = Money::fromVariant(rows.value(column));
    return amount ? QVariant::fromValue(*amount) : QVariant();
}

// Flags go out as qlonglong, and NULL goes out as an invalid QVariant.
QVariant flag(const Statement& rows, int column) {
    return rows.isNull(column) ? QVariant() : QVariant(qlonglong(rows.integer(column)));
}

// Surrounding spaces are dropped first; "5.5" or "" fail toInt and give nullopt.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// FlgB is fixed by the WHERE clause, so on the balance sheet "FlgC, FlgB, code" sorts the same as
// "FlgC, code".
QString accountOrder(FinancialStatement statement, StatementVariant variant) {
    if (statement == FinancialStatement::BalanceSheet)
        return variant == StatementVariant::Plain ? QStringLiteral("FlgC, FlgB, code") : QStringLiteral("FlgC, code");
    // Print C of any statement other than the balance sheet sorts by FlgC descending, while print
    // A and B of those statements sort by code alone.
    if (variant == StatementVariant::Descriptions) return QStringLiteral("FlgC DESC, code");
    return QStringLiteral("code");
}

}  // namespace

// Each flag falls back when NULL or out of range: the P1 and P7 fallback of 1 means not printed,
// and the P8 fallback of 0 means shaded.
StatementPrintChoices readStatementPrintChoices(const Database& master) {
    StatementPrintChoices choices;
    Statement row = master.prepare(QStringLiteral("SELECT P1, P2, P7, P8, S1, S2 FROM Regist WHERE ID = :id"));
    row.bind(":id", kStatementPrintRegistId);
    // Without Regist row 201, the struct keeps all of its defaults.
    if (!row.step()) return choices;
    choices.printZeroAccounts = storedChoice(row, 0, 2, 1) == 0;
    choices.range = storedChoice(row, 1, kStatementPrintRangeCount, kStatementRangeNoSmallItems);
    choices.printZeroHeadings = storedChoice(row, 2, 2, 1) == 0;
    choices.shadeHeadings = storedChoice(row, 3, 2, 0) == 0;
    choices.rowSpacing = storedText(row, 4, choices.rowSpacing);
    choices.fontSize = storedText(row, 5, choices.fontSize);
    return choices;
}

void storeStatementPrintChoices(const Database& master, const StatementPrintChoices& choices) {
    Transaction transaction(master);
    // Makes sure row 201 exists so the UPDATE below has a row to change, and leaves an existing
    // row for that UPDATE.
    master.prepare(QStringLiteral("INSERT OR IGNORE INTO Regist (ID) VALUES (:id)"))
        .bind(":id", kStatementPrintRegistId)
        .run();
    master
        .prepare(QStringLiteral("UPDATE Regist SET P1 = :zero, P2 = :range, P7 = :headings, P8 = :shade, "
                                "S1 = :spacing, S2 = :font WHERE ID = :id"))
        .bind(":zero", choices.printZeroAccounts ? 0 : 1)
        .bind(":range", choices.range)
        .bind(":headings", choices.printZeroHeadings ? 0 : 1)
        .bind(":shade", choices.shadeHeadings ? 0 : 1)
        .bind(":spacing", choices.rowSpacing.left(50))
        .bind(":font", choices.fontSize.left(50))
        .bind(":id", kStatementPrintRegistId)
        .run();
    transaction.commit();
}

QString statementPrintCondition(FinancialStatement statement, const StatementPrintChoices& choices) {
    const bool balanceSheet = statement == FinancialStatement::BalanceSheet;
    QString first;
    // When zero accounts are printed, part one is always true and printZeroHeadings has no effect.
    if (choices.printZeroAccounts) {
        first = QStringLiteral(" (1=1) ");
    } else {
        // Only the balance sheet wraps its tests in parentheses here; the "(" added at the end
        // encloses part one either way, so part two's "and" applies to all of it.
        first = balanceSheet ? QStringLiteral(" ((\"前残高\"<>0) or (\"残高合計\"<>0)) ")
                             : QStringLiteral(" (\"前残高\"<>0) or (\"残高合計\"<>0) or (\"予算\"<>0) ");
        // Appending "or (FlgA>=3)" lets headings through even when all their amounts are zero.
        if (choices.printZeroHeadings) first += QStringLiteral(" or (FlgA>=3) ");
    }
    // Rows without a row kind are the blank lines of the balance sheet.
    if (balanceSheet) first += QStringLiteral(" and (FlgA>=0) ");
    QString second;
    switch (choices.range) {
        case kStatementRangeNoSmallItems:
            // A row without a special code is no small item.
            second = QStringLiteral(" and (ifnull(FlgE, 0)<>1)");
            break;
        case kStatementRangeMiddleHeadings:
            // Middle headings keep FlgA 2 and up; top headings keep only FlgA 3 and up.
            second = QStringLiteral(" and ((FlgA>=2)) ");
            break;
        case kStatementRangeTopHeadings:
            second = QStringLiteral(" and ((FlgA>=3)) ");
            break;
        // kStatementRangeAll and any other value add no part two, so every row that passes part
        // one is printed.
        default:
            break;
    }
    // For the income statement with zero accounts printed and middle headings, this gives "( (1=1)
    // )  and ((FlgA>=2)) ".
    return QLatin1Char('(') + first + QStringLiteral(") ") + second;
}

// A spacing of 5 mm × 3.7795 = 18.8975, truncated to 18, which is the header's default rowHeight.
int statementRowHeight(int rowSpacingMm) { return static_cast<int>(std::trunc(rowSpacingMm * kReportUnitsPerMm)); }

// The inverse without truncation: 18 units give about 4.76 mm.
double reportUnitsToMm(int units) { return units / kReportUnitsPerMm; }

std::optional<StatementPrintMetrics> statementPrintMetrics(const StatementPrintChoices& choices, QString* refusal) {
    StatementPrintMetrics metrics;
    // Row spacing is checked before font size, so when both are bad only the spacing's text goes
    // into the refusal.
    for (auto [text, target] :
         {std::pair{&choices.rowSpacing, &metrics.rowSpacing}, std::pair{&choices.fontSize, &metrics.fontSize}}) {
        const std::optional<int> value = wholeNumber(*text);
        if (!value) {
            // A row spacing of "5mm" puts "'5mm' は有効な整数値ではありません。" in refusal; with nullptr the
            // caller gets only the nullopt.
            if (refusal) *refusal = QString::fromUtf8(kNotAWholeNumber).arg(*text);
            return std::nullopt;
        }
        *target = *value;
    }
    // The row height comes from the spacing just parsed, so it always equals statementRowHeight of
    // that value.
    metrics.rowHeight = statementRowHeight(metrics.rowSpacing);
    // A left margin that is not a whole number falls back to 20 mm instead of being refused.
    metrics.leftMargin = wholeNumber(choices.leftMargin).value_or(kStatementDefaultLeftMargin);
    return metrics;
}

QString statementChoiceName(FinancialStatement statement) {
    switch (statement) {
        case FinancialStatement::BalanceSheet:
            return QString::fromUtf8(kChoiceBalanceSheet);
        case FinancialStatement::IncomeStatement:
            return QString::fromUtf8(kChoiceIncome);
        case FinancialStatement::ManufacturingCost:
            break;
    }
    return QString::fromUtf8(kChoiceManufacturing);
}

bool statementVariantAvailable(FinancialStatement statement, StatementVariant variant) {
    // Print A exists for all three statements; B and C are refused only for the manufacturing cost
    // statement.
    return variant == StatementVariant::Plain || statement != FinancialStatement::ManufacturingCost;
}

QString statementPrintTitle(FinancialStatement statement, StatementVariant variant, int adjustmentMode) {
    QString title;
    switch (variant) {
        case StatementVariant::Plain:
            // Print A uses the spaced titles, and the ternary sends any statement other than the
            // first two to the manufacturing title.
            title = QString::fromUtf8(statement == FinancialStatement::BalanceSheet      ? kTitleBalanceSheet
                                      : statement == FinancialStatement::IncomeStatement ? kTitleIncome
                                                                                         : kTitleManufacturing);
            break;
        case StatementVariant::SubAccounts:
            title = statementChoiceName(statement) + QString::fromUtf8(kTitleSubAccounts);
            break;
        case StatementVariant::Descriptions:
            title = statementChoiceName(statement) + QString::fromUtf8(kTitleDescriptions);
            break;
    }
    // An adjustmentMode other than these two constants adds no note.
    if (adjustmentMode == kAdjustmentExclude) title += QString::fromUtf8(kNoteExclude);
    if (adjustmentMode == kAdjustmentOnly) title += QString::fromUtf8(kNoteOnly);
    return title;
}

QString statementDateHeading(FinancialStatement statement, const StatementPeriod& period, int calendarMode) {
    // The balance sheet shows one date, the period's end; the other statements show the start and
    // the end on two lines joined by '\n'.
    if (statement == FinancialStatement::BalanceSheet) return displayDate(calendarMode, 0, period.to);
    return displayDate(calendarMode, 1, period.from) + QLatin1Char('\n') + displayDate(calendarMode, 2, period.to);
}

ReportRows statementPrintRows(const Database& unit, FinancialStatement statement, StatementVariant variant,
                              const StatementPrintChoices& choices) {
    // The condition and the order are spliced in as SQL text; only the section flag is bound.
    Statement accounts =
        unit.prepare(QStringLiteral("SELECT %1 FROM kamoku WHERE FlgB = :b AND %2 ORDER BY %3")
                         .arg(QString::fromUtf8(kAccountColumns), statementPrintCondition(statement, choices),
                              accountOrder(statement, variant)));
    accounts.bind(":b", sectionFlag(statement));
    // Prepared once for all accounts, rebound with each account's code and reset after its rows
    // are read.
    Statement subAccounts = unit.prepare(
        QStringLiteral("SELECT hojo_CD, \"補助科目名\", \"残高合計\", \"前残高\", \"予算\", \"差異\" FROM hojokamoku "
                       "WHERE kamoku_CD = :code ORDER BY hojo_CD"));
    std::optional<Statement> descriptions;
    // Building the totals first lets WTBL7 exist by the check below; if it still doesn't, print C
    // holds only account rows.
    if (variant == StatementVariant::Descriptions) ensureDescriptionTotals(unit);
    if (variant == StatementVariant::Descriptions && unit.tableExists(QStringLiteral("WTBL7")))
        descriptions.emplace(unit.prepare(
            QStringLiteral("SELECT tekiyoumei, kin1, Cnt FROM WTBL7 WHERE code = :code ORDER BY tekiyoumei")));

    ReportRows rows;
    while (accounts.step()) {
        QVariantMap account;
        const QString code = accounts.text(0);
        account[QStringLiteral("kind")] = QStringLiteral("account");
        account[QStringLiteral("code")] = code;
        account[QStringLiteral("科目名")] = accounts.text(1);
        account[QStringLiteral("FlgA")] = flag(accounts, 2);
        account[QStringLiteral("FlgC")] = flag(accounts, 3);
        // Amounts are stored under their kamoku column names, so account rows and sub rows share
        // the same keys.
        for (int i = 0; i < 4; ++i) account[QString::fromUtf8(kAmountColumns[i])] = money(accounts, 4 + i);
        rows.push_back(account);

        if (variant == StatementVariant::SubAccounts) {
            subAccounts.bind(":code", code);
            while (subAccounts.step()) {
                QVariantMap sub;
                sub[QStringLiteral("kind")] = QStringLiteral("sub");
                sub[QStringLiteral("code")] = code;
                sub[QStringLiteral("hojo_CD")] = subAccounts.text(0);
                // Sub rows carry the parent account's code, and their name is the trimmed
                // sub-account name behind "・".
                sub[QStringLiteral("科目名")] = QString::fromUtf8(kSubAccountMark) + subAccounts.text(1).trimmed();
                for (int i = 0; i < 4; ++i) sub[QString::fromUtf8(kAmountColumns[i])] = money(subAccounts, 2 + i);
                rows.push_back(sub);
            }
            subAccounts.reset();
        } else if (descriptions) {
            descriptions->bind(":code", code);
            while (descriptions->step()) {
                QVariantMap line;
                line[QStringLiteral("kind")] = QStringLiteral("description");
                line[QStringLiteral("code")] = code;
                line[QStringLiteral("科目名")] = descriptions->text(0);
                line[QStringLiteral("残高合計")] = money(*descriptions, 1);
                // A NULL Cnt prints as "0件".
                line[QStringLiteral("件数")] = QString::number(descriptions->isNull(2) ? 0 : descriptions->integer(2)) +
                                               QString::fromUtf8(kCountSuffix);
                rows.push_back(line);
            }
            // Reset so the next account can rebind :code and step from the start.
            descriptions->reset();
        }
    }
    return rows;
}

StatementPrintSettings::StatementPrintSettings(Workspace& workspace) : workspace_(workspace) {}

StatementPrintChoices StatementPrintSettings::choices() const { return readStatementPrintChoices(workspace_.master); }

void StatementPrintSettings::store(const StatementPrintChoices& choices) {
    storeStatementPrintChoices(workspace_.master, choices);
}

// The count splitResultLines returns is dropped.
void StatementPrintSettings::prepareResultLines() { splitResultLines(workspace_.unit); }

}  // namespace mdr

/*
 * Reads and writes the settlement report's data: its Head values and cover texts, the two-column
 * balance sheet it builds into WTBL of the master database, the statement rows and appropriation
 * figures from kamoku, and the note file in the unit folder. twoColumnRows only reads what WTBL
 * holds, so buildTwoColumnBalanceSheet must run first. readAppropriation takes its amounts through
 * readSettlementValues, so it sums what storeSettlementValues wrote. SettlementReport passes the
 * workspace's unit database or folder to these functions.
 */
#include "reports/SettlementReport.h"

#include "common/AtomicFile.h"
#include "common/EraDates.h"
#include "common/RichText.h"
#include "store/Workspace.h"

#include <QDir>
#include <QFile>

namespace mdr {

namespace {

const char kPeriodBefore[] = "第　　";
const char kPeriodAfter[] = "　　期";
const char kWideBlank[] = "　";

// Dropping WTBL first replaces whatever the scratch table held before with the two-column layout;
// each SNo pairs a left line and a right line.
const char kTwoColumnScript[] =
    "DROP TABLE IF EXISTS WTBL;"
    "CREATE TABLE WTBL ("
    "  SNo INTEGER PRIMARY KEY,"
    "  \"借方code\" VARCHAR(5), \"借方科目\" VARCHAR(40), \"借方金額\" MONEY,"
    "  LflgA SMALLINT, LflgB SMALLINT, LflgC SMALLINT,"
    "  \"貸方code\" VARCHAR(5), \"貸方科目\" VARCHAR(40), \"貸方金額\" MONEY,"
    "  RflgA SMALLINT, RflgB SMALLINT, RflgC SMALLINT"
    ");";

constexpr int kSideTotal = 5;    // FlgA of a side total
constexpr int kProfitLine = 10;  // FlgE of the balance sheet's profit line

// Gives a Money QVariant, or an invalid QVariant when Money::fromVariant yields nothing, as it
// does for NULL.
QVariant money(const Statement& rows, int column) {
    const std::optional<Money> amount = Money::fromVariant(rows.value(column));
    return amount ? QVariant::fromValue(*amount) : QVariant();
}

// Works the other way for binding: an empty amount is stored as NULL.
QVariant bound(const std::optional<Money>& amount) { return amount ? amount->toVariant() : QVariant(); }

// NULL becomes an empty string; any other text is trimmed.
QString text(const Statement& row, int column) { return row.isNull(column) ? QString() : row.text(column).trimmed(); }

QString notePath(const QString& unitFolder) {
    return QDir(unitFolder).filePath(QString::fromUtf8(kSettlementNoteFile));
}

}  // namespace

SettlementValues readSettlementValues(const Database& unit) {
    SettlementValues values;
    Statement head = unit.prepare(QStringLiteral("SELECT PM6, kin1, kin2, kin3 FROM Head LIMIT 1"));
    // With no Head row every value stays empty; a NULL PM6 leaves only the period number empty.
    if (!head.step()) return values;
    if (!head.isNull(0)) values.periodNumber = head.integer(0);
    values.dividends = Money::fromVariant(head.value(1));
    values.bonuses = Money::fromVariant(head.value(2));
    values.reserve = Money::fromVariant(head.value(3));
    return values;
}

void storeSettlementValues(const Database& unit, const SettlementValues& values) {
    Transaction transaction(unit);
    // The UPDATE has no WHERE, so it writes each Head row, and without a Head row nothing is
    // stored. Empty values are written as NULL.
    Statement update = unit.prepare(QStringLiteral("UPDATE Head SET PM6 = :period, kin1 = :d, kin2 = :b, kin3 = :r"));
    update.bind(":period", values.periodNumber ? QVariant(*values.periodNumber) : QVariant())
        .bind(":d", bound(values.dividends))
        .bind(":b", bound(values.bonuses))
        .bind(":r", bound(values.reserve))
        .run();
    transaction.commit();
}

SettlementCover readSettlementCover(const Database& unit, int calendarMode) {
    SettlementCover cover;
    Statement head = unit.prepare(QStringLiteral(
        "SELECT PM6, \"自期日\", \"至期日\", \"法人名\", K2, \"代表者\", \"郵便番号\", \"住所\", \"電話\" "
        "FROM Head LIMIT 1"));
    if (!head.step()) return cover;
    // A NULL PM6 leaves the two fillers with nothing between them.
    cover.periodNumberLine = QString::fromUtf8(kPeriodBefore) + (head.isNull(0) ? QString() : head.text(0)) +
                             QString::fromUtf8(kPeriodAfter);
    cover.periodLine =
        displayDate(calendarMode, 1, head.date(1)) + QStringLiteral(" ") + displayDate(calendarMode, 2, head.date(2));
    cover.companyName = text(head, 3);
    cover.representativeLine = text(head, 4) + QString::fromUtf8(kWideBlank) + text(head, 5);
    cover.postalCode = text(head, 6);
    cover.address = text(head, 7);
    cover.phone = text(head, 8);
    return cover;
}

TwoColumnTotals buildTwoColumnBalanceSheet(const Database& master, const Database& unit) {
    struct Line {
        QString code, name;
        QVariant amount, flgA, flgB, flgC;
    };
    std::vector<Line> sides[2];
    TwoColumnTotals totals;
    {
        Statement rows = unit.prepare(QStringLiteral(
            "SELECT code, \"科目名\", \"残高合計\", FlgA, FlgB, FlgC FROM kamoku WHERE FlgB = 1 AND FlgC IN (0, 1) "
            "ORDER BY code"));
        while (rows.step()) {
            // The query keeps FlgC to 0 or 1, so FlgC indexes sides directly: 0 for assets, 1 for
            // liabilities and capital.
            const int side = rows.integer(5);
            const int kind = rows.isNull(3) ? 0 : rows.integer(3);
            // A side's total row is not listed. When a side has several, the last by code wins,
            // and a NULL amount counts as zero.
            if (kind == kSideTotal) {
                (side == 0 ? totals.left : totals.right) = Money::fromVariant(rows.value(2)).value_or(Money());
                continue;
            }
            // Rows with FlgA above 4 are left out, except the total rows handled above.
            if (kind > 4) continue;
            sides[side].push_back(
                {rows.text(0), rows.text(1), rows.value(2), rows.value(3), rows.value(4), rows.value(5)});
        }
    }

    Transaction transaction(master);
    master.execScript(QString::fromUtf8(kTwoColumnScript));
    Statement left = master.prepare(
        QStringLiteral("INSERT INTO WTBL (SNo, \"借方code\", \"借方科目\", \"借方金額\", LflgA, LflgB, LflgC) "
                       "VALUES (:n, :code, :name, :amount, :a, :b, :c)"));
    // The right side upserts on SNo, so its line k lands in the row made by the left side's line
    // k. The left side must go first, because its plain INSERT would fail on an SNo that is
    // already taken. For example, 3 asset lines and 5 others give SNo 1–3 with both halves and SNo
    // 4–5 with only the right half.
    Statement right = master.prepare(
        QStringLiteral("INSERT INTO WTBL (SNo, \"貸方code\", \"貸方科目\", \"貸方金額\", RflgA, RflgB, RflgC) "
                       "VALUES (:n, :code, :name, :amount, :a, :b, :c) "
                       "ON CONFLICT (SNo) DO UPDATE SET \"貸方code\" = excluded.\"貸方code\", "
                       "\"貸方科目\" = excluded.\"貸方科目\", \"貸方金額\" = excluded.\"貸方金額\", "
                       "RflgA = excluded.RflgA, RflgB = excluded.RflgB, RflgC = excluded.RflgC"));
    for (int side = 0; side < 2; ++side) {
        Statement& insert = side == 0 ? left : right;
        // Numbering restarts at 1 on each side so that the two columns line up from the top.
        int number = 0;
        for (const Line& line : sides[side]) {
            insert.bind(":n", ++number)
                .bind(":code", line.code)
                .bind(":name", line.name)
                .bind(":amount", line.amount)
                .bind(":a", line.flgA)
                .bind(":b", line.flgB)
                .bind(":c", line.flgC)
                .run();
        }
    }
    transaction.commit();
    return totals;
}

ReportRows twoColumnRows(const Database& master) {
    Statement rows = master.prepare(QStringLiteral("SELECT * FROM WTBL ORDER BY SNo"));
    ReportRows result;
    while (rows.step()) {
        QVariantMap row;
        // SELECT * makes the columns follow WTBL's definition. Only the two amount columns become
        // Money, and the NULL amount of a one-sided line becomes an invalid QVariant.
        for (int column = 0; column < rows.columnCount(); ++column) {
            const QString name = rows.columnName(column);
            const bool amount = name == QStringLiteral("借方金額") || name == QStringLiteral("貸方金額");
            row.insert(name, amount ? money(rows, column) : rows.value(column));
        }
        result.push_back(row);
    }
    return result;
}

ReportRows settlementStatementRows(const Database& unit, FinancialStatement statement) {
    // FlgA <> 5 drops the side totals; since the comparison is not true on NULL, it also drops
    // rows whose FlgA is NULL.
    Statement rows = unit.prepare(QStringLiteral(
        "SELECT code, \"科目名\", FlgA, \"残高合計\" FROM kamoku WHERE FlgB = :b AND FlgA <> 5 ORDER BY code"));
    rows.bind(":b", sectionFlag(statement));
    ReportRows result;
    while (rows.step()) {
        QVariantMap row;
        row[QStringLiteral("code")] = rows.text(0);
        row[QStringLiteral("科目名")] = rows.text(1);
        row[QStringLiteral("FlgA")] = qlonglong(rows.integer(2));
        row[QStringLiteral("残高合計")] = money(rows, 3);
        result.push_back(row);
    }
    return result;
}

Appropriation readAppropriation(const Database& unit) {
    Appropriation figures;
    const SettlementValues values = readSettlementValues(unit);
    // Amounts never entered count as zero.
    figures.dividends = values.dividends.value_or(Money());
    figures.bonuses = values.bonuses.value_or(Money());
    figures.reserve = values.reserve.value_or(Money());
    figures.total = figures.dividends + figures.bonuses + figures.reserve;
    // Takes the profit line with the highest code; without one, the unappropriated figure stays
    // zero.
    Statement profit =
        unit.prepare(QStringLiteral("SELECT \"残高合計\" FROM kamoku WHERE FlgE = :profit ORDER BY code DESC LIMIT 1"));
    profit.bind(":profit", kProfitLine);
    if (profit.step()) figures.unappropriated = Money::fromVariant(profit.value(0)).value_or(Money());
    // For example, U 1,000,000 with D 300,000, B 100,000 and R 200,000 gives S 600,000 and 400,000
    // carried forward. The result is negative when S exceeds U.
    figures.carriedForward = figures.unappropriated - figures.total;
    return figures;
}

QString readSettlementNote(const QString& unitFolder) {
    QFile file(notePath(unitFolder));
    // A missing or unopenable file gives an empty note rather than an error.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return {};
    return richtext::plainText(file.readAll());
}

Outcome writeSettlementNote(const QString& unitFolder, const QString& text) {
    AtomicFile file(notePath(unitFolder));
    // Stops at the first of open, write or commit that fails, and reports the file's error string
    // in the message.
    if (!file.open() || !file.write(richtext::fromPlainText(text)) || !file.commit())
        return Outcome::error(QString::fromUtf8(kFileNotWritten).arg(file.errorString()));
    return Outcome::done();
}

SettlementHeading readSettlementHeading(const Database& unit, int calendarMode) {
    SettlementHeading heading;
    Statement head =
        unit.prepare(QStringLiteral("SELECT \"法人名\", K2, \"代表者\", \"自期日\", \"至期日\" FROM Head LIMIT 1"));
    if (!head.step()) return heading;
    heading.companyName = text(head, 0);
    heading.representativeLine = text(head, 1) + QString::fromUtf8(kWideBlank) + text(head, 2);
    // The balance-sheet date uses only 至期日; the period joins 自期日 and 至期日 with a space.
    heading.balanceSheetDate = displayDate(calendarMode, 0, head.date(4));
    heading.periodText =
        displayDate(calendarMode, 1, head.date(3)) + QStringLiteral(" ") + displayDate(calendarMode, 2, head.date(4));
    return heading;
}

SettlementReport::SettlementReport(Workspace& workspace) : workspace_(workspace) {}

SettlementValues SettlementReport::values() const { return readSettlementValues(workspace_.unit); }

void SettlementReport::store(const SettlementValues& values) { storeSettlementValues(workspace_.unit, values); }

// The name comes from the workspace state, not from Head.
QString SettlementReport::companyName() const { return workspace_.state.companyName; }

QString SettlementReport::note() const { return readSettlementNote(workspace_.unitFolder()); }

Outcome SettlementReport::storeNote(const QString& text) { return writeSettlementNote(workspace_.unitFolder(), text); }

}  // namespace mdr

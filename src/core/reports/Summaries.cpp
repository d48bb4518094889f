/*
 * Feeds the sub-account and description summary grids and prints, and builds the description
 * detail list. Sub-account rows come straight from hojokamoku for one account. Description rows
 * come from WTBL7, which ensureDescriptionTotals may build first, and are read by column name. The
 * footers add up the same rows, with empty amounts counted as zero. buildDescriptionDetails writes
 * one account's voucher lines into a WTBL table of the master database, and descriptionDetailRows
 * reads one description key back from it, so the build has to run before the read.
 */
#include "reports/Summaries.h"

#include "engine/BalanceEngine.h"
#include "engine/DescriptionKey.h"
#include "reports/TrialBalance.h"

#include <QHash>

namespace mdr {

namespace {

// Six captions each, matching the six texts the matching Texts functions return.
const char* const kSubAccountCaptions[] = {"コード番号", "補助科目名", "前残高", "借方", "貸方", "残高合計"};
const char* const kDescriptionCaptions[] = {"摘　　要　　名", "件数", "前残高", "借方", "貸方", "残高合計"};

// Select * is read by column name in descriptionSummaryRows, so WTBL7's column order doesn't
// matter.
const char kSummaryQuery[] = "Select * From WTBL7 where Code = :Code Order By Code , tekiyoumei ";
const char kSummaryQueryWithoutZero[] =
    "Select * From WTBL7 where Code = :Code and kin1<>0 Order By Code , tekiyoumei ";

// Run as one script, so the detail table is dropped and recreated on every build, with an index on
// tekimeiID for the lookup by description key.
const char kDetailTableScript[] =
    "DROP TABLE IF EXISTS WTBL;"
    "CREATE TABLE WTBL (SNo INTEGER PRIMARY KEY, ID INTEGER, SubID INTEGER, tekimeiID VARCHAR(40), "
    "hizuke DATE, tekimei VARCHAR(40), aitekamoku VARCHAR(40), kurikoshi MONEY, Lkin MONEY, Rkin MONEY);"
    "CREATE INDEX WTBL_tekimeiID ON WTBL (tekimeiID);";

QStringList captions(const char* const* texts, int count) {
    QStringList result;
    for (int i = 0; i < count; ++i) result << QString::fromUtf8(texts[i]);
    return result;
}

// An empty optional becomes an invalid QVariant, which the print shows as NULL.
QVariant moneyOrNull(const std::optional<Money>& amount) { return amount ? QVariant::fromValue(*amount) : QVariant(); }

// Sums any optional amount column chosen by a pointer to member, counting an empty value as zero.
Money sumOf(const std::vector<SubAccountSummaryRow>& rows, std::optional<Money> SubAccountSummaryRow::*column) {
    Money total;
    for (const SubAccountSummaryRow& row : rows) total += (row.*column).value_or(Money());
    return total;
}

Money sumOf(const std::vector<DescriptionSummaryRow>& rows, Money DescriptionSummaryRow::*column) {
    Money total;
    for (const DescriptionSummaryRow& row : rows) total += row.*column;
    return total;
}

}  // namespace

// The count 6 has to match the array's length.
QStringList subAccountSummaryCaptions() { return captions(kSubAccountCaptions, 6); }

// Returns only the given account's sub-accounts, ordered by sub-account code.
std::vector<SubAccountSummaryRow> subAccountSummaryRows(const Database& unit, const QString& accountCode) {
    Statement rows = unit.prepare(QStringLiteral(
        "SELECT kamoku_CD, hojo_CD, \"補助科目名\", \"前残高\", \"借方\", \"貸方\", \"残高合計\" FROM hojokamoku "
        "WHERE kamoku_CD = :code ORDER BY kamoku_CD, hojo_CD"));
    rows.bind(":code", accountCode);
    std::vector<SubAccountSummaryRow> result;
    while (rows.step()) {
        SubAccountSummaryRow row;
        row.accountCode = rows.text(0);
        row.code = rows.text(1);
        row.name = rows.text(2);
        // Amounts stay optional, so the grid and the print can tell an empty amount from zero.
        row.previous = Money::fromVariant(rows.value(3));
        row.debit = Money::fromVariant(rows.value(4));
        row.credit = Money::fromVariant(rows.value(5));
        row.closing = Money::fromVariant(rows.value(6));
        result.push_back(std::move(row));
    }
    return result;
}

QStringList subAccountSummaryTexts(const SubAccountSummaryRow& row) {
    return {row.code,
            row.name,
            gridAmount(row.previous),
            gridAmount(row.debit),
            gridAmount(row.credit),
            gridAmount(row.closing)};
}

// Two empty cells sit under code and name, followed by one total for each amount column.
QStringList subAccountSummaryFooter(const std::vector<SubAccountSummaryRow>& rows) {
    return {QString(),
            QString(),
            footerAmount(sumOf(rows, &SubAccountSummaryRow::previous)),
            footerAmount(sumOf(rows, &SubAccountSummaryRow::debit)),
            footerAmount(sumOf(rows, &SubAccountSummaryRow::credit)),
            footerAmount(sumOf(rows, &SubAccountSummaryRow::closing))};
}

ReportRows subAccountSummaryPrintRows(const std::vector<SubAccountSummaryRow>& rows) {
    ReportRows result;
    for (const SubAccountSummaryRow& row : rows) {
        // 科目補助 joins the account and sub-account codes with a space, so "1110" and "01" give "1110
        // 01".
        result.push_back({
            {QStringLiteral("科目補助"), row.accountCode + QLatin1Char(' ') + row.code},
            {QStringLiteral("補助科目名"), row.name},
            {QStringLiteral("前残高"), moneyOrNull(row.previous)},
            {QStringLiteral("借方"), moneyOrNull(row.debit)},
            {QStringLiteral("貸方"), moneyOrNull(row.credit)},
            {QStringLiteral("残高合計"), moneyOrNull(row.closing)},
        });
    }
    return result;
}

QStringList descriptionSummaryCaptions() { return captions(kDescriptionCaptions, 6); }

std::vector<DescriptionSummaryRow> descriptionSummaryRows(const Database& unit, const QString& accountCode,
                                                          bool hideZeroClosing) {
    std::vector<DescriptionSummaryRow> result;
    // Runs before the table check so WTBL7 can be built on demand; if it still doesn't exist, the
    // result is empty.
    ensureDescriptionTotals(unit);
    if (!unit.tableExists(QStringLiteral("WTBL7"))) return result;
    // With hideZeroClosing, only rows whose kin1 is nonzero are read.
    Statement rows = unit.prepare(QString::fromUtf8(hideZeroClosing ? kSummaryQueryWithoutZero : kSummaryQuery));
    rows.bind(":Code", accountCode);
    int description = -1, count = -1, kin0 = -1, kinL = -1, kinR = -1, kin1 = -1;
    // Positions are found by lower-cased name, so the match ignores case, and a column that isn't
    // found keeps -1.
    for (int column = 0; column < rows.columnCount(); ++column) {
        const QString name = rows.columnName(column).toLower();
        if (name == QLatin1String("tekiyoumei")) description = column;
        if (name == QLatin1String("cnt")) count = column;
        if (name == QLatin1String("kin0")) kin0 = column;
        if (name == QLatin1String("kinl")) kinL = column;
        if (name == QLatin1String("kinr")) kinR = column;
        if (name == QLatin1String("kin1")) kin1 = column;
    }
    // An amount fromVariant can't give becomes zero here, unlike the sub-account rows, which keep
    // it empty.
    auto amount = [&rows](int column) { return Money::fromVariant(rows.value(column)).value_or(Money()); };
    while (rows.step()) {
        DescriptionSummaryRow row;
        row.description = rows.text(description);
        row.count = rows.int64(count);
        row.before = amount(kin0);
        row.debit = amount(kinL);
        row.credit = amount(kinR);
        row.closing = amount(kin1);
        result.push_back(std::move(row));
    }
    return result;
}

QStringList descriptionSummaryTexts(const DescriptionSummaryRow& row) {
    return {row.description,        QString::number(row.count), row.before.format(true),
            row.debit.format(true), row.credit.format(true),    row.closing.format(true)};
}

QStringList descriptionSummaryFooter(const std::vector<DescriptionSummaryRow>& rows) {
    qint64 count = 0;
    for (const DescriptionSummaryRow& row : rows) count += row.count;
    // The count goes through Money::fromYen so that footerAmount formats it the same way as the
    // amounts.
    return {QString(),
            footerAmount(Money::fromYen(count)),
            footerAmount(sumOf(rows, &DescriptionSummaryRow::before)),
            footerAmount(sumOf(rows, &DescriptionSummaryRow::debit)),
            footerAmount(sumOf(rows, &DescriptionSummaryRow::credit)),
            footerAmount(sumOf(rows, &DescriptionSummaryRow::closing))};
}

// The keys are WTBL7's own column names.
ReportRows descriptionSummaryPrintRows(const std::vector<DescriptionSummaryRow>& rows) {
    ReportRows result;
    for (const DescriptionSummaryRow& row : rows) {
        result.push_back({
            {QStringLiteral("tekiyoumei"), row.description},
            {QStringLiteral("Cnt"), row.count},
            {QStringLiteral("kin0"), QVariant::fromValue(row.before)},
            {QStringLiteral("kinL"), QVariant::fromValue(row.debit)},
            {QStringLiteral("kinR"), QVariant::fromValue(row.credit)},
            {QStringLiteral("kin1"), QVariant::fromValue(row.closing)},
        });
    }
    return result;
}

int buildDescriptionDetails(const Database& master, const Database& unit, const QString& accountCode) {
    QDate fiscalStart, from, to;
    // Without a Head row all three dates stay null.
    Statement head = unit.prepare(QStringLiteral("SELECT \"会計期首\", \"自期日\", \"至期日\" FROM Head LIMIT 1"));
    if (head.step()) {
        fiscalStart = head.date(0);
        from = head.date(1);
        to = head.date(2);
    }

    // Names and sides of the accounts, for the account's side and the counter-account.
    QHash<QString, QString> names;
    // Maps every account code to its name and takes the requested account's FlgC; a missing
    // account or a NULL FlgC leaves 0.
    int accountSide = 0;
    Statement accounts = unit.prepare(QStringLiteral("SELECT code, \"科目名\", FlgC FROM kamoku"));
    while (accounts.step()) {
        names.insert(accounts.text(0), accounts.text(1));
        if (accounts.text(0) == accountCode) accountSide = accounts.isNull(2) ? 0 : accounts.integer(2);
    }

    // The drop, the create and every insert share one master transaction, committed at the end.
    Transaction transaction(master);
    master.execScript(QString::fromUtf8(kDetailTableScript));
    Statement insert = master.prepare(QStringLiteral(
        "INSERT INTO WTBL (SNo, ID, SubID, tekimeiID, hizuke, tekimei, aitekamoku, kurikoshi, Lkin, Rkin) "
        "VALUES (:n, :id, :sub, :key, :date, :text, :other, :before, :debit, :credit)"));
    Statement lines = unit.prepare(
        QStringLiteral("SELECT SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1 FROM denpyou1 "
                       "WHERE Lcode = :code OR Rcode = :code ORDER BY SNo, Sub_No"));
    lines.bind(":code", accountCode);
    int next = 0;
    while (lines.step()) {
        const QDate date = lines.date(2);
        // Lines with an invalid date, lines before 会計期首 (when that is set) and lines after 至期日 are
        // skipped.
        if (!date.isValid() || (fiscalStart.isValid() && date < fiscalStart) || date > to) continue;
        // Lines before 自期日 go into kurikoshi as a carried amount; later lines go into Lkin or
        // Rkin.
        const bool before = date < from;
        const QString description = lines.text(7);
        // Both sides are checked, so a line with the account on both debit and credit gives two
        // rows.
        for (int side = 0; side < 2; ++side) {
            const bool credit = side == 1;
            if (lines.text(credit ? 4 : 3) != accountCode) continue;
            const Money amount = Money::fromVariant(lines.value(credit ? 6 : 5)).value_or(Money());
            // ownSide compares side 0 (debit) or 1 (credit) with FlgC, and a carried amount on the
            // other side is negated: with FlgC 0, a 1,000 credit before 自期日 stores a kurikoshi of
            // -1000.
            const bool ownSide = (credit ? 1 : 0) == accountSide;
            // SNo counts from 0 in insert order; aitekamoku is the other side's name, which is
            // empty for a code not in kamoku.
            insert.bind(":n", next++)
                .bind(":id", lines.value(0))
                .bind(":sub", lines.value(1))
                .bind(":key", descriptionKey(description))
                .bind(":date", date)
                .bind(":text", description)
                .bind(":other", names.value(lines.text(credit ? 3 : 4)))
                .bind(":before", before ? (ownSide ? amount : -amount).toVariant() : QVariant())
                .bind(":debit", !before && !credit ? amount.toVariant() : QVariant())
                .bind(":credit", !before && credit ? amount.toVariant() : QVariant());
            insert.run();
        }
    }
    transaction.commit();
    // Returns the number of rows written.
    return next;
}

ReportRows descriptionDetailRows(const Database& master, const QString& description) {
    ReportRows result;
    // Other screens keep a WTBL of their own columns: only the detail list's is read.
    if (!master.columnNames(QStringLiteral("WTBL")).contains(QStringLiteral("tekimeiID"), Qt::CaseInsensitive))
        return result;
    // The key is matched against tekimeiID, which buildDescriptionDetails filled with
    // descriptionKey of each text, so the argument has to be in that form.
    Statement rows = master.prepare(
        QStringLiteral("SELECT SNo, ID, SubID, tekimeiID, hizuke, tekimei, aitekamoku, kurikoshi, Lkin, Rkin FROM WTBL "
                       "WHERE tekimeiID = :key ORDER BY SNo"));
    rows.bind(":key", description);
    while (rows.step()) {
        QVariantMap row;
        row.insert(QStringLiteral("SNo"), rows.int64(0));
        row.insert(QStringLiteral("ID"), rows.value(1));
        row.insert(QStringLiteral("SubID"), rows.value(2));
        row.insert(QStringLiteral("tekimeiID"), rows.text(3));
        row.insert(QStringLiteral("hizuke"), rows.date(4));
        row.insert(QStringLiteral("tekimei"), rows.text(5));
        row.insert(QStringLiteral("aitekamoku"), rows.text(6));
        // kurikoshi, Lkin and Rkin go in under their column names, with an empty amount as an
        // invalid QVariant.
        for (int column = 7; column < 10; ++column)
            row.insert(rows.columnName(column), moneyOrNull(Money::fromVariant(rows.value(column))));
        result.push_back(std::move(row));
    }
    return result;
}

}  // namespace mdr

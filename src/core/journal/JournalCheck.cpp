/*
 * Runs the journal check over denpyou1 in the unit database and writes its findings into WTBL in
 * the master database. Tax categories are cleared first. Then every line is walked with both sides
 * joined to kamoku, and each problem found adds one row through a single prepared INSERT. Each
 * database works inside its own transaction, and the unit's is committed first. The findings are
 * read back after both commits and decide the outcome.
 */
#include "journal/JournalCheck.h"

#include "tax/TaxCategories.h"

namespace mdr {

namespace {

// "Empty" for a code or a flag: NULL or an empty text.
constexpr char kClearDebitCategories[] =
    "UPDATE denpyou1 SET LflgS = NULL WHERE LflgS IS NOT NULL AND LflgS <> '' AND EXISTS "
    "(SELECT 1 FROM kamoku k WHERE k.code = denpyou1.Lcode AND (k.FlgF IS NULL OR k.FlgF = ''))";
// Same as the debit statement, for Rcode and RflgS. Only sides whose code exists in kamoku are
// touched; an unknown code keeps its category.
constexpr char kClearCreditCategories[] =
    "UPDATE denpyou1 SET RflgS = NULL WHERE RflgS IS NOT NULL AND RflgS <> '' AND EXISTS "
    "(SELECT 1 FROM kamoku k WHERE k.code = denpyou1.Rcode AND (k.FlgF IS NULL OR k.FlgF = ''))";

// The LEFT JOINs keep lines whose codes are not in kamoku; for those, "k.code IS NOT NULL" yields
// 0, which becomes known = false.
constexpr char kLines[] =
    "SELECT d.SNo, d.Sub_No, d.hizuke, d.FlgT, d.Lcode, d.LHcode, k1.code IS NOT NULL, k1.FlgD, "
    "d.Rcode, d.RHcode, k2.code IS NOT NULL, k2.FlgD, d.LflgS, d.RflgS "
    "FROM denpyou1 d LEFT JOIN kamoku k1 ON k1.code = d.Lcode LEFT JOIN kamoku k2 ON k2.code = d.Rcode "
    "ORDER BY d.SNo, d.Sub_No";

constexpr char kInsertFinding[] =
    "INSERT INTO WTBL (BumonCD, denpyoNo, denpyoSub, LkamokuCD, RkamokuCD, LHkamokuCD, RHkamokuCD, hizuke, Memo) "
    "VALUES (:BumonCD, :denpyoNo, :denpyoSub, :LkamokuCD, :RkamokuCD, :LHkamokuCD, :RHkamokuCD, :hizuke, :Memo)";

// known: the code was found in kamoku. needsSubAccount: that account's FlgD is 1.
struct Side {
    QString code, subCode;
    bool known = false;
    bool needsSubAccount = false;
};

}  // namespace

JournalCheckResult checkJournal(const Database& unit, const Database& master, int taxMode) {
    // Date checks for transitional categories run only under the general method; otherwise rules
    // stays null and that step is skipped.
    const TaxRules* rules = taxMode == kTaxModeGeneral ? &TaxRules::installed() : nullptr;
    JournalCheckResult result;
    Transaction unitTransaction(unit);
    Transaction masterTransaction(master);
    // Findings from an earlier run are removed before any new one is added.
    master.exec(QStringLiteral("DELETE FROM wtbl"));

    unit.exec(QString::fromLatin1(kClearDebitCategories));
    // changes() counts the rows of the last statement only, so the two counts are added; a line
    // with both sides cleared counts twice.
    result.clearedCategories = unit.changes();
    unit.exec(QString::fromLatin1(kClearCreditCategories));
    result.clearedCategories += unit.changes();

    Statement insert = master.prepare(QString::fromLatin1(kInsertFinding));
    Statement lines = unit.prepare(QString::fromLatin1(kLines));
    while (lines.step()) {
        const QVariant bumon = lines.value(3);
        const int sno = lines.integer(0), sub = lines.integer(1);
        const QVariant date = lines.value(2);
        const Side debit{lines.text(4), lines.text(5), lines.integer(6) != 0, lines.integer(7) == 1};
        const Side credit{lines.text(8), lines.text(9), lines.integer(10) != 0, lines.integer(11) == 1};
        // Writes the code and sub-code into the L or the R columns according to the side and
        // leaves the other side's columns NULL; an empty sub-code is stored as NULL.
        auto add = [&](bool debitSide, const QString& code, const QString& subCode, const QString& memo) {
            insert.bind(":BumonCD", bumon)
                .bind(":denpyoNo", sno)
                .bind(":denpyoSub", sub)
                .bind(":LkamokuCD", debitSide ? QVariant(code) : QVariant())
                .bind(":RkamokuCD", debitSide ? QVariant() : QVariant(code))
                .bind(":LHkamokuCD", debitSide && !subCode.isEmpty() ? QVariant(subCode) : QVariant())
                .bind(":RHkamokuCD", !debitSide && !subCode.isEmpty() ? QVariant(subCode) : QVariant())
                .bind(":hizuke", date)
                .bind(":Memo", memo)
                .run();
        };
        const QString unknownMark = QString::fromLatin1(kUnknownCodeMark);
        const QString unknownMemo = QString::fromUtf8(kUnknownAccountMemo);
        if (!debit.code.isEmpty() && !debit.known) add(true, debit.code + unknownMark, {}, unknownMemo);
        if (!credit.code.isEmpty() && !credit.known) add(false, credit.code + unknownMark, {}, unknownMemo);
        const QString missing = QString::fromLatin1(kMissingSubAccountMark);
        const QString missingMemo = QString::fromUtf8(kMissingSubAccountMemo);
        if (debit.known && debit.needsSubAccount && debit.subCode.isEmpty())
            add(true, debit.code, missing, missingMemo);
        if (credit.known && credit.needsSubAccount && credit.subCode.isEmpty())
            add(false, credit.code, missing, missingMemo);
        if (rules) {
            // Keeps the first ten characters, the ISO date part, so any stored time part is
            // ignored.
            const QDate day = QDate::fromString(date.toString().left(10), Qt::ISODate);
            for (int side = 0; side < 2; ++side) {
                // Columns 12 and 13 are LflgS and RflgS; a side is skipped when taxCodeOf yields
                // no category.
                const std::optional<int> category = taxCodeOf(lines.value(side == 0 ? 12 : 13));
                if (!category) continue;
                const TransitionalFit fit = transitionalFit(*category, day, *rules);
                if (fit.fits) continue;
                QString memo = QString::fromUtf8(kTransitionalMismatchMemo).arg(*category);
                // The proposal suffix is added only when the rules name a code that fits the date.
                if (fit.proposed) memo += QString::fromUtf8(kTransitionalProposalSuffix).arg(*fit.proposed);
                add(side == 0, side == 0 ? debit.code : credit.code, {}, memo);
            }
        }
    }
    unitTransaction.commit();
    masterTransaction.commit();

    // Read after the commits, from WTBL in SNo order.
    result.findings = readFindings(master);
    result.outcome =
        result.findings.empty() ? Outcome::information(QString::fromUtf8(kJournalCheckClean)) : Outcome::done();
    return result;
}

}  // namespace mdr

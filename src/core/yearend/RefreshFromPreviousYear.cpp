/*
 * Copies closing balances from an older unit's database into the selected unit's kamoku and
 * hojokamoku tables. databaseFile turns the typed folder or file into a database path. run checks
 * that path, attaches the file under the schema name dbB, runs the three updates in one
 * transaction, and then detaches it whatever the outcome of the updates. A failed attach ends run
 * before any update; a failed update skips the commit and becomes the returned error.
 */
#include "yearend/RefreshFromPreviousYear.h"

#include "common/Folders.h"
#include "common/Log.h"
#include "maintenance/DatabaseCopy.h"
#include "store/Workspace.h"

#include <QFileInfo>

namespace mdr {

namespace {

// The UPDATE statements spell this schema as dbB directly, so the two must agree.
constexpr char kOlderSchema[] = "dbB";

QString failed(const QString& reason) { return QString::fromUtf8(kRefreshError) + reason; }

}  // namespace

RefreshFromPreviousYear::RefreshFromPreviousYear(Workspace& workspace) : workspace_(workspace) {}

// resolveFolder's result ends with a separator, so chopping one character gives the path as typed.
// If that names an existing file and the text did not end in '/', it is used as is; otherwise the
// unit database file name is appended to the folder.
QString RefreshFromPreviousYear::databaseFile(const QString& folderOrFile) const {
    const QString typed = normalizeSeparators(folderOrFile.trimmed());
    if (typed.isEmpty()) return {};
    const QString resolved = resolveFolder(workspace_.state.programDir, typed);
    const QFileInfo info(resolved.chopped(1));  // without the separator resolveFolder adds
    if (!typed.endsWith(QLatin1Char('/')) && info.isFile()) return info.absoluteFilePath();
    return resolved + QString::fromLatin1(kUnitDatabaseFile);
}

Outcome RefreshFromPreviousYear::run(const QString& folderOrFile) const {
    // Checked before databaseFile, which would otherwise return an empty path.
    if (folderOrFile.trimmed().isEmpty()) return Outcome::warning(QString::fromUtf8(kRefreshNoPath));
    const QString file = databaseFile(folderOrFile);
    // Attaching a missing file would make an empty database there.
    if (!QFileInfo(file).isFile()) return Outcome::error(failed(QString::fromUtf8(kRefreshNoDatabase)));
    if (!isDatabaseFile(file)) return Outcome::error(failed(QString::fromUtf8(kRefreshNotADatabase)));

    const Database& unit = workspace_.unit;
    try {
        // The file path is bound as a parameter; only the fixed schema name is put into the SQL
        // text.
        Statement attach = unit.prepare(QStringLiteral("ATTACH DATABASE :file AS %1").arg(QLatin1String(kOlderSchema)));
        attach.bind(":file", file).run();
    } catch (const DbError& error) {
        Log::write(QStringLiteral("refresh from the previous year: ") + QString::fromStdString(error.what()));
        return Outcome::error(failed(QString::fromUtf8(kRefreshNotADatabase)));
    }
    Outcome outcome = Outcome::information(QString::fromUtf8(kRefreshDone));
    try {
        Transaction transaction(unit);
        // Each UPDATE changes only rows whose code exists in the older table with the given FlgB:
        // FlgB 1 accounts take 残高合計 into 期首繰越, FlgB 2 accounts take it into 当初予算. Rows absent from
        // the older database keep their values.
        unit.exec(QStringLiteral(
            "UPDATE kamoku SET \"期首繰越\" = (SELECT \"残高合計\" FROM dbB.kamoku AS b WHERE b.code = kamoku.code) "
            "WHERE EXISTS (SELECT 1 FROM dbB.kamoku AS b WHERE b.code = kamoku.code AND b.FlgB = 1)"));
        unit.exec(QStringLiteral(
            "UPDATE kamoku SET \"当初予算\" = (SELECT \"残高合計\" FROM dbB.kamoku AS b WHERE b.code = kamoku.code) "
            "WHERE EXISTS (SELECT 1 FROM dbB.kamoku AS b WHERE b.code = kamoku.code AND b.FlgB = 2)"));
        // Sub-accounts qualify through their parent account's FlgB in the older database, found by
        // the join on kamoku_CD.
        unit.exec(QStringLiteral(
            "UPDATE hojokamoku SET \"期首繰越\" = (SELECT \"残高合計\" FROM dbB.hojokamoku AS b "
            "WHERE b.kamoku_CD = hojokamoku.kamoku_CD AND b.hojo_CD = hojokamoku.hojo_CD) "
            "WHERE EXISTS (SELECT 1 FROM dbB.hojokamoku AS b LEFT JOIN dbB.kamoku AS b2 ON b2.code = b.kamoku_CD "
            "WHERE b.kamoku_CD = hojokamoku.kamoku_CD AND b.hojo_CD = hojokamoku.hojo_CD AND b2.FlgB = 1)"));
        transaction.commit();
    } catch (const DbError& error) {
        Log::write(QStringLiteral("refresh from the previous year: ") + QString::fromStdString(error.what()));
        // The plain reason is preferred, and the full message is used when it is empty.
        const QString reason = error.plainReason();
        outcome = Outcome::error(failed(reason.isEmpty() ? error.message() : reason));
    }
    try {
        // Runs after both success and failure; a failed detach leaves the outcome already decided.
        unit.exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(kOlderSchema)));
    } catch (const DbError&) {
        // The connection's next close ends the attachment.
    }
    return outcome;
}

}  // namespace mdr

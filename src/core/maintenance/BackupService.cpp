/*
 * Backs up the selected unit folder into a target folder and reports success only after every copy
 * has been read back. run checks the two paths, creates the target and refuses a target inside the
 * unit folder. It then lists the folder and copies each file: SQLite databases through
 * copyDatabaseFile and checked with integrityProblems, other files copied and compared byte for
 * byte. The chosen base folder is remembered in HeadM.PathName2 of the master database. A
 * process-wide hook set through setCopyHook runs between the copy and the check.
 */
#include "maintenance/BackupService.h"

#include "common/Folders.h"
#include "maintenance/DatabaseCopy.h"
#include "store/Password.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace mdr {

namespace {

// A function-local static, so one hook is shared by every BackupService and exists before its
// first use; run skips it while it is empty.
BackupService::CopyHook& copyHook() {
    static BackupService::CopyHook hook;
    return hook;
}

// Keeps a lone "/" so a root path never becomes empty; for example "/data//" becomes "/data" while
// "/" stays "/".
QString withoutTrailingSeparators(QString path) {
    path = normalizeSeparators(path);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// Every failure message starts with the general failure text, with the specific reason on the next
// line; the written folder stays empty.
BackupResult failure(const QString& reason) {
    return {Outcome::error(QString::fromUtf8(kBackupFailed) + QLatin1Char('\n') + reason), {}};
}

// One file of the unit folder, by its path below the folder.
struct FolderEntry {
    QString relative;
    bool database = false;
};

// Every file below the folder (subfolders included) and every subfolder. A database's journal,
// WAL and shared-memory files are left out: the online backup copies what they hold.
void listFolder(const QString& root, QVector<FolderEntry>& files, QStringList& folders) {
    const QDir base(root);
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    QStringList all;
    while (walk.hasNext()) {
        const QFileInfo entry = walk.nextFileInfo();
        const QString relative = base.relativeFilePath(entry.filePath());
        if (entry.isDir())
            folders << relative;
        else
            all << relative;
    }
    // Sorting fixes the order of copying and checking. The database list is built from the whole
    // listing before sidecars are sought, so a sidecar is recognised whichever name the walk
    // returned first.
    all.sort();
    folders.sort();
    QStringList databases;
    for (const QString& relative : all)
        if (isDatabaseFile(base.filePath(relative))) databases << relative;
    for (const QString& relative : all) {
        bool sidecar = false;
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const QString tail = QString::fromLatin1(suffix);
            // For example "books.db-wal" is dropped only when "books.db" itself starts with the
            // SQLite header; a "-wal" file with no database beside it is copied as an ordinary
            // file.
            if (relative.endsWith(tail) && databases.contains(relative.chopped(tail.size()))) sidecar = true;
        }
        if (!sidecar) files.push_back({relative, databases.contains(relative)});
    }
}

// QFile::copy does not overwrite, so an existing file, or a symbolic link even when it dangles, is
// removed first. A folder at the target name makes the copy fail instead of being removed.
bool replaceByCopy(const QString& source, const QString& target) {
    if (QFileInfo(target).isDir()) return false;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (!QFile::remove(target)) return false;
    }
    return QFile::copy(source, target);
}

bool sameContents(const QString& first, const QString& second) {
    QFile a(first), b(second);
    // Files that cannot be opened, or that differ in size, count as different. Otherwise both are
    // read in 64 KiB chunks and compared chunk by chunk.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size()) return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!a.atEnd()) {
        if (a.read(kChunk) != b.read(kChunk)) return false;
    }
    return true;
}

}  // namespace

BackupService::BackupService(Workspace& workspace) : workspace_(workspace) {}

void BackupService::setCopyHook(CopyHook hook) { copyHook() = std::move(hook); }

QString BackupService::sourceFolder() const { return withTrailingSeparator(workspace_.state.unitDataPath); }

// Falls back in order: the stored path with surrounding spaces trimmed, then the
// Backup/DefaultBaseFolder program setting, then the default folder name under the home folder
// with a trailing separator.
QString BackupService::storedBaseFolder() const {
    const QString stored =
        workspace_.master.scalar(QStringLiteral("SELECT PathName2 FROM HeadM LIMIT 1")).toString().trimmed();
    if (!stored.isEmpty()) return stored;
    const QString configured =
        ProgramSettings(workspace_.state.programDir).value(QStringLiteral("Backup/DefaultBaseFolder"));
    if (!configured.isEmpty()) return configured;
    return withTrailingSeparator(QDir::home().filePath(QString::fromUtf8(kBackupDefaultFolderName)));
}

void BackupService::storeBaseFolder(const QString& baseFolder) const {
    // Makes sure HeadM has a row, because the UPDATE below changes nothing on an empty table.
    ensureHeadMRow(workspace_.master);
    Statement update = workspace_.master.prepare(QStringLiteral("UPDATE HeadM SET PathName2 = :path"));
    update.bind(":path", baseFolder);
    update.run();
}

QString BackupService::targetFolder(const QString& baseFolder, const QDateTime& now) {
    if (baseFolder.isEmpty()) return {};
    QString base = normalizeSeparators(baseFolder);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QLatin1Char('/') + now.toString(QStringLiteral("yyyy'年'MM'月'dd'日'HH'時'mm'分'"));
}

bool BackupService::pathAcceptable(const QString& baseFolder, const QString& target) {
    if (target.size() < 2 || baseFolder.size() < 2) return false;
    // A drive letter followed by anything but the root ("C:x").
    if (target.at(1) == QLatin1Char(':') &&
        (target.size() < 3 || (target.at(2) != QLatin1Char('\\') && target.at(2) != QLatin1Char('/'))))
        return false;
    return true;
}

BackupResult BackupService::run(const QString& baseFolder, const QString& target, const CopyProgress& progress) const {
    if (!pathAcceptable(baseFolder, target)) return {Outcome::warning(QString::fromUtf8(kBackupPathRefused)), {}};

    // The copy goes into target/<folder name>, so a source without a folder name, such as a root,
    // is refused.
    const QFileInfo source(withoutTrailingSeparators(workspace_.unitFolder()));
    if (!source.isDir() || source.fileName().isEmpty()) return failure(QString::fromUtf8(kBackupSourceMissing));
    const QString targetPath = withoutTrailingSeparators(resolveFolder(workspace_.state.programDir, target));

    // The target folders are created first, so the writability test and the canonical path below
    // apply to a real folder.
    forceFolders(targetPath + QLatin1Char('/'));
    const QFileInfo targetInfo(targetPath);
    if (!targetInfo.isDir() || !targetInfo.isWritable())
        return failure(QString::fromUtf8(kBackupTargetNotWritable) + QLatin1Char('\n') + target);
    // The trailing "/" on both sides keeps a sibling such as /d/unit2 from counting as inside
    // /d/unit. Canonical paths compare links and relative parts by their real location.
    if ((targetInfo.canonicalFilePath() + QLatin1Char('/')).startsWith(source.canonicalFilePath() + QLatin1Char('/')))
        return failure(QString::fromUtf8(kBackupTargetInsideSource));

    const QDir from(source.absoluteFilePath());
    const QDir into(targetPath + QLatin1Char('/') + source.fileName());
    QVector<FolderEntry> files;
    QStringList folders;
    listFolder(from.path(), files, folders);
    if (!QDir().mkpath(into.path()))
        return failure(QString::fromUtf8(kBackupTargetNotWritable) + QLatin1Char('\n') + target);
    for (const QString& folder : folders)
        if (!QDir().mkpath(into.filePath(folder))) return failure(QString::fromUtf8(kBackupFileNotCopied).arg(folder));

    const qint64 total = files.size();
    qint64 done = 0;
    // Progress reports (0, total) once, then (n, total) after each copied file.
    if (progress) progress(done, total);
    for (const FolderEntry& file : files) {
        const QString copy = into.filePath(file.relative);
        if (file.database) {
            try {
                copyDatabaseFile(from.filePath(file.relative), copy);
            } catch (const DbError& error) {
                const QString reason = error.plainReason();
                return failure(QString::fromUtf8(kBackupFileNotCopied).arg(file.relative) +
                               (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
            }
        } else if (!replaceByCopy(from.filePath(file.relative), copy)) {
            return failure(QString::fromUtf8(kBackupFileNotCopied).arg(file.relative));
        }
        if (progress) progress(++done, total);
    }

    if (copyHook()) copyHook()(into.path() + QLatin1Char('/'));

    // The second pass reopens every copy. Each database must pass integrity_check, and each other
    // file must match its source again. The first mismatch ends the backup with that file's name,
    // and copies already made are left in place.
    for (const FolderEntry& file : files) {
        const QString copy = into.filePath(file.relative);
        if (!QFileInfo(copy).isFile()) return failure(QString::fromUtf8(kBackupFileNotCopied).arg(file.relative));
        if (file.database) {
            if (!integrityProblems(copy).isEmpty())
                return failure(QString::fromUtf8(kBackupCopyDamaged).arg(file.relative));
        } else if (!sameContents(from.filePath(file.relative), copy)) {
            return failure(QString::fromUtf8(kBackupCopyDiffers).arg(file.relative));
        }
    }

    // The message names the target as the user gave it, while writtenFolder holds the resolved
    // unit folder inside it, ending in "/".
    return {Outcome::information(QString::fromUtf8(kBackupDone) + QLatin1Char('\n') +
                                 QString::fromUtf8(kBackupWhere).arg(target)),
            into.path() + QLatin1Char('/')};
}

}  // namespace mdr

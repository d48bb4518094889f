/*
 * Copies a folder tree, or one file, into a target folder, after forceFolders has created the
 * missing target parents. copyFolder normalizes the paths, refuses a target inside the source, and
 * then hands over to copyTree. copyTree walks the entries depth first and sends each file to
 * replaceFile. A shared list of the canonical folders on the current path stops link cycles, and
 * copying stops at the first failure, keeping what was already copied.
 */
#include "common/FileCopy.h"

#include "common/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace mdr {

namespace {

// Replaces whatever file is at the target by a copy of the source.
bool replaceFile(const QString& sourceFile, const QString& targetFile) {
    const QFileInfo source(sourceFile);
    // The source is checked before anything is removed, so an unreadable source leaves an existing
    // target as it was.
    if (!source.isFile() || !source.isReadable()) return false;
    const QFileInfo target(targetFile);
    if (target.isDir()) return false;
    // QFile::copy does not overwrite, so the old target is removed first; isSymLink also catches a
    // link whose target is gone, which exists() reports as missing.
    if (target.exists() || target.isSymLink()) {
        if (!QFile::remove(targetFile)) return false;
    }
    return QFile::copy(sourceFile, targetFile);
}

// Copies the folder `sourceDir` as `targetDir`, merging into what is already there.
// `chain` holds the canonical folders being copied, so a link back up the tree cannot loop.
bool copyTree(const QString& sourceDir, const QString& targetDir, QStringList& chain) {
    const QString canonical = QFileInfo(sourceDir).canonicalFilePath();
    if (canonical.isEmpty() || chain.contains(canonical)) return false;
    // mkdir makes a single level; its parent is the folder copyFolder made or the folder one level
    // up, made by the caller.
    if (!QFileInfo(targetDir).isDir() && !QDir().mkdir(targetDir)) return false;

    chain.append(canonical);
    bool ok = true;
    const QFileInfoList entries =
        QDir(sourceDir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString target = targetDir + QLatin1Char('/') + entry.fileName();
        // isDir follows links, so a link to a folder is copied as a folder, and the chain check
        // stops one that leads back to a folder already being copied.
        ok = entry.isDir() ? copyTree(entry.filePath(), target, chain) : replaceFile(entry.filePath(), target);
        if (!ok) break;
    }
    chain.removeLast();
    return ok;
}

QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

}  // namespace

bool copyFolder(const QString& source, const QString& target) {
    // The trailing "/" is stripped because QFileInfo gives an empty fileName for "a/b/", and that
    // name becomes the folder created under the target.
    const QFileInfo sourceInfo(withoutTrailingSeparator(normalizeSeparators(source)));
    const QString targetFolder = withTrailingSeparator(target);
    if (!sourceInfo.isDir() || sourceInfo.fileName().isEmpty() || targetFolder.isEmpty()) return false;

    forceFolders(targetFolder);
    const QFileInfo targetInfo(targetFolder);
    if (!targetInfo.isDir()) return false;

    // Copying a folder into itself would never end.
    const QString sourceCanonical = sourceInfo.canonicalFilePath() + QLatin1Char('/');
    const QString targetCanonical = targetInfo.canonicalFilePath() + QLatin1Char('/');
    // The "/" added to both paths keeps /data/ab from counting as inside /data/a.
    if (targetCanonical.startsWith(sourceCanonical)) return false;

    QStringList chain;
    return copyTree(sourceInfo.absoluteFilePath(), targetFolder + sourceInfo.fileName(), chain);
}

bool copyFileInto(const QString& sourceFolder, const QString& targetFolder, const QString& fileName) {
    const QString source = withTrailingSeparator(sourceFolder);
    const QString target = withTrailingSeparator(targetFolder);
    const QString name = normalizeSeparators(fileName);
    if (name.isEmpty()) return false;
    forceFolders(target);
    return replaceFile(source + name, target + name);
}

}  // namespace mdr

/*
 * Small path helpers for the folder code: separators become "/", folder paths end in "/", relative
 * folders resolve against the program folder, and forceFolders makes missing levels.
 */
#include "common/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace mdr {

QString normalizeSeparators(const QString& path) {
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

QString withTrailingSeparator(const QString& path) {
    QString result = normalizeSeparators(path);
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
    return result;
}

QString resolveFolder(const QString& programDir, const QString& folder) {
    QString normalized = withTrailingSeparator(folder);
    // An empty folder stays empty rather than becoming the program folder.
    if (normalized.isEmpty() || QDir::isAbsolutePath(normalized)) return normalized;
    return withTrailingSeparator(QDir(programDir).filePath(normalized));
}

bool forceFolders(const QString& path) {
    QString normalized = normalizeSeparators(path);
    bool created = false;
    for (qsizetype i = 0; i < normalized.size(); ++i) {
        // Only prefixes that end at a "/" are made, and the leading "/" of an absolute path is
        // skipped: "/a/b/c" tries "/a" and "/a/b" but never "c".
        if (normalized.at(i) != QLatin1Char('/') || i == 0) continue;
        QString prefix = normalized.left(i);
        QFileInfo info(prefix);
        // exists() is also true for a file of that name, which is then passed over.
        if (info.exists()) continue;
        if (QDir().mkdir(prefix))
            created = true;
        else
            break;  // a level that cannot be made stops the walk; the caller finds out on use
    }
    return created;
}

}  // namespace mdr

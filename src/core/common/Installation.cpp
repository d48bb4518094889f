/*
 * Reports the built-in version string and finds the offline manual by trying folders in order and
 * taking the first that holds index.html.
 */
#include "common/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#ifndef MDR_VERSION
// Without a build-supplied MDR_VERSION the version reads "0.0".
#define MDR_VERSION "0.0"
#endif

namespace mdr {

QString programVersion() { return QStringLiteral(MDR_VERSION); }

QString manualFolder() {
    QStringList candidates;
    candidates << QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/doc/mdre5/manual"));
#ifdef MDR_SOURCE_MANUAL
    candidates << QStringLiteral(MDR_SOURCE_MANUAL);
#endif
    candidates << QStringLiteral("/usr/share/doc/mdre5/manual");
    for (const QString& folder : candidates)
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("index.html")))) return folder;
    // When no candidate has index.html, the folder next to the program is returned anyway, so
    // callers always get a path.
    return candidates.first();
}

QString manualPage(const QString& page, const QString& section) {
    QUrl url = QUrl::fromLocalFile(QDir(manualFolder()).filePath(page));
    // The section becomes the fragment of the file address: manualPage("start.html", "chart") ends
    // in "start.html#chart".
    if (!section.isEmpty()) url.setFragment(section);
    return url.toString();
}

}  // namespace mdr

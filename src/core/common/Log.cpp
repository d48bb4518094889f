/*
 * A process-wide log folder, guarded by one mutex, decides where lines go. setFolder and filePath
 * read and write that folder under the lock. write appends a timestamped UTF-8 line, and rotates
 * the file first when it is too big.
 */
#include "common/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>

namespace mdr {

namespace {
const char kLogFile[] = "mdrE5.log";

struct LogState {
    QMutex mutex;
    QString folder;
};

LogState& logState() {
    static LogState state;
    return state;
}
}  // namespace

void Log::setFolder(const QString& folder) {
    LogState& state = logState();
    QMutexLocker lock(&state.mutex);
    state.folder = folder;
}

QString Log::filePath() {
    LogState& state = logState();
    QMutexLocker lock(&state.mutex);
    return state.folder.isEmpty() ? QString() : QDir(state.folder).filePath(QString::fromLatin1(kLogFile));
}

void Log::write(const QString& text) {
    // filePath takes the mutex itself, so it runs before the lock is taken here; QMutex is not
    // recursive.
    const QString path = filePath();
    if (path.isEmpty()) return;
    LogState& state = logState();
    QMutexLocker lock(&state.mutex);
    QFile file(path);
    // Over 1 MiB the current file replaces any ".1" copy, and the open below then starts a fresh
    // file at the original path.
    if (file.size() > kRotateBytes) {
        const QString previous = path + QStringLiteral(".1");
        QFile::remove(previous);
        QFile::rename(path, previous);
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    const QString line =
        QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n');
    file.write(line.toUtf8());
}

}  // namespace mdr

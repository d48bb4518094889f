#pragma once
// The program's log: technical detail of failures the user was shown a plain message for.
// One file, "mdrE5.log" in the program folder; when it passes its size limit it becomes
// "mdrE5.log.1" (the one before that goes) and a new file starts.

#include <QString>

namespace mdr {

class Log {
public:
    static constexpr qint64 kRotateBytes = 1024 * 1024;

    // The folder the log is written in; nothing is logged before it is set.
    static void setFolder(const QString& folder);
    static QString filePath();
    // Appends one line with the time; a failure to write is ignored (the log never stops the
    // program).
    static void write(const QString& text);
};

}  // namespace mdr

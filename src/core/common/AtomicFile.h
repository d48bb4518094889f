#pragma once
// A file written whole or not at all: the bytes go to a temporary file next to the target, every
// write is checked, and commit() flushes, syncs to disk and only then puts the file in place.
// Until then, and whenever anything fails, the file that was there before stays as it was.

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <functional>

namespace mdr {

inline constexpr char kFileNotWritten[] = "ファイルを書き込めませんでした。元のファイルはそのままです。\n%1";
inline constexpr char kDiskFull[] = "ディスクの空き容量が足りません。";

class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    // The device to hand to a writer that writes by itself (a PDF writer); commit() still checks.
    QIODevice& device() { return file_; }
    // Appends the bytes; false (and nothing more is written) after any failure.
    bool write(QByteArrayView bytes);
    // Flushes, syncs and replaces the target; false when any step failed (the target unchanged).
    bool commit();
    // Why the last step failed, in plain words.
    QString errorString() const { return error_; }
    const QString& path() const { return path_; }

    // Test seam: when the hook returns true for a target path, its commit fails as a full disk would.
    using FailureHook = std::function<bool(const QString& path)>;
    static void setFailureHook(FailureHook hook);

private:
    bool fail(const QString& reason);

    QString path_;
    QSaveFile file_;
    QString error_;
    bool failed_ = false;
};

// Writes the bytes to the path whole or not at all; on failure the reason is in *error.
bool writeFileWhole(const QString& path, QByteArrayView bytes, QString* error = nullptr);

}  // namespace mdr

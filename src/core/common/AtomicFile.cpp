/*
 * Wraps QSaveFile so that a target is replaced only after every write, a flush and an fsync
 * succeed. The first failure becomes the error and cancels the save, and after it write and commit
 * return false. Callers go open, then write or device, then commit.
 */
#include "common/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace mdr {

namespace {
// One hook shared by every AtomicFile, empty until setFailureHook sets it.
AtomicFile::FailureHook& failureHook() {
    static AtomicFile::FailureHook hook;
    return hook;
}

QString plainReason(int error, const QString& fallback) {
    // Full-disk and quota errors get the plain disk-full message, any other errno gets its system
    // text, and 0 falls back to Qt's message.
    if (error == ENOSPC || error == EDQUOT) return QString::fromUtf8(kDiskFull);
    if (error != 0) return QString::fromLocal8Bit(std::strerror(error));
    return fallback;
}
}  // namespace

void AtomicFile::setFailureHook(FailureHook hook) { failureHook() = std::move(hook); }

AtomicFile::AtomicFile(const QString& path) : path_(path), file_(path) {}

bool AtomicFile::fail(const QString& reason) {
    if (!failed_) error_ = reason;
    failed_ = true;
    file_.cancelWriting();
    return false;
}

bool AtomicFile::open() {
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly)) return fail(plainReason(errno, file_.errorString()));
    return true;
}

bool AtomicFile::write(QByteArrayView bytes) {
    if (failed_) return false;
    errno = 0;
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) return fail(plainReason(errno, file_.errorString()));
    return true;
}

bool AtomicFile::commit() {
    if (failed_ || !file_.isOpen()) {
        if (!failed_) error_ = file_.errorString();
        return false;
    }
    // Catches errors from writers that used device() directly rather than write().
    if (file_.error() != QFileDevice::NoError) return fail(file_.errorString());
    errno = 0;
    if (!file_.flush()) return fail(plainReason(errno, file_.errorString()));
    // fsync pushes the bytes to disk before file_.commit() renames the temporary file over the
    // target.
    if (::fsync(file_.handle()) != 0) return fail(plainReason(errno, file_.errorString()));
    if (failureHook() && failureHook()(path_)) return fail(QString::fromUtf8(kDiskFull));
    errno = 0;
    if (!file_.commit()) {
        failed_ = true;
        error_ = plainReason(errno, file_.errorString());
        return false;
    }
    return true;
}

bool writeFileWhole(const QString& path, QByteArrayView bytes, QString* error) {
    AtomicFile file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

}  // namespace mdr

/*
 * Finds, on Linux, the descriptor SQLite already holds for the connection's main file by matching
 * device and inode under /proc/self/fd, then starts a worker thread that waits on a condition
 * variable. start() sets asked_ and wakes the worker, which clears the flag, drops the lock and
 * asks the system to begin writing the whole file's dirty pages; several start() calls made during
 * one such call fold into one more. The destructor sets stopping_, wakes and joins the worker, and
 * when no descriptor was found no thread exists, so start() and the destructor return at once.
 */
#include "store/EarlyWriteback.h"

#include <sqlite3.h>

#ifdef __linux__
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace mdr {

EarlyWriteback::EarlyWriteback(const Database& db) {
#ifdef __linux__
    const char* file = db.isOpen() ? sqlite3_db_filename(db.handle(), "main") : nullptr;
    struct stat wanted {};
    // A temporary or in-memory database has a null or empty filename, so the search stops here and
    // descriptor_ stays -1.
    if (!file || !*file || ::stat(file, &wanted) != 0) return;
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (!descriptors) return;
    const int listing = ::dirfd(descriptors);
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        // Skips "." and ".." and the listing's own descriptor, which is open only while the
        // directory is read.
        if (end == entry->d_name || *end != '\0' || number == listing) continue;
        struct stat open {};
        if (::fstat(static_cast<int>(number), &open) == 0 && S_ISREG(open.st_mode) && open.st_dev == wanted.st_dev &&
            open.st_ino == wanted.st_ino) {
            descriptor_ = static_cast<int>(number);
            break;
        }
    }
    ::closedir(descriptors);
    if (descriptor_ >= 0) thread_ = std::thread([this] { run(); });
#else
    (void)db;
#endif
}

EarlyWriteback::~EarlyWriteback() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void EarlyWriteback::start() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        asked_ = true;
    }
    wake_.notify_one();
}

void EarlyWriteback::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Clearing asked_ before unlocking lets a start() that arrives during the system call ask
        // for one more pass instead of being lost.
        wake_.wait(lock, [this] { return asked_ || stopping_; });
        if (stopping_) return;
        asked_ = false;
        lock.unlock();
#ifdef __linux__
        ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        lock.lock();
    }
}

}  // namespace mdr

#pragma once
// Starts the system writing a database file's changed pages to the disk while a long operation
// goes on, without waiting for it.
//
// An operation that rewrites a large part of the file (the journal rebuilt, its history written)
// leaves hundreds of megabytes in the system's cache that the commit's sync must then wait for
// in one go. Started early, the disk writes them while the operation still computes, and the
// sync finds most of them written. Durability is unchanged: the commit syncs as ever.
//
// The file is reached through the connection's own open descriptor, found by the file's
// identity; nothing opens or closes the database file beside SQLite, whose locks a second
// descriptor's close would release. The system call runs on a thread of its own (handing the
// pages to the disk takes the system a while), so the operation never waits for it. Where the
// descriptor cannot be found, or on a system without the call, start() does nothing.
//
// Lives inside the operation, while the connection stays open.

#include "store/Database.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace mdr {

class EarlyWriteback {
public:
    explicit EarlyWriteback(const Database& db);  // the connection's main database file
    ~EarlyWriteback();                            // waits for a writeback being started
    EarlyWriteback(const EarlyWriteback&) = delete;
    EarlyWriteback& operator=(const EarlyWriteback&) = delete;

    // Asks for what has changed in the file so far to be written; returns at once.
    void start();
    // Whether the file's descriptor was found.
    bool found() const { return descriptor_ >= 0; }

private:
    void run();

    int descriptor_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool asked_ = false, stopping_ = false;
    std::thread thread_;
};

}  // namespace mdr

/*
 * Bytes are gathered into pieces of kPiece bytes. Each full piece is queued in waiting_ for a
 * worker thread, which adds it to hash_ outside the lock and then returns the buffer to spare_ for
 * reuse. finish() and reset() first wait until the queue is empty and the thread is idle. After
 * that wait, hash_ is used only on the caller's thread, and the order of the bytes is preserved.
 */
#include "common/StreamingSha256.h"

#include <algorithm>

namespace mdr {

namespace {

constexpr size_t kPiecesWaiting = 4;  // at most; the caller waits beyond (memory stays bounded)

}  // namespace

StreamingSha256::StreamingSha256() = default;

StreamingSha256::~StreamingSha256() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StreamingSha256::add(std::string_view bytes) {
    while (!bytes.empty()) {
        // Fills the current piece up to kPiece. For example, with 1,048,000 bytes held, adding
        // 1,000 appends 576, hands the piece over, and puts the other 424 into the next piece.
        const size_t part = std::min(bytes.size(), kPiece - piece_.size());
        piece_.append(bytes.data(), part);
        bytes.remove_prefix(part);
        if (piece_.size() == kPiece) hand();
    }
}

void StreamingSha256::hand() {
    // The thread starts with the first full piece, so shorter streams are hashed entirely in
    // finish().
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    std::string next;
    {
        std::unique_lock lock(mutex_);
        // Blocks the caller while kPiecesWaiting pieces are already queued.
        changed_.wait(lock, [this] { return waiting_.size() < kPiecesWaiting; });
        waiting_.push_back(std::move(piece_));
        if (!spare_.empty()) {
            next = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    changed_.notify_all();
    // A recycled buffer still holds hashed bytes, and a new string holds none; both become empty
    // with room for a whole piece.
    next.clear();
    next.reserve(kPiece);
    piece_ = std::move(next);
}

void StreamingSha256::drain() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    // hashing_ is needed as well as an empty queue, because run() takes a piece off the queue
    // before it has hashed it.
    changed_.wait(lock, [this] { return waiting_.empty() && !hashing_; });
}

Sha256::Digest StreamingSha256::finish() {
    drain();
    // The last, partial piece is hashed here after every earlier piece, which keeps the bytes in
    // order.
    hash_.add(piece_);
    piece_.clear();
    return hash_.finish();
}

void StreamingSha256::reset() {
    drain();
    hash_.reset();
    piece_.clear();
}

void StreamingSha256::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        // On stop, pieces still waiting are hashed first; the thread returns only when the queue
        // is empty.
        if (waiting_.empty()) return;  // stopping, nothing left
        std::string piece = std::move(waiting_.front());
        waiting_.pop_front();
        hashing_ = true;
        // Unlocked while hashing, so the caller can queue the next piece meanwhile.
        lock.unlock();
        hash_.add(piece);
        lock.lock();
        hashing_ = false;
        spare_.push_back(std::move(piece));
        changed_.notify_all();
    }
}

}  // namespace mdr

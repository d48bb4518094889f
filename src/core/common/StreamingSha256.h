#pragma once
// SHA-256 of a long stream of small parts, hashed on a thread of its own in large pieces while
// the caller goes on: the history hashes every line a bulk operation adds, a million lines and
// more, and the operation need not wait for it. The digest is Sha256's of the same bytes. A
// stream shorter than one piece never starts the thread.

#include "common/Sha256.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mdr {

class StreamingSha256 {
public:
    StreamingSha256();
    ~StreamingSha256();
    StreamingSha256(const StreamingSha256&) = delete;
    StreamingSha256& operator=(const StreamingSha256&) = delete;

    void add(std::string_view bytes);
    // The digest of everything added since the start, the last finish or reset; starts again.
    Sha256::Digest finish();
    // Forgets what was added.
    void reset();

    static constexpr size_t kPiece = size_t{1} << 20;

private:
    void hand();   // the filled piece to the thread
    void drain();  // waits until the thread has hashed every piece handed to it
    void run();

    std::string piece_;  // being filled by the caller
    Sha256 hash_;        // the thread's while pieces are waiting or being hashed
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_;  // hashed pieces, to be filled again
    bool hashing_ = false, stopping_ = false;
    std::thread thread_;
};

}  // namespace mdr

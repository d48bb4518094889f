// SHA-256 of the history's chain and of the lines an operation adds.

#include "common/Sha256.h"
#include "common/StreamingSha256.h"

#include <gtest/gtest.h>

#include <string>

using mdr::Sha256;
using mdr::StreamingSha256;

TEST(Sha256, KnownDigestsWhateverTheBytesAreSplitInto) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (Sha256::Engine engine : {Sha256::Engine::Fastest, Sha256::Engine::Portable}) {
        Sha256 hash(engine);  // one object for every case: finishing starts it again
        for (const Case& c : cases) {
            EXPECT_EQ(Sha256::hex(Sha256::of(c.bytes)), c.digest) << c.bytes.size();
            // In uneven parts that cross the 64-byte blocks.
            for (size_t at = 0, part = 1; at < c.bytes.size(); at += part, part = part * 3 + 1)
                hash.add(std::string_view(c.bytes).substr(at, part));
            EXPECT_EQ(Sha256::hex(hash.finish()), c.digest) << c.bytes.size() << (engine == Sha256::Engine::Portable);
        }
    }
}

// Hashed on its own thread in pieces: the digest of the same bytes, across the pieces' edges, more
// pieces than may wait at once, and after a reset or a finish.
TEST(StreamingSha256, GivesTheDigestOfTheSameBytes) {
    std::string bytes;
    for (size_t i = 0; bytes.size() < 7 * StreamingSha256::kPiece + 3; ++i) bytes += std::to_string(i * 7919) + '\n';
    StreamingSha256 hash;
    hash.add("forgotten");
    hash.reset();
    for (size_t size : {size_t{0}, size_t{5}, StreamingSha256::kPiece - 1, StreamingSha256::kPiece,
                        StreamingSha256::kPiece + 1, bytes.size()}) {
        const std::string_view part(bytes.data(), size);
        for (size_t at = 0, step = 1; at < size; at += step, step = step % 70000 * 5 + 3)
            hash.add(part.substr(at, step));
        EXPECT_EQ(hash.finish(), Sha256::of(part)) << size;
    }
    hash.add(bytes);
    hash.reset();
    hash.add("abc");
    EXPECT_EQ(Sha256::hex(hash.finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

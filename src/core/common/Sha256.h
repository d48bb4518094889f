#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace mdr {

// SHA-256 of bytes given in parts. Where the system's libcrypto is there it is used (it runs on
// the processor's SHA instructions: the journal's history hashes every line an operation
// replaces, hundreds of megabytes for a large journal); it is loaded when the first hash begins,
// so that a process that hashes nothing does not pay for loading it. Without it, libsodium's portable code
// gives the same values.
class Sha256 {
public:
    using Digest = std::array<unsigned char, 32>;
    enum class Engine { Fastest, Portable };

    explicit Sha256(Engine engine = Engine::Fastest);
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes);
    // The digest of everything added since the start, the last finish or reset; starts again.
    Digest finish();
    // Forgets what was added.
    void reset();

    static Digest of(std::string_view bytes);
    static std::string hex(const Digest& digest);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mdr

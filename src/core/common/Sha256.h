#pragma once

#include <array>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace mdr {

// SHA-256 of bytes given in parts. It uses the processor's SHA instructions where it has them:
// the journal's history hashes every line an operation replaces, hundreds of megabytes for a
// large journal.
class Sha256 {
public:
    using Digest = std::array<unsigned char, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes);
    // The digest of everything added since the start or the last finish; starts again.
    Digest finish();

    static Digest of(std::string_view bytes);
    static std::string hex(const Digest& digest);

private:
    void start();
    evp_md_ctx_st* context_;
};

}  // namespace mdr

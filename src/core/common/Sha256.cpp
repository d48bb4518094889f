/*
 * Computes SHA-256 with libcrypto's digest functions when the library can be loaded at run time,
 * and with libsodium's portable code otherwise. The hidden State picks the engine on the first
 * begin() and never again, then re-initialises its context at the start of each new digest. Both
 * add() and finish() start a digest lazily, and finish() clears the started flag so the next add()
 * starts a fresh one. An empty add() starts nothing, so finish() with nothing added still begins
 * and returns the digest of empty input.
 */
#include "common/Sha256.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <dlfcn.h>

#include <new>
#include <stdexcept>
#include <type_traits>

namespace mdr {

namespace {

// The digest functions of libcrypto, taken from the library at run time (declared by its
// header, never linked).
struct Crypto {
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestInit_ex2) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) final = nullptr;
    EVP_MD* sha256 = nullptr;
};

const Crypto* loadCrypto() {
    // RTLD_LOCAL keeps the library's symbols out of the global namespace; they are reached only
    // through dlsym below.
    void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    // Static, so that the pointer returned outlives this call; crypto() calls this function only
    // once, so it is filled once.
    static Crypto loaded;
    auto symbol = [&](auto& function, const char* name) {
        // Casts dlsym's untyped result to the exact pointer type of the field being set.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        return function != nullptr;
    };
    // Needed only to look up the algorithm below; it is not kept.
    decltype(&EVP_MD_fetch) fetch = nullptr;
    if (!symbol(loaded.newContext, "EVP_MD_CTX_new") || !symbol(loaded.freeContext, "EVP_MD_CTX_free") ||
        !symbol(loaded.init, "EVP_DigestInit_ex2") || !symbol(loaded.update, "EVP_DigestUpdate") ||
        !symbol(loaded.final, "EVP_DigestFinal_ex") || !symbol(fetch, "EVP_MD_fetch"))
        return nullptr;
    // Fetched once: looking the algorithm up for every record costs more than hashing it.
    loaded.sha256 = fetch(nullptr, "SHA256", nullptr);
    return loaded.sha256 ? &loaded : nullptr;  // the library stays loaded for the process
}

const Crypto* crypto() {
    // The local static is initialised once, even with several threads. A failed load is cached
    // too, so later hashes go straight to the portable code without trying again.
    static const Crypto* const loaded = loadCrypto();
    return loaded;
}

}  // namespace

struct Sha256::State {
    Engine engine = Engine::Fastest;
    bool resolved = false;  // the engine chosen (on the first use, not before)
    bool started = false;
    const Crypto* crypto = nullptr;
    // Allocated once, on the first begin(), and reused for every later digest; freed by the
    // destructor.
    EVP_MD_CTX* context = nullptr;
    crypto_hash_sha256_state portable{};

    // Picks the engine on the first call only, then starts a new digest on the chosen engine each
    // time it is called.
    void begin() {
        if (!resolved) {
            resolved = true;
            // Portable, or a library that could not be loaded, leaves crypto null, which selects
            // libsodium. The qualified name is needed because the member crypto hides the
            // function.
            if (engine == Engine::Fastest && (crypto = mdr::crypto())) {
                context = crypto->newContext();
                if (!context) throw std::bad_alloc();
            }
        }
        if (crypto) {
            // The libcrypto calls return 1 on success; anything else is turned into an exception.
            if (crypto->init(context, crypto->sha256, nullptr) != 1) throw std::runtime_error("SHA-256 cannot start");
        } else {
            crypto_hash_sha256_init(&portable);
        }
        started = true;
    }
};

Sha256::Sha256(Engine engine) : state_(std::make_unique<State>()) { state_->engine = engine; }

Sha256::~Sha256() {
    // The context is only non-null when crypto was set, so crypto is valid here.
    if (state_->context) state_->crypto->freeContext(state_->context);
}

void Sha256::add(std::string_view bytes) {
    // An empty part neither starts a digest nor changes it.
    if (bytes.empty()) return;
    if (!state_->started) state_->begin();
    if (state_->crypto) {
        if (state_->crypto->update(state_->context, bytes.data(), bytes.size()) != 1)
            throw std::runtime_error("SHA-256 failed");
    } else {
        crypto_hash_sha256_update(&state_->portable, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<unsigned long long>(bytes.size()));
    }
}

Sha256::Digest Sha256::finish() {
    if (!state_->started) state_->begin();
    Digest digest{};
    if (state_->crypto) {
        unsigned int size = 0;
        // Also rejects a result that is not exactly 32 bytes.
        if (state_->crypto->final(state_->context, digest.data(), &size) != 1 || size != digest.size())
            throw std::runtime_error("SHA-256 failed");
    } else {
        crypto_hash_sha256_final(&state_->portable, digest.data());
    }
    // The next add() or finish() re-initialises the state through begin().
    state_->started = false;
    return digest;
}

// Only clears the flag. The partial state is discarded when begin() re-initialises it on the next
// use.
void Sha256::reset() { state_->started = false; }

Sha256::Digest Sha256::of(std::string_view bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

std::string Sha256::hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (unsigned char byte : digest) {
        // High nibble first: the byte 0xa5 gives "a5".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

}  // namespace mdr

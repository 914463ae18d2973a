#include "shell/password.h"

#include <array>

#include <sodium.h>

namespace songhuo {
namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

Digest digestOf(const Text& text) {
    Digest d{};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    return d;
}

// Equal texts give equal digests; comparing the digests in constant time
// tells nothing about where two texts part, nor about the entry's length.
bool sameBytes(const Text& a, const Text& b) {
    const Digest da = digestOf(a), db = digestOf(b);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

}  // namespace

bool isPasswordHash(const Text& entry) { return entry.starts_with(crypto_pwhash_argon2id_STRPREFIX); }

bool passwordMatches(const Text& entry, const Text& typed) {
    if (!sodiumReady()) return false;
    if (!isPasswordHash(entry)) return sameBytes(entry, typed);
    // Verifying reads the entry as a C string of at most STRBYTES bytes.
    if (entry.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(entry.c_str(), typed.data(), typed.size()) == 0;
}

std::optional<Text> hashPassword(const Text& password) {
    if (!sodiumReady()) return std::nullopt;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return Text(hash);
}

void wipePassword(Text& secret) {
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace songhuo

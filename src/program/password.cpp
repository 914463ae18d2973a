#include "program/password.h"

#include <array>
#include <cstdint>
#include <string_view>

#include <gcrypt.h>

namespace songhuo {
namespace {

// The hash entry is the PHC string that libsodium's crypto_pwhash_str
// writes, so that the entries already kept in vip.ini files keep working:
//   $argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>
// salt and hash in Base64 without padding (the standard alphabet, the
// unused low bits zero). New entries take libsodium's "interactive" work:
// 64 MiB, two passes, one lane, a 16-byte salt and a 32-byte hash.
constexpr std::string_view kPrefix = "$argon2id$";
constexpr unsigned long kMemoryKiB = 65536, kPasses = 2, kLanes = 1;
constexpr std::size_t kSaltBytes = 16, kHashBytes = 32;
// libsodium reads at most this many bytes of an entry.
constexpr std::size_t kEntryLimit = 128;
// Whatever work an entry asks for is done, within what a shop PC can
// give: an edited entry must not make the program take gigabytes or
// minutes. libsodium's own least amounts are the floor.
constexpr unsigned long kMaxMemoryKiB = 262144, kMaxPasses = 16, kMaxLanes = 16;
constexpr std::size_t kMinSaltBytes = 8, kMinHashBytes = 16, kMaxBytes = 64;

bool cryptoReady() {
    static const bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION)) return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

void wipe(void* data, std::size_t size) {
    volatile auto* p = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

// Constant time: every byte is looked at, whatever differs first.
bool sameBytes(const unsigned char* a, const unsigned char* b, std::size_t size) {
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < size; ++i) difference = difference | (a[i] ^ b[i]);
    return difference == 0;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const unsigned char* data, std::size_t size) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bits = bits << 8 | data[i];
        for (count += 8; count >= 6; count -= 6) out += kBase64[bits >> (count - 6) & 0x3F];
    }
    if (count > 0) out += kBase64[bits << (6 - count) & 0x3F];
    return out;
}

// Canonical unpadded Base64 only, as libsodium reads it.
std::optional<std::string> fromBase64(std::string_view text) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const char* at = c ? std::char_traits<char>::find(kBase64, 64, c) : nullptr;
        if (!at) return std::nullopt;
        bits = bits << 6 | static_cast<std::uint32_t>(at - kBase64);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>(bits >> count & 0xFF);
        }
    }
    if (count > 4 || (bits & ((1u << count) - 1)) != 0) return std::nullopt;
    return out;
}

// Reads the text up to `end` off the front of `s`.
std::string_view take(std::string_view& s, char end) {
    const std::size_t at = s.find(end);
    const std::string_view field = s.substr(0, at);
    s.remove_prefix(at == s.npos ? s.size() : at + 1);
    return field;
}

// "<name>=<decimal>" without sign or leading zero, within 1..max.
std::optional<unsigned long> number(std::string_view field, std::string_view name, unsigned long max) {
    if (!field.starts_with(name) || field.size() <= name.size() + 1 || field[name.size()] != '=') return std::nullopt;
    field.remove_prefix(name.size() + 1);
    if (field[0] == '0' || field.size() > 10) return std::nullopt;
    // Ten digits in 64 bits: unsigned long has only 32 on Windows, where
    // m=4294967304 would wrap round to m=8.
    std::uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value < 1 || value > max) return std::nullopt;
    return static_cast<unsigned long>(value);
}

struct Entry {
    unsigned long memoryKiB, passes, lanes;
    std::string salt, hash;
};

std::optional<Entry> parse(std::string_view s) {
    if (!s.starts_with(kPrefix) || s.size() >= kEntryLimit) return std::nullopt;
    s.remove_prefix(kPrefix.size());
    if (take(s, '$') != "v=19") return std::nullopt;
    std::string_view costs = take(s, '$');
    const auto m = number(take(costs, ','), "m", kMaxMemoryKiB);
    const auto t = number(take(costs, ','), "t", kMaxPasses);
    const auto p = number(costs, "p", kMaxLanes);
    auto salt = fromBase64(take(s, '$'));
    auto hash = fromBase64(s);
    if (!m || !t || !p || *m < 8 * *p || !salt || !hash) return std::nullopt;
    if (salt->size() < kMinSaltBytes || salt->size() > kMaxBytes) return std::nullopt;
    if (hash->size() < kMinHashBytes || hash->size() > kMaxBytes) return std::nullopt;
    return Entry{*m, *t, *p, std::move(*salt), std::move(*hash)};
}

// Argon2id (version 1.3) of the password into `out`.
bool argon2id(const Text& password, const Entry& e, unsigned char* out, std::size_t size) {
    const unsigned long params[4] = {static_cast<unsigned long>(size), e.passes, e.memoryKiB, e.lanes};
    gcry_kdf_hd_t kdf;
    if (gcry_kdf_open(&kdf, GCRY_KDF_ARGON2, GCRY_KDF_ARGON2ID, params, 4, password.data(), password.size(),
                      e.salt.data(), e.salt.size(), nullptr, 0, nullptr, 0) != 0) {
        return false;
    }
    const bool done = gcry_kdf_compute(kdf, nullptr) == 0 && gcry_kdf_final(kdf, size, out) == 0;
    gcry_kdf_close(kdf);
    return done;
}

using Digest = std::array<unsigned char, 32>;

Digest sha256(const Text& text) {
    Digest d{};
    gcry_md_hash_buffer(GCRY_MD_SHA256, d.data(), text.data(), text.size());
    return d;
}

}  // namespace

bool isPasswordHash(const Text& entry) { return entry.starts_with(kPrefix); }

bool passwordMatches(const Text& entry, const Text& typed) {
    if (!cryptoReady()) return false;
    if (!isPasswordHash(entry)) {
        // Equal texts give equal digests; comparing the digests in constant
        // time tells nothing about where two texts part, nor about the
        // entry's length.
        const Digest a = sha256(entry), b = sha256(typed);
        return sameBytes(a.data(), b.data(), a.size());
    }
    const std::optional<Entry> e = parse(entry);
    if (!e) return false;
    std::array<unsigned char, kMaxBytes> computed{};
    const bool matches = argon2id(typed, *e, computed.data(), e->hash.size()) &&
                         sameBytes(computed.data(), reinterpret_cast<const unsigned char*>(e->hash.data()),
                                   e->hash.size());
    wipe(computed.data(), computed.size());
    return matches;
}

std::optional<Text> hashPassword(const Text& password) {
    if (!cryptoReady()) return std::nullopt;
    Entry e{kMemoryKiB, kPasses, kLanes, std::string(kSaltBytes, '\0'), {}};
    gcry_randomize(e.salt.data(), e.salt.size(), GCRY_STRONG_RANDOM);
    std::array<unsigned char, kHashBytes> hash{};
    if (!argon2id(password, e, hash.data(), hash.size())) return std::nullopt;
    Text entry = std::string(kPrefix) + "v=19$m=" + std::to_string(e.memoryKiB) + ",t=" + std::to_string(e.passes) +
                 ",p=" + std::to_string(e.lanes) + "$" +
                 toBase64(reinterpret_cast<const unsigned char*>(e.salt.data()), e.salt.size()) + "$" +
                 toBase64(hash.data(), hash.size());
    wipe(hash.data(), hash.size());
    return entry;
}

void wipePassword(Text& secret) {
    wipe(secret.data(), secret.size());
    secret.clear();
}

}  // namespace songhuo

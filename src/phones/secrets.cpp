/*
 * Draws random bytes and SHA-256 digests from libgcrypt and writes both as hex, beside two checks
 * on such text that need no library. Both functions that call libgcrypt run startGcrypt first.
 */
#include "phones/secrets.h"

#include <gcrypt.h>

#include <array>
#include <mutex>
#include <vector>

namespace songhuo {
namespace {

void startGcrypt() {
    static std::once_flag once;
    // libgcrypt wants its version check before other calls and initialization declared finished
    // last. call_once makes threads arriving together wait until that is done.
    std::call_once(once, [] {
        gcry_check_version(GCRYPT_VERSION);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}

std::string hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // High half first: the byte 0xAF gives "a", then "f".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    startGcrypt();
    std::vector<unsigned char> random(bytes);
    gcry_randomize(random.data(), random.size(), GCRY_STRONG_RANDOM);
    return hex(random.data(), random.size());
}

std::string sha256Hex(std::string_view text) {
    startGcrypt();
    std::array<unsigned char, 32> digest{};
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), text.data(), text.size());
    return hex(digest.data(), digest.size());
}

bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Differences gather in one byte instead of ending the loop, so the time does not show where
    // the first one lies.
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

bool isLowerHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace songhuo

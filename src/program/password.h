// The administrator password as vip.ini keeps it: "密码" in section
// "999999". The entry is either a password hash in the form libsodium's
// crypto_pwhash_str writes (Argon2id, "$argon2id$...", made here with
// libgcrypt), made from the password's GBK bytes, or, in files from before
// hashing, the password itself in the clear. A plain entry is replaced by its hash at the first
// login that matches it.
#pragma once

#include <optional>

#include "platform/text.h"

namespace songhuo {

// True where the entry is a hash rather than the password itself.
bool isPasswordHash(const Text& entry);

// Whether the typed password opens the entry. A hash is verified, whatever
// work it names within bounds (at most 256 MiB, 16 passes, 16 lanes); a plain
// entry must equal the typed text byte for byte (letter case counts,
// nothing is trimmed), compared in constant time. An empty entry, also one
// that is missing, is opened by the empty text only.
bool passwordMatches(const Text& entry, const Text& typed);

// The hash entry of a password; nothing where it cannot be made (it needs
// some 64 MiB of memory).
std::optional<Text> hashPassword(const Text& password);

// Overwrites a secret's bytes before it is released, and empties it.
void wipePassword(Text& secret);

}  // namespace songhuo

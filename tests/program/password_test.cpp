#include "program/password.h"

#include <gtest/gtest.h>

#include "program/password_samples.h"

namespace songhuo {
namespace {

using testing::kPasswordSamples;

TEST(PasswordTest, AHashIsSaltedAndVerifiesForItsPasswordOnly) {
    const Text password = "Secret"_gbk + "管理"_gbk;
    const std::optional<Text> a = hashPassword(password), b = hashPassword(password);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(isPasswordHash(*a));
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(passwordMatches(*a, password));
    EXPECT_FALSE(passwordMatches(*a, "Secret"));
    EXPECT_FALSE(passwordMatches(*a, *a));
}

// The form libsodium's crypto_pwhash_str writes with its "interactive" work:
// 64 MiB, two passes, one lane, 16 bytes of salt and 32 of hash, in Base64
// without padding.
TEST(PasswordTest, AHashHasLibsodiumsInteractiveForm) {
    const std::optional<Text> hash = hashPassword("8888");
    ASSERT_TRUE(hash);
    const std::string prefix = "$argon2id$v=19$m=65536,t=2,p=1$";
    ASSERT_TRUE(hash->starts_with(prefix)) << *hash;
    const std::string salt = hash->substr(prefix.size(), 22), rest = hash->substr(prefix.size() + 22);
    EXPECT_EQ(hash->size(), prefix.size() + 22 + 1 + 43) << *hash;
    EXPECT_EQ(rest[0], '$');
    for (char c : salt + rest.substr(1)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/');
}

// Entries made by libsodium (every hash already kept in a vip.ini) and by
// the Windows build under Wine open for their password and nothing else.
TEST(PasswordTest, HashesMadeElsewhereVerify) {
    for (const auto& sample : kPasswordSamples) {
        SCOPED_TRACE(sample.madeBy + std::string(": ") + sample.hash);
        EXPECT_TRUE(isPasswordHash(sample.hash));
        EXPECT_TRUE(passwordMatches(sample.hash, sample.password));
        EXPECT_FALSE(passwordMatches(sample.hash, sample.password + " "));
        EXPECT_FALSE(passwordMatches(sample.hash, sample.hash));
    }
}

// The program refuses an empty password when one is set, and never hashes
// an empty entry at login; libgcrypt takes no empty passphrase. A hash of
// the empty password, made by hand with libsodium, opens for nothing.
TEST(PasswordTest, TheEmptyPasswordHasNoHash) {
    EXPECT_FALSE(hashPassword(""));
    EXPECT_FALSE(passwordMatches(testing::kEmptyPasswordHash, ""));
    EXPECT_FALSE(passwordMatches(testing::kEmptyPasswordHash, testing::kEmptyPasswordHash));
}

// A hand-edited or damaged entry opens for nothing, also not for its own
// password; one asking for more work than a shop PC should give is refused
// before any memory is taken.
TEST(PasswordTest, AnEntryOutsideTheFormOrItsBoundsOpensForNothing) {
    // libsodium's, password "Secret管理", the least work.
    const std::string good = "$argon2id$v=19$m=8,t=1,p=1$lRZO3Rw6jh/epZEbKOtgNA$G03YFruQ35HnagpVNFvD9bA90HUQvJVwfRlL2f4ks1I";
    const Text password = "Secret"_gbk + "管理"_gbk;
    ASSERT_TRUE(passwordMatches(good, password));
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"another hash", with("ks1I", "ks1J")},
        {"a hash cut short", with("ks1I", "ks")},
        {"Argon2 version 1.0", with("v=19", "v=16")},
        {"no version", with("v=19$", "")},
        {"no memory", with("m=8", "m=0")},
        {"a leading zero", with("m=8", "m=08")},
        {"a sign", with("t=1", "t=+1")},
        {"no passes", with("t=1", "t=0")},
        {"no lanes", with("p=1", "p=0")},
        {"less memory than its lanes need", with("p=1", "p=2")},
        {"1 GiB of memory", with("m=8", "m=1048576")},
        {"beyond 32 bits", with("m=8", "m=4294967304")},
        {"17 passes", with("t=1", "t=17")},
        {"17 lanes", with("m=8,t=1,p=1", "m=136,t=1,p=17")},
        {"costs in another order", with("m=8,t=1,p=1", "t=1,m=8,p=1")},
        {"a salt of 7 bytes", with("lRZO3Rw6jh/epZEbKOtgNA", "lRZO3Rw6jh8")},
        {"a character outside Base64", with("lRZO", "lR_O")},
        {"Base64 padding", with("KOtgNA", "KOtgNA==")},
        {"unused Base64 bits set", with("ks1I", "ks1J")},
        {"trailing text", good + "$"},
        {"a blank", good + " "},
        {"an entry of 128 bytes", with("$lRZO", "$" + std::string(140 - good.size(), 'A') + "lRZO")},
    };
    for (const auto& [name, entry] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isPasswordHash(entry));
        EXPECT_FALSE(passwordMatches(entry, password)) << entry;
    }
}

TEST(PasswordTest, APlainEntryMatchesByteForByte) {
    EXPECT_TRUE(passwordMatches("", ""));
    EXPECT_TRUE(passwordMatches("abc", "abc"));
    EXPECT_FALSE(passwordMatches("abc", "ABC"));
    EXPECT_FALSE(passwordMatches("abc", "abc "));
    EXPECT_FALSE(passwordMatches("", " "));
    EXPECT_FALSE(passwordMatches(std::string("a\0b", 3), "a"));
    // Only the Argon2id form counts as a hash: anything else is a password.
    EXPECT_FALSE(isPasswordHash("$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA"));
    EXPECT_TRUE(passwordMatches("$argon2i$x", "$argon2i$x"));
    // A damaged hash opens for nothing.
    EXPECT_FALSE(passwordMatches("$argon2id$broken", "$argon2id$broken"));
    EXPECT_FALSE(passwordMatches("$argon2id$broken", ""));
}

TEST(PasswordTest, WipingEmptiesTheSecret) {
    Text secret = "a secret longer than the small-string buffer";
    wipePassword(secret);
    EXPECT_EQ(secret, "");
}

}  // namespace
}  // namespace songhuo

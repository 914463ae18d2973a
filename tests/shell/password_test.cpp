/*
 * Checks how a stored password entry is compared with what is typed. An entry of the Argon2id form
 * is verified as a salted hash, and any other entry is compared byte for byte, so the form of the
 * stored text alone decides the path. The last test covers emptying a secret after use.
 */
#include "shell/password.h"

#include <gtest/gtest.h>

#include <sodium.h>

namespace songhuo {
namespace {

TEST(PasswordTest, AHashIsSaltedAndVerifiesForItsPasswordOnly) {
    const Text password = "Secret"_gbk + "管理"_gbk;
    const std::optional<Text> a = hashPassword(password), b = hashPassword(password);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(isPasswordHash(*a));
    // Each call draws its own salt, so equal passwords give different hashes and cannot be
    // compared as text.
    EXPECT_NE(*a, *b);
    // Asking libsodium directly shows that the stored text is its standard format.
    EXPECT_EQ(crypto_pwhash_str_verify(a->c_str(), password.data(), password.size()), 0);
    EXPECT_TRUE(passwordMatches(*a, password));
    EXPECT_FALSE(passwordMatches(*a, "Secret"));
    // The stored hash typed in as the password must not match.
    EXPECT_FALSE(passwordMatches(*a, *a));
}

TEST(PasswordTest, APlainEntryMatchesByteForByte) {
    EXPECT_TRUE(passwordMatches("", ""));
    EXPECT_TRUE(passwordMatches("abc", "abc"));
    EXPECT_FALSE(passwordMatches("abc", "ABC"));
    EXPECT_FALSE(passwordMatches("abc", "abc "));
    EXPECT_FALSE(passwordMatches("", " "));
    // The explicit length keeps the NUL and the b. A comparison that stopped at the NUL would see
    // "a" on both sides.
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

// The password hashes against libsodium, whose crypto_pwhash_str made the
// entries kept in vip.ini files until now: each verifies the other's.
// Linux only: there is no libsodium for the Windows build, which is held to
// the fixed hashes of password_samples.h instead.
#include <gtest/gtest.h>

#include <sodium.h>

#include "program/password.h"
#include "program/password_samples.h"

namespace songhuo {
namespace {

using testing::kPasswordSamples;

// Checks the program's password hashes against libsodium in both directions, so that entries made
// by either remain usable with the other. First hashPassword's output goes to libsodium, then
// libsodium's output at three levels of work goes to passwordMatches, and last the fixed samples
// are confirmed by libsodium itself. Every test calls sodium_init first, which the library asks
// for before its other functions.
TEST(PasswordAgainstLibsodium, OurHashesVerifyWithLibsodiumAtItsInteractiveWork) {
    ASSERT_GE(sodium_init(), 0);
    for (const Text& password : {Text("8888"), "Secret"_gbk + "管理"_gbk, Text("a\0b", 3)}) {
        const std::optional<Text> hash = hashPassword(password);
        ASSERT_TRUE(hash);
        EXPECT_EQ(crypto_pwhash_str_verify(hash->c_str(), password.data(), password.size()), 0) << *hash;
        EXPECT_NE(crypto_pwhash_str_verify(hash->c_str(), "x", 1), 0) << *hash;
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(hash->c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                 crypto_pwhash_MEMLIMIT_INTERACTIVE),
                  0)
            << "libsodium's own work, as before: " << *hash;
    }
}

TEST(PasswordAgainstLibsodium, LibsodiumsHashesVerifyWithOurs) {
    ASSERT_GE(sodium_init(), 0);
    const std::pair<unsigned long long, std::size_t> works[] = {
        {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN},
        {3, 1u << 20},
        {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE},
    };
    for (const auto& [ops, memory] : works) {
        // The explicit length keeps the final zero byte in the password; a check that stopped at
        // it would also accept the longer password tried below.
        for (const Text& password : {Text("x"), "Secret"_gbk + "管理"_gbk, Text("\xFF\x80\0", 3)}) {
            char hash[crypto_pwhash_STRBYTES];
            ASSERT_EQ(crypto_pwhash_str_alg(hash, password.data(), password.size(), ops, memory,
                                            crypto_pwhash_ALG_ARGON2ID13),
                      0);
            EXPECT_TRUE(passwordMatches(hash, password)) << hash;
            EXPECT_FALSE(passwordMatches(hash, password + "x")) << hash;
        }
    }
}

TEST(PasswordAgainstLibsodium, TheFixedSamplesVerifyWithLibsodium) {
    ASSERT_GE(sodium_init(), 0);
    for (const auto& sample : kPasswordSamples) {
        EXPECT_EQ(crypto_pwhash_str_verify(sample.hash.c_str(), sample.password.data(), sample.password.size()), 0)
            << sample.madeBy << ": " << sample.hash;
    }
    // Shows that this sample is a sound hash, so a refusal by passwordMatches is owed to the
    // program's rule on empty passwords, not to bad data.
    EXPECT_EQ(crypto_pwhash_str_verify(testing::kEmptyPasswordHash.c_str(), "", 0), 0);
}

}  // namespace
}  // namespace songhuo

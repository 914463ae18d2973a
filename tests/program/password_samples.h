// Password hashes made by other programs than the one under test, with the
// password each was made from (GBK bytes): libsodium 1.0.18's
// crypto_pwhash_str on Linux, as every entry already kept in a vip.ini was
// made, and hashPassword of the Windows build run under Wine 8.
#pragma once

#include <string>

namespace songhuo::testing {

struct PasswordSample {
    const char* madeBy;
    std::string password;
    std::string hash;
};

// "Secret管理", "东街饭店" in GBK.
inline const std::string kSecretAdmin = "Secret\xB9\xDC\xC0\xED";
inline const std::string kEastStreet = "\xB6\xAB\xBD\xD6\xB7\xB9\xB5\xEA";

inline const PasswordSample kPasswordSamples[] = {
    {"libsodium, interactive work", kSecretAdmin,
     "$argon2id$v=19$m=65536,t=2,p=1$KePBEmZEbyNHKRdqRfRulw$fc1V2+nBDw/iz7xpfKr4EKF2bVM+T7/wZsqkBZTw/mo"},
    {"libsodium, least work", kSecretAdmin,
     "$argon2id$v=19$m=8,t=1,p=1$lRZO3Rw6jh/epZEbKOtgNA$G03YFruQ35HnagpVNFvD9bA90HUQvJVwfRlL2f4ks1I"},
    {"libsodium, 1 MiB and three passes", "8888",
     "$argon2id$v=19$m=1024,t=3,p=1$E8O6NZcx5x8LdVUcPj69vQ$5mhfMfeU4o6nkSlyCAgK06r8cCOicuPEqgVi81YeKuY"},
    {"libsodium, 64 KiB and two passes", kEastStreet,
     "$argon2id$v=19$m=64,t=2,p=1$dB2SeXiYdBFV6exe3kne2A$uoPlUx6NYH8OuZKk7dX9tGANyv9wC5jsJzLHoY0UD8o"},
    {"the Windows build under Wine", kSecretAdmin,
     "$argon2id$v=19$m=65536,t=2,p=1$NSrbJ97mkt/SEKSLjdZUBQ$ark2aCLlBCyYwrGMEfqNnIAc4hQMMYbRTH8Xg6B7QIE"},
    {"the Windows build under Wine", "8888",
     "$argon2id$v=19$m=65536,t=2,p=1$6m5nin3HEhRo6qKG4xi8OQ$SJHuGeQMjNIRPZvGrchThAvDWtJyDptuwox541kDd78"},
    {"the Windows build under Wine", kEastStreet,
     "$argon2id$v=19$m=65536,t=2,p=1$owp1oL/sLrSlhwceVOUPcA$dAdVNLejnz4q6eY0xpkPOMttKIXVEXBqPyQvNAUJDhc"},
};

// libsodium's hash of the empty password, which libgcrypt cannot verify (it
// takes no empty passphrase) and the program never makes.
inline const std::string kEmptyPasswordHash =
    "$argon2id$v=19$m=8,t=1,p=1$SkpnN4yE4q3bjNRcnhkHPw$BsAOL+D6Otr/fw9BPgoMICzjcgFkRKxJrzjyPGti9l0";

}  // namespace songhuo::testing

// The login window, driven through the running program: the test types and
// clicks in the login window as the operator would, then looks at what the
// program showed and at vip.ini.
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "platform/ini.h"
#include "program/handlers.h"
#include "program/password.h"
#include "program/password_samples.h"
#include "support/failing_disk.h"
#include "support/files.h"
#include "support/unicode.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace l = login_window;

// Each test runs the whole program against an in-memory host, with vip.ini in a temporary folder
// on the real file system. The order is the same throughout: the host gets its folder and a
// whileModal callback that plays the operator, then programEntry runs, calls back while the login
// window is up, and ends by throwing ProgramEnded. The host outlives that exit, so its windows and
// messages can still be read and compared with the bytes left in vip.ini. Table tests go through
// tryOnce, which starts afresh for every case, while the others share one folder, host and disk
// through the LoginTest fixture.
const MemoryHost::Message kWrongPassword{"密码错误", 48, "提示"};

// "[999999]" CR LF "密码=" value CR LF, GBK.
std::string adminSection(const std::string& value) { return "[999999]\r\n" + "密码="_gbk + value + "\r\n"; }

// A hash as an administrator might put it into vip.ini by hand, made by
// libsodium with the least work it allows, which keeps the tests quick.
const std::string kQuickHash = testing::kPasswordSamples[1].hash;

// One run of the program on a fresh folder holding this vip.ini, with one
// try of this password (the login window closed if it stays): whether the
// main window came up, what was shown, and vip.ini afterwards.
struct OneTry {
    bool opened;
    std::vector<MemoryHost::Message> messages;
    // Raw bytes, so a changed line ending, byte-order mark or encoding shows up as well as changed
    // text.
    std::string vipAfter;
};

// Cases need a folder of their own because a successful login may rewrite a plain entry as a hash,
// and the next case would then meet a different file.
OneTry tryOnce(const std::string& vip, const std::string& typed) {
    TempDir d;
    writeBytes(d / "vip.ini", vip);
    MemoryHost h;
    h.folder = d.path();
    Runtime r{h};
    h.whileModal = [&](MemoryHost& op) {
        op.type(l::编辑框1, typed);
        op.click(l::按钮1);
        // A refused password leaves the window up, and the run ends only when it is closed. This
        // comes last because closing the login window ends the program from inside the call.
        if (op.exists(WindowId::Login)) op.requestClose(WindowId::Login);
    };
    // The exception is expected on both paths: after a login the in-memory message loop ends at
    // once, and after a refusal the closed login window ends the program.
    EXPECT_THROW(programEntry(r), ProgramEnded);
    return {h.window(WindowId::Main).visible, h.messages, readBytes(d / "vip.ini")};
}

class LoginTest : public ::testing::Test {
protected:
    LoginTest() { host.folder = dir.path(); }

    // Starts the program and tries each password in turn, stopping at the
    // first that opens; closes the login window if none did. True when the
    // main window came up.
    bool tryPasswords(std::vector<std::string> attempts, std::function<void(std::size_t)> betweenClicks = {}) {
        // The callback holds references to the parameters, so it is usable only during this call.
        // Another run needs a whileModal of its own.
        host.whileModal = [&](MemoryHost& h) {
            // A match destroys the login window, so the loop must ask for it before typing again.
            // With an empty list nothing is typed and the window is simply closed.
            for (std::size_t i = 0; i < attempts.size() && h.exists(WindowId::Login); ++i) {
                // Runs before attempt i is typed, so it is also called with 0, ahead of the first
                // click.
                if (betweenClicks) betweenClicks(i);
                h.type(l::编辑框1, attempts[i]);
                h.click(l::按钮1);
                if (h.exists(WindowId::Login)) {
                    EXPECT_EQ(h.text(l::编辑框1), attempts[i]) << "keeps what was typed";
                }
            }
            if (h.exists(WindowId::Login)) h.requestClose(WindowId::Login);
        };
        try {
            programEntry(rt);
        } catch (const ProgramEnded& ended) {
            // Logging in and closing the login window both end with code 0, so the exit code does
            // not tell them apart; the main window's visibility does.
            EXPECT_EQ(ended.exitCode, 0);
        }
        return host.window(WindowId::Main).visible;
    }

    // A size does not convert to a Message, so the braces pick the vector's count constructor:
    // refusals(2) is two equal messages, not a list of two different things.
    std::vector<MemoryHost::Message> refusals(std::size_t n) { return {n, kWrongPassword}; }

    TempDir dir;
    MemoryHost host;
    FailingDisk disk;
    // Must stay below host and disk: members are built in the order of declaration, and rt is
    // built from both.
    Runtime rt{host, disk};
};

struct PlainCase {
    const char* name;
    std::string typed;  // UTF-8, as typed
    bool opens;
};

// The box delivers UTF-8 while the file holds GBK, so a match needs a conversion first: 管理 is six
// bytes as typed and four as stored. The emoji has no GBK form, and gets the same refusal as any
// wrong password.
TEST_F(LoginTest, APlainPasswordOpensOnlyOnAnExactMatch) {
    const PlainCase cases[] = {
        {"exact", "Secret管理", true},
        {"letter case", "secret管理", false},
        {"trailing blank", "Secret管理 ", false},
        {"leading blank", " Secret管理", false},
        {"prefix", "Secret", false},
        {"empty", "", false},
        {"outside code page 936", "Secret管理😀", false},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OneTry tried = tryOnce(adminSection("Secret"_gbk + "管理"_gbk), c.typed);
        EXPECT_EQ(tried.opened, c.opens);
        EXPECT_EQ(tried.messages, c.opens ? std::vector<MemoryHost::Message>{} : refusals(1));
    }
}

// A missing file counts as an empty password, so "a" and a blank are refused and the empty box
// opens. The empty text has to come last, since the first match ends the attempts. There is no
// password to hash, hence no file afterwards.
TEST_F(LoginTest, WithoutVipIniOnlyTheEmptyBoxOpensAndNoFileIsCreated) {
    EXPECT_TRUE(tryPasswords({"a", " ", ""}));
    EXPECT_EQ(host.messages, refusals(2));
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST_F(LoginTest, AVipIniThatCannotBeReadOpensForNoPassword) {
    // A folder of that name tells "cannot be read" from "not there". The empty box, which opens
    // when vip.ini is missing, must stay refused here, and each click reports the read error
    // instead of a wrong password.
    std::filesystem::create_directory(dir / "vip.ini");  // there, but reading it fails
    EXPECT_FALSE(tryPasswords({"", "x"}));
    const MemoryHost::Message unreadable{"无法读取文件“vip.ini”：同名的文件夹已存在。", 0, "错误"};
    EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{unreadable, unreadable}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "vip.ini"));
}

// An empty entry is not turned into a hash on login, unlike other plain entries, so the file must
// come back byte for byte, the unrelated member section included.
TEST_F(LoginTest, AStoredEmptyPasswordLetsTheEmptyBoxInAndIsLeftAsItIs) {
    const std::string vip = "[1001]\r\n" + "积分=5"_gbk + "\r\n" + adminSection("");
    writeBytes(dir / "vip.ini", vip);
    EXPECT_TRUE(tryPasswords({"x", ""}));
    EXPECT_EQ(host.messages, refusals(1));
    EXPECT_EQ(readBytes(dir / "vip.ini"), vip);
}

TEST_F(LoginTest, SeveralWrongTriesEachGetTheMessageAndTheRightOneStillOpens) {
    writeBytes(dir / "vip.ini", adminSection("abc"));
    // Two prefixes, a longer text and another letter case are refused, giving four messages; the
    // fifth attempt matches.
    EXPECT_TRUE(tryPasswords({"a", "ab", "abcd", "ABC", "abc"}));
    EXPECT_EQ(host.messages, refusals(4));
    EXPECT_FALSE(host.exists(WindowId::Login));
}

TEST_F(LoginTest, AChangeOfVipIniCountsFromTheNextClick) {
    writeBytes(dir / "vip.ini", adminSection("old"));
    // Holds only if the login reads vip.ini again at each click; a password kept from start-up
    // would let "old" in at the second attempt.
    EXPECT_TRUE(tryPasswords({"new", "old", "new"}, [&](std::size_t i) {
        if (i == 1) writeBytes(dir / "vip.ini", adminSection("new"));
    }));
    // "new" is refused, then "old" too once the file says "new"; "new" opens.
    EXPECT_EQ(host.messages, refusals(2));
}

TEST_F(LoginTest, ClosingTheLoginWindowEndsTheProgramWhateverWasTyped) {
    writeBytes(dir / "vip.ini", adminSection("abc"));
    // With no attempts the helper goes straight to closing the window. The exit callbacks must
    // still run, and run once.
    EXPECT_FALSE(tryPasswords({}));
    EXPECT_EQ(host.exitCallbacksRun, 1);
    EXPECT_TRUE(host.messages.empty());
}

// The rest of vip.ini around the password entry, which must survive every
// login byte for byte.
const std::string kBefore = "; members\r\n[1001]\r\n" + "姓名=张三"_gbk + "\r\n" + "手机=13800000000"_gbk +
                            "\r\n" + "积分=100"_gbk + "\r\n\r\n[999999]\r\n" + "姓名=店主"_gbk + "\r\n" +
                            "密码="_gbk;
// Another key of the same section and a further section follow the password, so a rewrite that ran
// past its own line or lost the tail would be noticed.
const std::string kAfter = "\r\n" + "积分=7"_gbk + "\r\n[1002]\r\n" + "积分=5"_gbk + "\r\n";

TEST_F(LoginTest, APlainPasswordIsReplacedByItsHashAndNothingElseInVipIniChanges) {
    const std::string password = "Secret"_gbk + "管理"_gbk;
    writeBytes(dir / "vip.ini", kBefore + password + kAfter);
    EXPECT_TRUE(tryPasswords({"Secret管理"}));

    const std::string after = readBytes(dir / "vip.ini");
    // These stop the test instead of letting it go on, because the substr below relies on both
    // ends being in place to cut out the entry between them.
    ASSERT_TRUE(after.starts_with(kBefore));
    ASSERT_TRUE(after.ends_with(kAfter));
    const std::string entry = after.substr(kBefore.size(), after.size() - kBefore.size() - kAfter.size());
    EXPECT_TRUE(entry.starts_with("$argon2id$")) << entry;
    // The hash is made from the GBK bytes, not from the UTF-8 the operator typed.
    EXPECT_TRUE(passwordMatches(entry, password));
    EXPECT_EQ(snapshot(dir.path()).size(), 1u) << "no other file";

    // The next run logs in against the hash and leaves the file alone.
    MemoryHost next;
    // The second run gets a host and runtime of its own, as the first program has already ended;
    // only the folder is carried over.
    next.folder = dir.path();
    Runtime r{next};
    next.whileModal = [](MemoryHost& op) {
        op.type(l::编辑框1, "Secret管理");
        op.click(l::按钮1);
    };
    EXPECT_THROW(programEntry(r), ProgramEnded);
    EXPECT_TRUE(next.window(WindowId::Main).visible);
    EXPECT_EQ(readBytes(dir / "vip.ini"), after);
}

// The hash replaces a plain entry only after a match, so a refused attempt must not write at all.
TEST_F(LoginTest, AWrongPasswordLeavesAPlainEntryInTheClearAndTheFileUntouched) {
    writeBytes(dir / "vip.ini", kBefore + "Secret" + kAfter);
    EXPECT_FALSE(tryPasswords({"secret"}));
    EXPECT_EQ(readBytes(dir / "vip.ini"), kBefore + "Secret" + kAfter);
}

struct HashCase {
    const char* name;
    std::string typed;
    bool opens;
};

// Typing the stored hash must not open: an entry in hash form is verified, never compared as plain
// text, so reading vip.ini does not yield something to type.
TEST_F(LoginTest, AHashEntryOpensForItsPasswordOnlyAndIsNeverRewritten) {
    const std::string hash = kQuickHash;  // of "Secret管理"
    const HashCase cases[] = {
        {"its password", "Secret管理", true},
        {"letter case", "secret管理", false},
        {"trailing blank", "Secret管理 ", false},
        {"empty", "", false},
        {"the hash itself", hash, false},
    };
    for (const HashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OneTry tried = tryOnce(kBefore + hash + kAfter, c.typed);
        EXPECT_EQ(tried.opened, c.opens);
        EXPECT_EQ(tried.messages, c.opens ? std::vector<MemoryHost::Message>{} : refusals(1));
        // Checked after a success too. This hash asks for less work (m=8, t=1) than hashPassword's
        // own (m=65536, t=2), and even so a login does not replace it.
        EXPECT_EQ(tried.vipAfter, kBefore + hash + kAfter);
    }
}

TEST_F(LoginTest, WhenTheHashCannotBeSavedTheLoginGoesOnAndVipIniStaysWhole) {
    const std::string vip = kBefore + "Secret" + kAfter;
    writeBytes(dir / "vip.ini", vip);
    disk.failAt = 1;  // the disk is full
    // The match is decided apart from the save, so a full disk neither blocks the login nor shows
    // a message; the plain entry simply stays.
    EXPECT_TRUE(tryPasswords({"Secret"}));
    EXPECT_TRUE(host.messages.empty());
    // Comparing the whole folder also catches a half-written or temporary file left beside
    // vip.ini.
    EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"vip.ini", vip}}));
}


// --- vip.ini saved by an editor in another encoding -----------------------

const MemoryHost::Message kUtf8WithoutMark{
    "无法读取 vip.ini 中 [999999] 的“密码”：文件似乎是以不带BOM的UTF-8保存的。在改正之前任何密码都不能登录。"
    "请用编辑器把 vip.ini 另存为 ANSI（GBK）、带BOM的UTF-8 或 Unicode 编码。",
    0, "错误"};
// Saving in another encoding cannot help here, because the character has no GBK form whatever the
// file's encoding, so this text points to setting a new password instead.
const MemoryHost::Message kOutsideGbk{
    "无法读取 vip.ini 中 [999999] 的“密码”：它含有GBK（代码页936）不能表示的字符。在改正之前任何密码都不能登录。"
    "请在终端运行 songhuo --set-password 重新设置密码。",
    0, "错误"};

// vip.ini as an editor saves it, from its UTF-8 text.
std::string utf8Bom(std::string_view t) { return kUnicodeEncodings[0].bytes(t); }
// These helpers rely on the order of kUnicodeEncodings: 0 is UTF-8 with mark, 1 is UTF-16 LE, 2 is
// UTF-16 BE.
std::string utf16Le(std::string_view t) { return kUnicodeEncodings[1].bytes(t); }
std::string utf16Be(std::string_view t) { return kUnicodeEncodings[2].bytes(t); }
// The text must lie within GBK; value() throws if encodeGbk gave nothing.
std::string gbkFile(std::string_view t) { return encodeGbk(t).value(); }
std::string utf8NoMark(std::string_view t) { return std::string(t); }

struct EncodingCase {
    const char* name;
    std::string vip;
    std::string typed;
    std::optional<MemoryHost::Message> refusal;  // none: the main window opens
};

// An entry that cannot be read must not pass for a missing one, which the empty box opens. In
// UTF-8 without mark the key 密码 has other bytes than in GBK, so a plain GBK lookup would miss it;
// hence the empty box is tried there, and even the right password is refused.
TEST_F(LoginTest, VipIniOpensInTheEncodingsWindowsReadsAndLocksWhereItsPasswordCannotBeRead) {
    const std::string vip = "[1001]\r\n姓名=张三\r\n[999999]\r\n密码=Ab1\r\n";
    const std::string noEntry = "[999999]\r\n姓名=店主\r\n";
    const std::string emptyEntry = "[999999]\r\n密码=\r\n";
    const std::string outsideGbk = "[999999]\r\n密码=Ab1😀\r\n";
    const EncodingCase cases[] = {
        {"UTF-8 with mark", utf8Bom(vip), "Ab1", std::nullopt},
        {"UTF-8 with mark, empty box", utf8Bom(vip), "", kWrongPassword},
        {"UTF-16 LE with mark", utf16Le(vip), "Ab1", std::nullopt},
        {"UTF-16 LE with mark, empty box", utf16Le(vip), "", kWrongPassword},
        {"UTF-16 BE with mark", utf16Be(vip), "Ab1", std::nullopt},
        {"UTF-16 BE with mark, empty box", utf16Be(vip), "", kWrongPassword},
        {"UTF-8 without mark, its password", utf8NoMark(vip), "Ab1", kUtf8WithoutMark},
        {"UTF-8 without mark, empty box", utf8NoMark(vip), "", kUtf8WithoutMark},
        {"GBK", gbkFile(vip), "Ab1", std::nullopt},
        {"GBK, empty box", gbkFile(vip), "", kWrongPassword},
        {"no password entry", gbkFile(noEntry), "", std::nullopt},
        {"no password entry, typed", gbkFile(noEntry), "Ab1", kWrongPassword},
        {"empty entry in UTF-8 with mark", utf8Bom(emptyEntry), "", std::nullopt},
        {"empty entry in UTF-16 LE with mark", utf16Le(emptyEntry), "", std::nullopt},
        {"outside GBK, UTF-8 with mark", utf8Bom(outsideGbk), "", kOutsideGbk},
        {"outside GBK, UTF-16 LE with mark", utf16Le(outsideGbk), "Ab1", kOutsideGbk},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OneTry tried = tryOnce(c.vip, c.typed);
        EXPECT_EQ(tried.opened, !c.refusal);
        EXPECT_EQ(tried.messages, c.refusal ? std::vector<MemoryHost::Message>{*c.refusal}
                                            : std::vector<MemoryHost::Message>{});
        // Only refusals promise an unchanged file, since a successful login puts a hash in place
        // of Ab1.
        if (c.refusal) {
            EXPECT_EQ(tried.vipAfter, c.vip);
        }
    }
}

TEST_F(LoginTest, APlainPasswordInAUnicodeFileIsHashedInThatFilesEncoding) {
    // The emoji in another section has no GBK form, so it survives only if the file is rewritten
    // in its own encoding and not by way of GBK. Only the password itself has to fit GBK.
    const std::string before = "[1001]\r\n姓名=张三\r\n备注=😀\r\n[999999]\r\n密码=", after = "\r\n积分=7\r\n";
    for (const UnicodeEncoding& e : kUnicodeEncodings) {
        SCOPED_TRACE(e.name);
        const OneTry tried = tryOnce(e.bytes(before + "管理Ab1" + after), "管理Ab1");
        EXPECT_TRUE(tried.opened);
        const Text hash = readIniValue(tried.vipAfter, "999999", "密码"_gbk);
        EXPECT_TRUE(isPasswordHash(hash)) << hash;
        EXPECT_TRUE(passwordMatches(hash, "管理Ab1"_gbk));
        // The salt differs on every run, so the expected file is built around the hash just read
        // back.
        EXPECT_EQ(tried.vipAfter, e.bytes(before + hash + after)) << "nothing else changed";
    }
}

}  // namespace
}  // namespace songhuo

// songhuo --set-password, driven through a scripted terminal: what it asks,
// what it says, the exit code, and vip.ini afterwards byte for byte.
#include "program/set_password.h"

#include <gtest/gtest.h>

#include <deque>

#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "platform/ini.h"
#include "program/handlers.h"
#include "program/password.h"
#include "support/failing_disk.h"
#include "support/files.h"
#include "support/unicode.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// Answers the prompts from a script; nothing once the script is done, as
// at the end of the input.
struct ScriptedTerminal : PasswordTerminal {
    std::deque<std::string> answers;
    std::vector<std::string> prompts, said;

    explicit ScriptedTerminal(std::initializer_list<std::string> script) : answers(script) {}
    std::optional<std::string> readSecret(std::string_view prompt) override {
        // Recorded before the script is checked, so a prompt that got no answer is listed too.
        prompts.emplace_back(prompt);
        if (answers.empty()) return std::nullopt;
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void say(std::string_view line) override { said.emplace_back(line); }
};

// Whether the program, started on folder, lets this password in.
bool opensWith(const Path& folder, const std::string& typed) {
    // Goes through the real login with a new host each time. A successful login may replace a
    // plain entry by its hash, so calls on the same folder are independent only once vip.ini holds
    // a hash.
    MemoryHost host;
    host.folder = folder;
    Runtime rt{host};
    host.whileModal = [&](MemoryHost& h) {
        h.type(login_window::编辑框1, typed);
        h.click(login_window::按钮1);
        if (h.exists(WindowId::Login)) h.requestClose(WindowId::Login);
    };
    EXPECT_THROW(programEntry(rt), ProgramEnded);
    return host.window(WindowId::Main).visible;
}

// The key is given in GBK even when the file is in a Unicode encoding; the reader deals with the
// file's own encoding.
Text storedHash(const std::string& vip) { return readIniValue(vip, "999999", "密码"_gbk); }

TEST(SetPassword, ANewVipIniHoldsTheHashAloneInGbkAndOpensForThatPasswordOnly) {
    TempDir dir;
    // The command asks twice and needs equal answers, so a successful run takes two of them.
    ScriptedTerminal terminal{"新密码Ab1", "新密码Ab1"};
    EXPECT_EQ(setPasswordCommand(dir.path(), terminal), 0);
    EXPECT_EQ(terminal.prompts, (std::vector<std::string>{"新密码 (new password): ", "再输入一遍 (repeat it): "}));
    EXPECT_EQ(terminal.said, (std::vector<std::string>{"新密码已保存到 " + utf8Of(dir / "vip.ini") +
                                                      "。(The new password is stored in " +
                                                      utf8Of(dir / "vip.ini") + ".)"}));
    const std::string vip = readBytes(dir / "vip.ini");
    const Text hash = storedHash(vip);
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    // The salt is random, so the hash is read back first and the rest of the file is then pinned
    // exactly: one section, one key, CR LF line ends.
    EXPECT_EQ(vip, "[999999]\r\n" + "密码="_gbk + hash + "\r\n");

    EXPECT_TRUE(opensWith(dir.path(), "新密码Ab1"));
    for (const char* other : {"", "新密码ab1", "新密码Ab1 ", "Ab1"}) EXPECT_FALSE(opensWith(dir.path(), other)) << other;
    EXPECT_EQ(readBytes(dir / "vip.ini"), vip) << "a hash is never rewritten";
}

// A registry around the password entry, which must survive byte for byte.
const std::string kBefore = "; 会员\r\n[1001]\r\n姓名=张三\r\n积分=100\r\n\r\n[999999]\r\n姓名=店主\r\n密码=";
// One line ends in a bare LF and the last has no line end at all, so a rewrite that tidied line
// ends would show. The text is UTF-8 here, and each test encodes it as its case requires.
const std::string kAfter = "\r\n积分=7\n[1002]\r\n积分=5";

TEST(SetPassword, AnExistingFileChangesInThePasswordLineOnlyAndKeepsItsEncoding) {
    const struct {
        const char* name;
        // A plain function pointer, which the GBK lambda converts to because it captures nothing.
        std::string (*bytes)(std::string_view utf8);
    } files[] = {
        {"GBK", [](std::string_view t) { return encodeGbk(t).value(); }},
        {kUnicodeEncodings[0].name, kUnicodeEncodings[0].bytes},
        {kUnicodeEncodings[1].name, kUnicodeEncodings[1].bytes},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        writeBytes(dir / "vip.ini", f.bytes(kBefore + "old" + kAfter));
        // The old password is not asked for: both answers are the new one, although the file
        // already holds "old".
        ScriptedTerminal terminal{"Secret", "Secret"};
        EXPECT_EQ(setPasswordCommand(dir.path(), terminal), 0);
        const std::string vip = readBytes(dir / "vip.ini");
        const Text hash = storedHash(vip);
        EXPECT_TRUE(passwordMatches(hash, "Secret"));
        // The expected file is encoded as a whole again from the same text with only the password
        // exchanged, so a lost byte-order mark or a switch of encoding fails here.
        EXPECT_EQ(vip, f.bytes(kBefore + hash + kAfter));
        EXPECT_TRUE(opensWith(dir.path(), "Secret"));
        EXPECT_FALSE(opensWith(dir.path(), "old"));
    }
}

// Every refusal gives exit code 1, a single line made of the reason and the unchanged notice, and
// the folder as it was.
TEST(SetPassword, RefusesAndChangesNothing) {
    const std::string gbkVip = encodeGbk(kBefore + "old" + kAfter).value();
    const std::string utf8NoMark = kBefore + "old" + kAfter;
    const std::string unchanged = "密码没有改变。(The password was not changed.)";
    const struct {
        const char* name;
        std::string vip;
        // The list does not own its strings. They live as long as cases, which is initialised in
        // place in this scope; a copy of a case kept longer would refer to strings that are gone.
        std::initializer_list<std::string> typed;
        std::string why;
    } cases[] = {
        {"entries differ", gbkVip, {"Secret", "secret"}, "两次输入的密码不一致。(The two entries differ.)"},
        {"end of input", gbkVip, {"Secret"}, "没有读到密码。(No password was read.)"},
        {"empty", gbkVip, {"", ""}, "密码不能为空。(The password must not be empty.)"},
        {"outside code page 936", gbkVip, {"Ab😀", "Ab😀"},
         "密码含有GBK（代码页936）不能表示的字符。(The password holds a character outside GBK, code page 936.)"},
        {"UTF-8 without mark", utf8NoMark, {"Secret", "Secret"},
         "vip.ini 似乎是以不带BOM的UTF-8保存的。请先用编辑器把它另存为 ANSI（GBK）、带BOM的UTF-8 或 Unicode "
         "编码，再运行本命令。(vip.ini seems to be UTF-8 without a byte-order mark: save it as ANSI/GBK, UTF-8 "
         "with BOM or Unicode first, then run this command again.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "vip.ini", c.vip);
        ScriptedTerminal terminal(c.typed);
        EXPECT_EQ(setPasswordCommand(dir.path(), terminal), 1);
        EXPECT_EQ(terminal.said, std::vector<std::string>{c.why + " " + unchanged});
        EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"vip.ini", c.vip}}));
    }
}

TEST(SetPassword, AFailedSaveLeavesVipIniAsItWasAndSaysSo) {
    TempDir dir;
    const std::string vip = encodeGbk(kBefore + "old" + kAfter).value();
    writeBytes(dir / "vip.ini", vip);
    FailingDisk disk;
    disk.failAt = 1;
    ScriptedTerminal terminal{"Secret", "Secret"};
    // Here both entries are accepted and the failure comes from the disk, yet the exit code is 1
    // as for a refusal. The line said joins the save error to the same unchanged notice.
    EXPECT_EQ(setPasswordCommand(dir.path(), terminal, disk), 1);
    EXPECT_EQ(terminal.said, std::vector<std::string>{"保存文件“vip.ini”失败：磁盘空间不足。没有任何文件被修改。 "
                                                      "密码没有改变。(The password was not changed.)"});
    // The snapshot covers the whole folder, so a temporary file left by the failed save would be
    // found as well.
    EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"vip.ini", vip}}));
}

}  // namespace
}  // namespace songhuo

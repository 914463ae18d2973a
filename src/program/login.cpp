// The login window: one administrator password, kept in vip.ini, opens the
// main window. There is no count of attempts and no lock-out.
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/ini.h"
#include "program/handlers.h"
#include "program/password.h"

namespace songhuo {
namespace {

struct Verdict {
    bool opens = false;
    std::optional<FileError> unreadable;
    std::optional<Text> entryUnreadable;  // why the password entry cannot be read
};

// A password entry that is there but cannot be read locks every password
// out: taking it for no password would let the empty box in.
Text unreadableEntryMessage(IniEncoding encoding) {
    const Text why = encoding == IniEncoding::Gbk
                         ? "文件似乎是以不带BOM的UTF-8保存的"_gbk
                         : "它含有GBK（代码页936）不能表示的字符"_gbk;
    const Text what = encoding == IniEncoding::Gbk
                          ? "请用编辑器把 vip.ini 另存为 ANSI（GBK）、带BOM的UTF-8 或 Unicode 编码。"_gbk
                          : "请在终端运行 songhuo --set-password 重新设置密码。"_gbk;
    return "无法读取 vip.ini 中 [999999] 的“密码”："_gbk + why + "。在改正之前任何密码都不能登录。"_gbk + what;
}

// Reads the stored entry anew (a change to vip.ini counts from the next
// click) and checks the typed password against it. A plain entry that
// matched is replaced by its hash; should that save fail, the login still
// goes on and the file stays as it was, to be mended at a later login.
// The typed text is wiped before this returns.
Verdict checkPassword(Runtime& rt) {
    const Text section = "999999"_gbk, key = "密码"_gbk;
    StagedFiles files = rt.stageFiles();
    // A registry that is there but cannot be read holds a password all the
    // same: reading it as empty would let the empty box in.
    if (auto problem = files.readProblem(rt.globals.vipIniPath)) return {false, problem, std::nullopt};
    const std::int32_t fileNo = files.openFile(rt.globals.vipIniPath);
    const Text content = fileNo ? files.readAllText(fileNo) : Text();
    const IniEntry stored = readIniEntry(content, section, key);
    if (stored.state == IniEntry::State::Unreadable) {
        (void)files.commit();
        return {false, std::nullopt, unreadableEntryMessage(iniEncodingOf(content))};
    }
    Text& entry = rt.globals.storedPassword;
    entry = stored.value;
    std::optional<Text> typed = rt.getText(login_window::编辑框1);
    // A character outside code page 936 can be in no stored password.
    const bool opens = typed && passwordMatches(entry, *typed);
    if (typed) wipePassword(*typed);
    if (opens && !entry.empty() && !isPasswordHash(entry)) {
        if (std::optional<Text> hash = hashPassword(entry)) {
            files.writeIniItem(rt.globals.vipIniPath, section, key, *hash);
        }
    }
    (void)files.commit();
    return {opens, std::nullopt, std::nullopt};
}

}  // namespace

void checkLoginPassword(Runtime& rt) {
    // The files are committed and unlocked before any message box shows.
    const Verdict verdict = checkPassword(rt);
    if (verdict.unreadable) return rt.showMessage(readFailureMessage(*verdict.unreadable), 0, "错误"_gbk);
    if (verdict.entryUnreadable) return rt.showMessage(*verdict.entryUnreadable, 0, "错误"_gbk);
    if (!verdict.opens) return rt.showMessage("密码错误"_gbk, 48, "提示"_gbk);
    rt.host().setVisible(WindowId::Main, true);
    rt.host().destroyWindow(WindowId::Login);
}

void onLoginCloseRequest(Runtime& rt) { rt.host().endProgram(0); }

}  // namespace songhuo

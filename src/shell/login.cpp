// The login window: one administrator password, kept in vip.ini, opens the
// main window. There is no count of attempts and no lock-out.
#include "platform/runtime.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/password.h"

namespace songhuo {
namespace {

struct Verdict {
    bool opens = false;
    std::optional<FileError> unreadable;
};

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
    if (auto problem = files.readProblem(rt.globals.vipIniPath)) return {false, problem};
    Text& entry = rt.globals.storedPassword;
    entry = files.readIniItem(rt.globals.vipIniPath, section, key);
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
    return {opens, std::nullopt};
}

}  // namespace

void checkLoginPassword(Runtime& rt) {
    // The files are committed and unlocked before any message box shows.
    const Verdict verdict = checkPassword(rt);
    if (verdict.unreadable) return rt.showMessage(readFailureMessage(*verdict.unreadable), 0, "错误"_gbk);
    if (!verdict.opens) return rt.showMessage("密码错误"_gbk, 48, "提示"_gbk);
    rt.host().setVisible(WindowId::Main, true);
    rt.host().destroyWindow(WindowId::Login);
}

void onLoginCloseRequest(Runtime& rt) { rt.host().endProgram(0); }

}  // namespace songhuo

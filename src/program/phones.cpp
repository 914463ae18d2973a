// The phones' server started at the login where the operator left it on.
#include "forms/runtime.h"
#include "phones/phone_hub.h"
#include "platform/file_system.h"
#include "program/handlers.h"

namespace songhuo {

void startPhonesIfOn(Runtime& rt) {
    PhoneSettings settings;
    {
        // No settings, nothing to read: the server was never turned on.
        if (!onDisk(phoneSettingsPath(rt.runDirectory()))) return;
        StagedFiles files = rt.stageFiles();
        settings = readPhoneSettings(files, rt.runDirectory());
    }
    if (!settings.on) return;
    if (auto problem = phoneHub(rt).start(decodeGbk(settings.address), settings.port)) {
        rt.showMessage("手机服务没有开启："_gbk + encodeGbk(*problem).value_or(Text()), 0, "错误"_gbk);
    }
}

}  // namespace songhuo

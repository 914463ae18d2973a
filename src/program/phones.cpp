// The phones in the program: the server started at the login where the
// operator left it on, and a phone's delivery shown in the main window as
// the counter's own would be (the customer box's list knows the customer
// already, through the list both share).
#include "delivery/delivery_files.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "phones/phone_hub.h"
#include "platform/file_system.h"
#include "program/handlers.h"

namespace songhuo {

namespace m = main_window;

namespace {

// The day total box shows the day of the date boxes: where a phone booked
// on that day, the total it now holds.
void showPhoneDelivery(Runtime& rt, const PhoneDelivery& d) {
    if (rt.getText(m::编辑框15) != d.yearMonth || rt.getText(m::编辑框16) != d.day) return;
    StagedFiles files = rt.stageFiles();
    rt.setText(m::编辑框17, files.readIniItem(dayFilePath(rt.runDirectory(), d.yearMonth, d.day), dayTotalSection(),
                                              totalKey()));
}

}  // namespace

PhoneHub& programPhones(Runtime& rt) {
    PhoneHub& hub = phoneHub(rt);
    if (!hub.service().onDelivery) hub.service().onDelivery = [&rt](const PhoneDelivery& d) { showPhoneDelivery(rt, d); };
    return hub;
}

void startPhonesIfOn(Runtime& rt) {
    PhoneSettings settings;
    {
        StagedFiles files = rt.stageFiles();
        // No folder of the phones, nothing to read: the server was never on.
        if (!onDisk(phoneSettingsPath(rt.runDirectory()))) return;
        settings = readPhoneSettings(files, rt.runDirectory());
    }
    if (!settings.on) return;
    if (auto problem = programPhones(rt).start(decodeGbk(settings.address), settings.port)) {
        rt.showMessage("手机服务没有开启："_gbk + encodeGbk(*problem).value_or(Text()), 0, "错误"_gbk);
    }
}

}  // namespace songhuo

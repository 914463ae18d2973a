/*
 * Turns the operator's clicks and keys into calls on the phone hub and its service, and writes the
 * outcome back into the window's boxes and labels. No state is kept here between events: the
 * boxes, the network cards, the settings file and the hub are read afresh when needed. showServer
 * redraws the server's half and showPhones the list, and a change to the server or to a phone's
 * role ends in one of them. The window's lasting tie to the service is the onPhonesChanged
 * callback, set on creation and cleared on close.
 */
#include "phones/phones_window.h"

#include <algorithm>
#include <array>

#include "forms/choice_list.h"
#include "forms/controls.h"
#include "forms/form_builders.h"
#include "forms/runtime.h"
#include "lookup/name_index.h"
#include "phones/network_cards.h"
#include "phones/pairing_code.h"
#include "phones/phone_hub.h"
#include "platform/staged_files.h"

namespace songhuo {
namespace {

namespace w = phones_window;
using namespace form_builders;
using M = InputMode;

void showError(Runtime& rt, const Text& message) { rt.showMessage(message, 0, "错误"_gbk); }

// With all set, gives every card's address; otherwise just those that begin with what is typed and
// go on beyond it. An empty box therefore keeps every address, a box without a text keeps none,
// and an address typed in full is no longer offered.
std::vector<Choice> addressChoices(const Runtime& rt, bool all) {
    const std::optional<Text> typed = rt.getText(w::编辑框1);
    std::vector<Choice> choices;
    for (const std::string& a : networkCardAddresses()) {
        const Text text = a;  // ASCII: the same bytes in GBK
        if (all || (typed && text.starts_with(*typed) && text != *typed)) choices.push_back({text, text});
    }
    return choices;
}

// The phones, numbered as 编辑框4 takes them.
void showPhones(Runtime& rt) {
    // Numbered from 1 in the order the service gives its phones. setRole counts in that same
    // order, so sorting or filtering here alone would make a number act on another phone.
    Text list;
    int n = 0;
    for (const PairedPhone& p : phoneHub(rt).service().phones()) {
        if (!list.empty()) list += "\r\n";
        list += std::to_string(++n) + ". "_gbk + p.name + "　"_gbk + phoneRoleText(p.role) + "　最后联系 "_gbk +
                p.lastSpoke;
    }
    rt.setText(w::编辑框3, list.empty() ? "还没有配对的手机。"_gbk : list);
}

// Whether it is on and where; while it is on, a new pairing token's QR code.
void showServer(Runtime& rt) {
    PhoneHub& hub = phoneHub(rt);
    if (!hub.running()) {
        rt.setText(w::标签3, "已关闭"_gbk);
        // The code is cleared with the rest, so that no pairing code stays on view while the
        // server is off.
        rt.setText(w::二维码1, {});
        rt.setText(w::标签4, "开启后，用手机扫这里的二维码配对。"_gbk);
        return;
    }
    PhoneSettings settings;
    {
        StagedFiles files = rt.stageFiles();
        settings = readPhoneSettings(files, rt.runDirectory());
    }
    const std::string at = decodeGbk(settings.address);
    // The address is the one in the settings file, so a new one must be saved before showServer
    // runs; the port is the one the hub reports.
    rt.setText(w::标签3, "已开启：http://"_gbk + settings.address + ":" + std::to_string(hub.port()) + "/");
    // Each pass while the server runs issues a token, so opening the window or turning the server
    // on also voids a code shown before but not yet used.
    const std::string address = pairingAddress(at, hub.port(), hub.service().newPairingToken());
    rt.setText(w::二维码1, qrCodeRows(address));
    rt.setText(w::标签4, address);  // ASCII
}

// Reads the number, looks the phone up in a fresh list and passes its key hash to the service,
// which decides and saves. On a refusal the number stays in its box for another try.
void setRole(Runtime& rt, PhoneRole role) {
    const std::optional<Text> typed = rt.getText(w::编辑框4);
    const std::vector<PairedPhone> phones = phoneHub(rt).service().phones();
    int n = 0;
    // Builds the number digit by digit: "12" gives 1, then 12. Any other character makes it -1,
    // and the limit stops a long text before n could overflow. An empty box leaves 0, which the
    // range check below refuses as well.
    for (char c : typed.value_or(Text())) {
        if (c < '0' || c > '9' || n > 100000) {
            n = -1;
            break;
        }
        n = n * 10 + (c - '0');
    }
    if (!typed || typed->empty() || n < 1 || n > static_cast<int>(phones.size())) {
        showError(rt, phones.empty() ? "还没有配对的手机。"_gbk
                                     : "序号请填 1 到 "_gbk + std::to_string(phones.size()) + " 之间的数。"_gbk);
        rt.setFocus(w::编辑框4);
        return;
    }
    // The list counts from 1, the vector from 0: number 3 is phones[2]. The reference points into
    // the local copy, so it holds until the function returns.
    const PairedPhone& phone = phones[static_cast<std::size_t>(n - 1)];
    if (auto problem = phoneHub(rt).service().setRole(phone.keyHash, role)) {
        showError(rt, *problem);
        return;
    }
    rt.setText(w::编辑框5, role == PhoneRole::Revoked ? "已撤销："_gbk + phone.name
                                                      : phone.name + " 已设为"_gbk + phoneRoleText(role) + "。"_gbk);
    rt.setText(w::编辑框4, {});
    showPhones(rt);
}

// Tells the operator of a failed save itself; a caller needs the result only to undo what it has
// already done.
bool saveSettings(Runtime& rt, const PhoneSettings& s) {
    StagedFiles files = rt.stageFiles();
    stagePhoneSettings(files, rt.runDirectory(), s);
    if (auto error = files.commit()) {
        showError(rt, saveFailureMessage(*error));
        return false;
    }
    return true;
}

const std::array kPhonesControls{
    label(w::标签1, kTop, {16, 16, 48, 24}, "地址："),
    with(edit(w::编辑框1, kTop, {64, 16, 150, 24}, 0), [](ControlForm& c) {
        c.onKeyDown = phonesAddressKeyDown;
        c.onChange = phonesAddressChanged;
        c.onChoose = phonesAddressChosen;
    }),
    label(w::标签2, kTop, {224, 16, 48, 24}, "端口："),
    with(edit(w::编辑框2, kTop, {272, 16, 72, 24}, 1), [](ControlForm& c) {
        // Five characters hold the highest port, 65535, but also 99999, so phonesTurnOn still
        // checks the range.
        c.mode = M::Integer;
        c.maxLength = 5;
    }),
    button(w::按钮1, kTop, {356, 16, 72, 24}, "开启", 2, phonesTurnOn),
    button(w::按钮2, kTop, {436, 16, 72, 24}, "关闭", 3, phonesTurnOff),
    label(w::标签3, kTop, {16, 48, 492, 24}, "已关闭", kBlue),
    squares(w::二维码1, kTop, {16, 80, 200, 200}),
    label(w::标签5, kTop, {232, 80, 276, 24}, "手机扫码配对（五分钟内有效）："),
    button(w::按钮3, kTop, {232, 112, 104, 24}, "新配对码", 4, phonesNewCode),
    // The address the QR code holds, to type where a phone cannot scan.
    label(w::标签4, kTop, {16, 284, 492, 20}, ""),
    with(edit(w::编辑框3, kTop, {16, 308, 492, 108}, 5, M::ReadOnly), [](ControlForm& c) {
        // showPhones puts each phone on a line of its own, which needs a box of several lines.
        c.multiLine = true;
        c.verticalScrollBar = true;
    }),
    label(w::标签6, kTop, {16, 424, 48, 24}, "序号："),
    with(edit(w::编辑框4, kTop, {64, 424, 56, 24}, 6), [](ControlForm& c) {
        c.mode = M::Integer;
        c.maxLength = 3;
    }),
    button(w::按钮4, kTop, {132, 424, 104, 24}, "设为送货员", 7, phonesApproveDriver),
    button(w::按钮5, kTop, {244, 424, 104, 24}, "设为老板", 8, phonesApproveOwner),
    button(w::按钮6, kTop, {356, 424, 104, 24}, "撤销", 9, phonesRevoke),
    edit(w::编辑框5, kTop, {16, 460, 492, 24}, 10, M::ReadOnly),
};

}  // namespace

const WindowForm PhonesWindow{WindowId::Phones, "手机", {120, 80, 524, 500}, true, onPhonesWindowCreated,
                              onPhonesWindowCloseRequest, kPhonesControls};

void openPhonesWindow(Runtime& rt) { rt.host().loadWindow(PhonesWindow, true); }

void onPhonesWindowCreated(Runtime& rt) {
    PhoneSettings settings;
    {
        StagedFiles files = rt.stageFiles();
        settings = readPhoneSettings(files, rt.runDirectory());
    }
    const std::vector<std::string> cards = networkCardAddresses();
    const std::string kept = decodeGbk(settings.address);
    // The address kept, where this computer still has it; else its first card's.
    const bool stillHere = std::find(cards.begin(), cards.end(), kept) != cards.end();
    rt.setText(w::编辑框1, stillHere ? settings.address : Text(cards.front()));
    rt.host().showChoices(w::编辑框1, {}, -1);
    rt.setText(w::编辑框2, std::to_string(settings.port));
    showServer(rt);
    showPhones(rt);
    // A phone that pairs while the window is open shows in its list at once.
    phoneHub(rt).service().onPhonesChanged = [&rt] { showPhones(rt); };
    rt.setFocus(w::按钮1);
}

void onPhonesWindowCloseRequest(Runtime& rt) {
    // Cleared before the window goes, so that a phone pairing later does not make showPhones write
    // to a box no longer there.
    phoneHub(rt).service().onPhonesChanged = nullptr;
    rt.host().destroyWindow(WindowId::Phones);
}

void phonesAddressChanged(Runtime& rt) { showChoiceList(rt, w::编辑框1, addressChoices(rt, false), -1); }

void phonesAddressChosen(Runtime& rt, int row) {
    const std::vector<Choice> choices = addressChoices(rt, true);
    if (row >= 0 && static_cast<std::size_t>(row) < choices.size()) {
        rt.setText(w::编辑框1, choices[static_cast<std::size_t>(row)].text);
        closeChoiceList(rt, w::编辑框1);
        rt.setFocus(w::编辑框2);
    }
}

// Down offers every address; Enter takes the one highlighted.
void phonesAddressKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    const std::vector<Choice> all = addressChoices(rt, true);
    // Down opens the full list only while none is shown; with one open, the key goes on to
    // choiceListKey below.
    if (key == kDownKey && !rt.host().shownChoice(w::编辑框1)) {
        showChoiceList(rt, w::编辑框1, all, 0);
        return;
    }
    const ListKey done = choiceListKey(rt, w::编辑框1, all, key);
    if (done.take >= 0 && static_cast<std::size_t>(done.take) < all.size()) {
        rt.setText(w::编辑框1, all[static_cast<std::size_t>(done.take)].text);
        closeChoiceList(rt, w::编辑框1);
        rt.setFocus(w::编辑框2);
        return;
    }
    // An Enter the list had no use for moves on to the port box.
    if (!done.handled && key == kEnterKey) rt.setFocus(w::编辑框2);
}

// Checks address and port before touching the hub, then starts the server, and saves the settings
// only once it has started. Each refusal puts the cursor in the box at fault.
void phonesTurnOn(Runtime& rt) {
    const std::optional<Text> address = rt.getText(w::编辑框1);
    const std::vector<std::string> cards = networkCardAddresses();
    // The whole address must match a card found now, so one kept from a card since removed is
    // refused too.
    if (!address || std::find(cards.begin(), cards.end(), decodeGbk(*address)) == cards.end()) {
        Text known;
        for (const std::string& c : cards) known += (known.empty() ? Text() : "、"_gbk) + c;
        showError(rt, "地址只能是这台电脑的网卡地址之一："_gbk + known + "。"_gbk);
        rt.setFocus(w::编辑框1);
        return;
    }
    const Text portText = rt.getText(w::编辑框2).value_or(Text());
    int port = 0;
    bool digits = !portText.empty() && portText.size() <= 5;
    for (char c : portText) {
        if (c < '0' || c > '9') digits = false;
        else port = port * 10 + (c - '0');
    }
    // The digit check alone would let 0 and 70000 through. An empty box already fails it.
    if (!digits || port < 1 || port > 65535) {
        showError(rt, "端口请填 1 到 65535 之间的数。"_gbk);
        rt.setFocus(w::编辑框2);
        return;
    }
    PhoneHub& hub = phoneHub(rt);
    if (auto problem = hub.start(decodeGbk(*address), port)) {
        // Where the problem cannot be written in GBK, the message ends after its opening words.
        showError(rt, "手机服务没有开启："_gbk + encodeGbk(*problem).value_or(Text()));
        showServer(rt);
        return;
    }
    // Kept on across restarts, until it is turned off here.
    if (!saveSettings(rt, PhoneSettings{true, *address, port})) hub.stop();
    // Comes after the save because showServer reads the address back from the settings. Where the
    // save failed, the hub has been stopped and this shows it as off.
    showServer(rt);
}

void phonesTurnOff(Runtime& rt) {
    PhoneHub& hub = phoneHub(rt);
    hub.stop();
    // The settings are read back so that the address and port survive; only the on flag changes,
    // and where it is already off nothing is written.
    PhoneSettings settings;
    {
        StagedFiles files = rt.stageFiles();
        settings = readPhoneSettings(files, rt.runDirectory());
    }
    if (settings.on) {
        settings.on = false;
        saveSettings(rt, settings);
    }
    showServer(rt);
}

// Redrawing is enough, since showServer issues a token whenever the server runs; while it is off,
// no token is made.
void phonesNewCode(Runtime& rt) { showServer(rt); }
void phonesApproveDriver(Runtime& rt) { setRole(rt, PhoneRole::Driver); }
void phonesApproveOwner(Runtime& rt) { setRole(rt, PhoneRole::Owner); }
void phonesRevoke(Runtime& rt) { setRole(rt, PhoneRole::Revoked); }

}  // namespace songhuo

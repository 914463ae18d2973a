// The phones' files in the data folder, all written through an operation's
// journaled commit:
//   手机/设备.ini   the paired phones, a section each, named by the SHA-256 of
//                  the phone's key (the key itself is kept only on the phone):
//                    名称=小王的手机        as the phone gave it
//                    角色=送货员            待批准 until approved at the counter,
//                                          送货员 or 老板, or 已撤销
//                    配对时间=2027-01-03 14:55:27
//                    最后联系=2027-01-03 15:02   the minute it last spoke
//   手机/设置.ini   the server: [服务] 开启=1 (0: off), 地址=192.168.1.20, 端口=8808
//   手机/已记账/<年月>.csv   every entry a phone booked, by the id the phone
//                  made for it, with the answer it was given: 编号,回答 (CSV in
//                  UTF-8 with a byte-order mark, as the other logs), one line
//                  an entry, under the commit of the entry itself, so that a
//                  request sent twice books once and is answered as the first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/host.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

enum class PhoneRole { Waiting, Driver, Owner, Revoked };

// 待批准, 送货员, 老板, 已撤销.
Text phoneRoleText(PhoneRole role);

struct PairedPhone {
    std::string keyHash;  // 64 hex digits
    Text name;
    PhoneRole role = PhoneRole::Waiting;
    Text paired;     // 2027-01-03 14:55:27
    Text lastSpoke;  // 2027-01-03 15:02
};

Path phonesFolder(const Path& folder);
Path pairedPhonesPath(const Path& folder);
Path phoneSettingsPath(const Path& folder);

// In the file's order.
std::vector<PairedPhone> readPairedPhones(StagedFiles& files, const Path& folder);
// Its section, written whole.
void stagePairedPhone(StagedFiles& files, const Path& folder, const PairedPhone& phone);

// Why the name a phone gave cannot be kept and shown as given (too long,
// empty, a character code page 936 lacks, a control character, a formula
// in the delivery log); nothing where it can.
std::optional<Text> phoneNameProblem(const std::optional<Text>& name);

inline constexpr int kDefaultPhonePort = 8808;

struct PhoneSettings {
    bool on = false;
    Text address;  // one address of this computer's own network cards
    int port = kDefaultPhonePort;
};
PhoneSettings readPhoneSettings(StagedFiles& files, const Path& folder);
void stagePhoneSettings(StagedFiles& files, const Path& folder, const PhoneSettings& settings);

// The answer given to the entry booked under this id, where one was: in the
// file of the month of now or of the month before (a stamp is at most seven
// days old, so an id sent again is found there).
std::optional<std::string> bookedAnswer(StagedFiles& files, const Path& folder, const std::string& id,
                                        const DateTime& now);
// Stages the id's line, with its answer, into the file of now's month.
std::optional<FileError> stageBookedAnswer(StagedFiles& files, const Path& folder, const std::string& id,
                                           const std::string& answer, const DateTime& now);

}  // namespace songhuo

// Member registration: the card of the member area gets its section in
// vip.ini and a points log that starts with the opening points.
//
// The checks, in order: the card box, then the member-name box, must not be
// empty; then every text that reaches a file must be storable as typed, box
// by box (card, name, phone, opening points), the card also as a section and
// a file name; then the card must be free. The empty-box checks need no
// file; the duplicate lookup is the one that reads vip.ini, and it is asked
// only about a card that could be written. It reads none of the file where
// what the program keeps of it tells that the card has no section
// (membership/kept_registry.h).
#include "forms/controls.h"
#include "forms/runtime.h"
#include "lookup/name_index.h"
#include "membership/input.h"
#include "membership/kept_registry.h"
#include "membership/member_registry.h"
#include "membership/operations.h"
#include "membership/points_log.h"

namespace songhuo {
namespace {

namespace m = main_window;

// Registers the card and gives the message to show; every file of the
// operation is committed, or left as it was, by the time it returns.
Answer registerCard(Runtime& rt) {
    const BoxText card = readBox(rt, m::编辑框9, "卡号"_gbk);
    if (isEmpty(card)) return refusal("请输入卡号，没有卡号不能办理会员哦~"_gbk);
    const BoxText name = readBox(rt, m::编辑框10, "姓名"_gbk);
    if (isEmpty(name)) return refusal("请输入姓名，姓名是用来确认卡的主人身份的~"_gbk);
    const BoxText phone = readBox(rt, m::编辑框11, "手机"_gbk);
    const BoxText opening = readBox(rt, m::编辑框12, "积分"_gbk);
    for (auto problem : {cardProblem(card), storableProblem(name), storableProblem(phone),
                         storableProblem(opening)}) {
        if (problem) return refusal(*problem);
    }

    StagedFiles files = rt.stageFiles();
    KeptRegistry& kept = keptRegistry(rt);
    // Where what is kept of the registry, checked under the lock, tells that
    // the card has no section, the section goes after the file's last byte
    // without a read of it; otherwise the full read tells a duplicate.
    std::optional<std::uint64_t> sizeAfter;
    if (const auto at = kept.appendPoint(files, rt.globals.vipIniPath, *card.text)) {
        sizeAfter = appendMember(rt, files, *at, *card.text, *name.text, *phone.text, *opening.text);
    }
    if (sizeAfter) {
        rt.globals.memberLookup = {};  // no section, so nothing stored
    } else {
        const MemberEntry stored = readMember(rt, files, *card.text);
        rt.globals.memberLookup = stored.points;
        if (stored.registered()) return refusal("请核对会员卡号，发现重复！"_gbk);
        writeMember(rt, files, *card.text, *name.text, *phone.text, *opening.text);
    }
    createPointsLog(rt, files, *card.text, *opening.text);
    appendPointsLogLine(rt, files, *card.text, creditLine(*opening.text));
    // The lock held past the commit: the registry's new stamp is taken
    // before any other copy can change the file.
    if (auto error = files.commitKeepingLock()) {
        kept.forget();
        return refusal(saveFailureMessage(*error));
    }
    if (sizeAfter) {
        kept.appended(rt.globals.vipIniPath, *card.text, *sizeAfter);
    } else {
        kept.forget();
    }
    if (rt.names) rt.names->addCard({*card.text, *name.text});  // the customer box offers it from now on
    return {"添加会员成功！"_gbk, "成功"_gbk};
}

}  // namespace

void addMember(Runtime& rt) {
    // The answer is shown only once the files are released: no lock is held
    // while the operator looks at the box.
    tell(rt, registerCard(rt));
}

}  // namespace songhuo

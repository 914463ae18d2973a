/*
 * Reads and stages member entries in vip.ini through the caller's StagedFiles; nothing here
 * commits, so the caller decides when the writes land. The lookup of one card and the pass over
 * the whole registry both fill a MemberEntry, whose registered() decides whether the card is
 * taken. Both ways of registering build their keys from one list, which keeps the sections they
 * make alike.
 */
#include "membership/member_registry.h"

#include <array>

#include "forms/runtime.h"
#include "membership/points_log.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {
namespace {

const Text& nameKey() {
    static const Text key = "姓名"_gbk;
    return key;
}
const Text& phoneKey() {
    static const Text key = "手机"_gbk;
    return key;
}
const Text& pointsKey() {
    static const Text key = "积分"_gbk;
    return key;
}

}  // namespace

std::optional<Text> cardNameProblem(const Text& card) {
    if (auto problem = fileNameProblem(card, kPointsLogExtension)) return problem;
    // Nothing is written here: the key is fixed and the value empty, so the check is about the
    // card as a section name.
    if (auto problem = iniWriteProblem(card, nameKey(), {})) return describeIniProblem(*problem);
    return std::nullopt;
}

MemberEntry readMember(Runtime& rt, StagedFiles& files, const Text& card) {
    const Path& registry = rt.globals.vipIniPath;
    const IniEntry name = files.readIniEntry(registry, card, nameKey()),
                   points = files.readIniEntry(registry, card, pointsKey());
    const auto unreadable = [](const IniEntry& e) { return e.state == IniEntry::State::Unreadable; };
    return {name.value, points.value, unreadable(name) || unreadable(points)};
}

std::vector<CardHolder> registeredCards(Runtime& rt, StagedFiles& files) {
    const Text registry = files.readAllText(files.openFile(rt.globals.vipIniPath));
    std::vector<CardHolder> cards;
    cards.reserve(registry.size() / 48);  // a member's section takes some 50 bytes
    const char* cardView = nullptr;  // the views of a section's name last only as long as the visit
    Text card;
    MemberEntry entry;
    const auto keep = [&] {
        if (entry.registered() && !cardNameProblem(card)) cards.push_back({card, entry.name});
    };
    bool first = true;
    forEachIniValue(registry, [&](std::string_view section, std::string_view key, std::string_view value) {
        // A section's keys stand together: the next section's first key ends it.
        if (first || section.data() != cardView) {
            // The finished section must be kept before card and entry are overwritten below.
            if (!first) keep();
            first = false;
            // Held for its address alone, which is compared and never read through; the name
            // itself is copied into card.
            cardView = section.data();
            card = Text(section);
            entry = {};
        }
        if (key == nameKey()) entry.name = value;
        if (key == pointsKey()) entry.points = value;
    });
    // No later key ends the last section, so it is kept here; where no value was visited, first is
    // still true and the list stays empty.
    if (!first) keep();
    return cards;
}

namespace {

std::array<IniWrite, 3> memberWrites(const Text& card, const Text& name, const Text& phone, const Text& points) {
    return {{{card, nameKey(), name}, {card, phoneKey(), phone}, {card, pointsKey(), points}}};
}

}  // namespace

void writeMember(Runtime& rt, StagedFiles& files, const Text& card, const Text& name, const Text& phone,
                 const Text& points) {
    for (const IniWrite& w : memberWrites(card, name, phone, points)) {
        files.writeIniItem(rt.globals.vipIniPath, w.section, w.key, w.value);
    }
}

std::optional<std::uint64_t> appendMember(Runtime& rt, StagedFiles& files, std::uint64_t size, const Text& card,
                                          const Text& name, const Text& phone, const Text& points) {
    const IniChange change = newIniSections(memberWrites(card, name, phone, points));
    // Returning before appendAt leaves nothing staged, so the caller can still register the card
    // another way.
    if (!change.appended || change.problem) return std::nullopt;
    files.appendAt(rt.globals.vipIniPath, size, change.appendix);
    // With a size of 1000 and an appendix of 50 bytes this gives 1050, the offset for a further
    // append.
    return size + change.appendix.size();
}

void writeBalance(Runtime& rt, StagedFiles& files, const Text& card, const Text& balance) {
    files.writeIniItem(rt.globals.vipIniPath, card, pointsKey(), balance);
}

}  // namespace songhuo

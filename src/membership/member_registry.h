// MemberRegistry: vip.ini, one section per member card with the keys "姓名",
// "手机" and "积分", beside the administrator's section "999999" whose
// "密码" no operation here ever writes.
//
// The card number is a section name here and the stem of the card's points
// log, so one rule (cardNameProblem) decides whether a text can be a card.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class Runtime;

// Why a text cannot name a card, as a phrase that reads after the box's
// name; nothing when it can. It must stay one file inside the data folder
// and read back as the same section of vip.ini.
std::optional<Text> cardNameProblem(const Text& card);

// The stored keys of one card.
struct MemberEntry {
    Text name;    // "姓名"
    Text points;  // "积分"
    bool unreadable = false;  // either is there, but cannot be read as GBK

    // A card is taken once either key holds something: a member registered
    // with empty opening points still has a name and a log to lose. A section
    // holding only the administrator's "密码" is free. An entry that cannot
    // be read holds something all the same.
    bool registered() const { return !name.empty() || !points.empty() || unreadable; }
};

MemberEntry readMember(Runtime& rt, StagedFiles& files, const Text& card);

// Every registered card that could be typed as a card, with its holder's
// name, in the order of vip.ini: the whole registry in one pass.
struct CardHolder {
    Text card;
    Text name;
};
std::vector<CardHolder> registeredCards(Runtime& rt, StagedFiles& files);

// Registration: "姓名", "手机", "积分", in that order, the texts as typed.
void writeMember(Runtime& rt, StagedFiles& files, const Text& card, const Text& name, const Text& phone,
                 const Text& points);
// The same for a card whose section the registry lacks, appended at the
// registry's size without reading it (KeptRegistry::appendPoint): the bytes
// writeMember's commit would append. The size after it; nothing, and
// nothing staged, where the section cannot be appended so.
std::optional<std::uint64_t> appendMember(Runtime& rt, StagedFiles& files, std::uint64_t size, const Text& card,
                                          const Text& name, const Text& phone, const Text& points);

// Redemption: the new balance, and nothing else of the section.
void writeBalance(Runtime& rt, StagedFiles& files, const Text& card, const Text& balance);

}  // namespace songhuo

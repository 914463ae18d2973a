#include "membership/kept_registry.h"

#include <algorithm>
#include <functional>
#include <string>

#include "forms/runtime.h"
#include "platform/ini.h"

namespace songhuo {

std::uint64_t KeptRegistry::sectionHash(std::string_view name) {
    return static_cast<std::uint64_t>(std::hash<std::string>{}(iniNameKey(name)));
}

void KeptRegistry::HashSet::clear(std::size_t expected) {
    std::size_t size = 1;
    while (size < 2 * (expected + 1024)) size *= 2;
    slots_.assign(size, 0);
    count_ = 0;
}

bool KeptRegistry::HashSet::insert(std::uint64_t hash) {
    // At most half full, so that a look finds a free slot within a few.
    if (2 * (count_ + 1) > slots_.size()) return false;
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t f = fingerprint(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == f) return true;
        if (slots_[i] == 0) {
            slots_[i] = f;
            ++count_;
            return true;
        }
    }
}

bool KeptRegistry::HashSet::contains(std::uint64_t hash) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t f = fingerprint(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == f) return true;
        if (slots_[i] == 0) return false;
    }
}

bool KeptRegistry::trusted(const FileStamp& stamp) const {
    return stampSettled(stamp, trust_.coarsestStep) || (trust_.fineTimes && stampHasFineTimes(stamp));
}

void KeptRegistry::readWhole(const Path& registry) {
    ++wholeReadings_;
    known_ = false;
    std::string bytes;
    FileStamp stamp;
    // Gone, or unreadable: the registration's full read makes the file, or
    // tells the operator why it cannot.
    if (readWholeFile(registry, bytes, stamp) != 0 || !stamp.exists) return;
    // Written to between its stamp and its read, by no copy of this program
    // (the lock is held): the stamp does not tell these bytes.
    if (stamp.size != bytes.size()) return;
    appendable_ = takesIniSectionsAfterIt(bytes);
    if (appendable_) {
        sections_.clear(bytes.size() / 48);  // a member's section takes some 50 bytes
        bool full = false;
        forEachIniSection(bytes, [&](std::string_view name) {
            if (!sections_.insert(sectionHash(name))) full = true;
        });
        if (full) return;  // sections far shorter than a member's: a file to read each time
    }
    stamp_ = stamp;
    stampTrusted_ = trusted(stamp);
    known_ = true;
}

std::optional<std::uint64_t> KeptRegistry::appendPoint(StagedFiles& files, const Path& registry, const Text& card) {
    // A commit that a crash cut short is finished before the file is looked at.
    files.holdLock();
    if (registry != registry_) {
        registry_ = registry;
        known_ = false;
    }
    if (!known_ || !stampTrusted_ || fileStamp(registry) != stamp_) readWhole(registry);
    if (!known_ || !appendable_) return std::nullopt;
    const bool ascii =
        std::all_of(card.begin(), card.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii || sections_.contains(sectionHash(card))) return std::nullopt;
    return stamp_.size;
}

void KeptRegistry::appended(const Path& registry, const Text& card, std::uint64_t sizeAfter) {
    const FileStamp stamp = fileStamp(registry);
    // The same file, grown by the section alone; anything else, and what is
    // kept no longer tells it.
    if (!known_ || registry != registry_ || !stamp.exists || stamp.size != sizeAfter ||
        stamp.volume != stamp_.volume || stamp.id != stamp_.id) {
        known_ = false;
        return;
    }
    if (!sections_.insert(sectionHash(card))) {
        known_ = false;
        return;
    }
    stamp_ = stamp;
    stampTrusted_ = trusted(stamp);
}

KeptRegistry& keptRegistry(Runtime& rt) {
    if (!rt.registry) rt.registry = std::make_shared<KeptRegistry>();
    return *rt.registry;
}

}  // namespace songhuo

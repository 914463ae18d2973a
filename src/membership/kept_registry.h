// What the program keeps of the member registry between operations, so that
// a registration on 100,000 members reads none of vip.ini's 5 MB: which
// sections the file holds, its size and stamp (platform/file_system.h), and
// whether a new section may be appended in place (a GBK file without mark
// that ends with a line end: the file rewritten would be the same bytes
// followed by the section). A registration that finds the file as kept, and
// the card's section not in it, appends the section at the size kept
// (StagedFiles::appendAt) and adds it to what is kept; any doubt, and it
// reads the file whole and keeps what it read.
//
// Nothing kept is used before it is checked against the file, under the
// folder's lock, by the registration that uses it: the file's stamp now
// (size, modification and change times, which file holds the name) must be
// the one kept, and the stamp kept must be one that tells the bytes
// (below). A card that is not all ASCII takes the full read: in a registry
// saved in UTF-8 without its mark, its section spelled in UTF-8 is a member
// that cannot be read (platform/ini.h), which only the full read tells.
//
// Which stamps tell the bytes. A stamp is taken under the folder's lock:
// when the file is read (from the open file, before its bytes) and right
// after a registration's own commit, the lock still held. Every copy of
// this program changes vip.ini only under that lock, by an append (the
// size moves) or a rename (another file holds the name), and a commit cut
// short is finished or taken back by whoever takes the lock next, before
// anything kept is looked at; a stamp taken under the lock therefore
// changes with every change a copy of this program makes, however soon it
// comes. What could pass unseen is a write by another program, in place, of
// the same size, within one step of the file system's clock after the
// stamp: its times would be the ones kept.
//   - A settled stamp (older than the coarsest time step of any file
//     system, two seconds: stampSettled) is trusted, as kept_accounts trusts
//     one: a later write would have moved a time.
//   - A fresh one is trusted where the file system keeps fine times
//     (stampHasFineTimes: nanoseconds on ext4, 100 ns on NTFS, a clock that
//     moves every few milliseconds). The window is then the few
//     milliseconds after our own registration, in which only a program
//     racing the operator could write the registry in place; a hand edit
//     takes longer, and moves the change time even where it sets the
//     modification time back. (Since Linux 6.13, ext4, XFS and Btrfs give
//     a change made after a file's times were looked at a finer, later
//     time, which closes the window there.)
//   - A fresh stamp of whole seconds, as FAT's two-second times and shares
//     that keep whole seconds give, is not trusted: there the window is
//     seconds, and the registration after one of this program's own reads
//     the file whole, as every registration did before.
// Without this, a registration's own commit, which always leaves a fresh
// stamp, would make the next registration read the file again.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class Runtime;

// Which stamps are trusted to tell the registry's bytes (above). Tests
// judge them both ways: every stamp at once (coarsestStep 0), and as on a
// file system of coarse times (fineTimes false), where no fresh one is.
struct StampTrust {
    std::chrono::nanoseconds coarsestStep = std::chrono::seconds(2);
    bool fineTimes = true;  // a fresh stamp with fine times is trusted too
};

class KeptRegistry {
public:
    explicit KeptRegistry(StampTrust trust = {}) : trust_(trust) {}

    // The size at which the card's new section may be appended in place,
    // the registry as it now stands; nothing where the card must take the
    // full read and write (its section is there, or may be; the file is not
    // such that an append gives the rewrite's bytes, is missing or cannot be
    // read). Takes the operation's lock (recovering what a crash left) and
    // reads the file only where what is kept does not tell it. Asked before
    // anything of the registry is staged.
    std::optional<std::uint64_t> appendPoint(StagedFiles& files, const Path& registry, const Text& card);
    // The operation committed the card's section, appended at the size
    // appendPoint gave, and holds the lock still (commitKeepingLock): the
    // file now holds sizeAfter bytes, the card's section the last of them.
    void appended(const Path& registry, const Text& card, std::uint64_t sizeAfter);
    // What is kept no longer tells the file (the operation changed it
    // otherwise, or its commit failed): the next look reads it whole.
    void forget() { known_ = false; }

    // How many times the file was read whole, for the tests and benchmarks
    // that see a registration read none of it.
    int wholeReadings() const { return wholeReadings_; }

private:
    void readWhole(const Path& registry);
    bool trusted(const FileStamp& stamp) const;
    static std::uint64_t sectionHash(std::string_view name);

    StampTrust trust_;
    Path registry_;
    bool known_ = false;       // the rest tells the file of that stamp
    bool stampTrusted_ = false;
    FileStamp stamp_;
    bool appendable_ = false;  // GBK without mark, ends with a line end
    // A set of hashes in one array (open addressing), each slot holding 32
    // bits of a hash, the others its place: a registry's 100,000 take a
    // megabyte and go in within a few milliseconds, where a set of a node
    // each takes several times that. Two names of one place and one
    // fingerprint (once in millions of looks) make a card take the full
    // read. Made for the file as read, with room for a thousand sections
    // more at least; once half full it takes no more, and the file is read
    // again.
    class HashSet {
    public:
        void clear(std::size_t expected);
        // False where it is full.
        bool insert(std::uint64_t hash);
        bool contains(std::uint64_t hash) const;

    private:
        static std::uint32_t fingerprint(std::uint64_t hash) {
            const auto f = static_cast<std::uint32_t>(hash >> 32);
            return f == 0 ? 1 : f;  // 0 marks a free slot
        }
        std::vector<std::uint32_t> slots_;
        std::size_t count_ = 0;
    };
    // The hashes of the sections' names (iniNameKey): a card whose hash is
    // there takes the full read, which a clash of two names only makes
    // slower, never wrong.
    HashSet sections_;
    int wholeReadings_ = 0;
};

// The registry kept for the runtime, made on first use.
KeptRegistry& keptRegistry(Runtime& rt);

}  // namespace songhuo

// What is kept of the member registry between registrations, held against
// the full read and rewrite after each way vip.ini can change between two
// registrations: another copy of the program at work, hand edits, the file
// restored, removed, saved in another encoding, its end edited, commits cut
// short. Each registration is checked against a copy of the folder as
// recovery and the full read leave it: the card refused where it is a
// duplicate, and otherwise every file's bytes exactly those of the INI rules
// with the registry written whole.
#include "membership/kept_registry.h"

#include <functional>
#include <optional>

#include "membership/member_registry.h"
#include "membership_test.h"
#include "platform/ini.h"
#include "support/unicode.h"

namespace songhuo::testing {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kRegistry = "[999999]\r\n密码=8888\r\n[1001]\r\n姓名=张三\r\n手机=\r\n积分=100\r\n";
const MemoryHost::Message kRegistered{"添加会员成功！", 0, "成功"}, kRedeemed{"恭喜你兑换成功", 0, "恭喜"};

// Its helpers are public: the table of changes below works with them.
class KeptRegistryTest : public MembershipTest {
public:
    KeptRegistryTest() {
        writeBytes(dir / "vip.ini", gbk(kRegistry));
        writeBytes(dir / "1001.txt", gbk("100+100积分 \r\n"));
        otherHost.folder = dir.path();
        otherHost.show(MainWindow);
        otherHost.setText(m::标签17, kClock);
        other.globals.vipIniPath = dir / "vip.ini";
    }

    // Registers the card through a main window's member area; the message shown.
    static MemoryHost::Message registerOn(MemoryHost& h, const std::string& card) {
        h.type(m::编辑框9, card);
        h.type(m::编辑框10, "李四");
        h.type(m::编辑框11, "139");
        h.type(m::编辑框12, "50");
        h.messages.clear();
        h.click(m::按钮3);
        return h.messages.size() == 1 ? h.messages.back() : MemoryHost::Message{};
    }
    // Redeems 10 of the balance vip.ini holds for the card.
    MemoryHost::Message redeemOn(MemoryHost& h, const std::string& card) const {
        h.type(m::编辑框1, card);
        h.type(m::编辑框6, decodeGbk(readIniValue(readBytes(dir / "vip.ini"), card, "积分"_gbk)));
        h.type(m::编辑框7, "10");
        h.type(m::编辑框8, "毛巾");
        h.messages.clear();
        h.click(m::按钮2);
        return h.messages.size() == 1 ? h.messages.back() : MemoryHost::Message{};
    }

    // What a registration of the card must leave, worked out on a copy of
    // the folder: recovery (of a commit cut short) and the full read, then,
    // for a free card, the registry written whole by the INI rules.
    struct Expected {
        MemoryHost::Message message;
        Files files;
    };
    Expected fullReading(const std::string& card) const {
        TempDir copy;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            fs::copy_file(entry.path(), copy / entry.path().filename());
        }
        MemoryHost h;
        h.folder = copy.path();
        Runtime r{h};
        r.globals.vipIniPath = copy / "vip.ini";
        bool registered = false;
        {
            StagedFiles files = r.stageFiles();
            registered = readMember(r, files, gbk(card)).registered();
        }
        Expected e{registered ? error("请核对会员卡号，发现重复！") : kRegistered, snapshot(copy.path())};
        if (registered) return e;
        std::string& registry = e.files["vip.ini"];
        const std::vector<IniWrite> writes = {
            {gbk(card), gbk("姓名"), gbk("李四")}, {gbk(card), gbk("手机"), "139"}, {gbk(card), gbk("积分"), "50"}};
        EXPECT_EQ(writeIniValues(registry, writes), std::nullopt);
        e.files[card + ".txt"] = gbk("50+50积分 \r\n");
        return e;
    }
    void expectAsFullReading(MemoryHost& h, const std::string& card) {
        SCOPED_TRACE("card " + card);
        const Expected e = fullReading(card);
        EXPECT_EQ(registerOn(h, card), e.message);
        EXPECT_EQ(snapshot(dir.path()), e.files);
    }
    void expectAsFullReading(const std::string& card) { expectAsFullReading(host, card); }

    fs::path registry() const { return dir / "vip.ini"; }
    std::string registryBytes() const { return readBytes(registry()); }
    // Returns once the file system's clock has moved past the registry's
    // times: a hand edit takes longer than that, and what the stamps cannot
    // tell (a write in place within the step of a commit) is not at stake.
    void waitForTheClock() const {
        const FileStamp kept = fileStamp(registry());
        const fs::path probe = dir / "clock.probe";
        do {
            writeBytes(probe, "x");
        } while (fileStamp(probe).changed <= std::max(kept.modified, kept.changed));
        fs::remove(probe);
    }
    // The registry's bytes written into the same file, its size and
    // modification time kept, as a careful hand (or cp -p) does.
    void writeInPlace(const std::string& bytes) {
        ASSERT_EQ(bytes.size(), registryBytes().size());
        const auto time = fs::last_write_time(registry());
        waitForTheClock();
        {
            std::fstream out(registry(), std::ios::binary | std::ios::in | std::ios::out);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        fs::last_write_time(registry(), time);
    }
    // The registry's bytes with one text replaced by another, found from the end.
    std::string edited(const std::string& from, const std::string& to) const {
        std::string bytes = registryBytes();
        const std::size_t at = bytes.rfind(gbk(from));
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, gbk(from).size(), gbk(to));
        return bytes;
    }
    // Written beside and renamed over the registry, as an editor saves and a
    // backup is restored.
    void replaceRegistry(const std::string& bytes) {
        writeBytes(dir / "vip.ini.new", bytes);
        fs::rename(dir / "vip.ini.new", registry());
    }
    void appendToRegistry(const std::string& bytes) {
        std::ofstream(registry(), std::ios::binary | std::ios::app) << bytes;
    }

    MemoryHost otherHost;
    FailingDisk otherDisk;
    Runtime other{otherHost, otherDisk};
};

struct Change {
    std::string name;
    std::function<void(KeptRegistryTest&)> change;
    // Registered afterwards besides the duplicate 2001 and the new 2003:
    // those the change registered, or freed.
    std::vector<std::string> cards;
};

using T = KeptRegistryTest;

const Change kChanges[] = {
    {"another copy registers a card (appended: the size moves)",
     [](T& t) { EXPECT_EQ(T::registerOn(t.otherHost, "3001"), kRegistered); }, {"3001"}},
    {"another copy registers a card in other letters",
     [](T& t) { EXPECT_EQ(T::registerOn(t.otherHost, "A7"), kRegistered); }, {"a7"}},
    {"another copy registers a card not all ASCII",
     [](T& t) { EXPECT_EQ(T::registerOn(t.otherHost, "卡一"), kRegistered); }, {"卡一", "卡二"}},
    {"another copy redeems points (the file renamed over)",
     [](T& t) { EXPECT_EQ(t.redeemOn(t.otherHost, "1001"), kRedeemed); },
     {"1001"}},
    {"a card renamed by hand, the size and modification time kept",
     [](T& t) { t.writeInPlace(t.edited("[2002]", "[2009]")); }, {"2009", "2002"}},
    {"a hand edit of the same size that makes the next card's section",
     [](T& t) { t.writeInPlace(t.edited("积分=50\r\n", "[2003] \r\n")); }, {}},
    {"restored from a copy of the same size, renamed over it, its time kept",
     [](T& t) {
         const auto time = fs::last_write_time(t.registry());
         t.replaceRegistry(t.edited("[2002]", "[2008]"));
         fs::last_write_time(t.registry(), time);
     },
     {"2008", "2002"}},
    {"the file removed", [](T& t) { fs::remove(t.registry()); }, {"1001"}},
    {"saved again as UTF-8 with its mark",
     [](T& t) { t.replaceRegistry(kUnicodeEncodings[0].bytes(decodeGbk(t.registryBytes()))); }, {"2002"}},
    {"saved again as UTF-16 with its mark",
     [](T& t) { t.replaceRegistry(kUnicodeEncodings[1].bytes(decodeGbk(t.registryBytes()))); }, {"2002"}},
    {"its last line end removed",
     [](T& t) {
         std::string bytes = t.registryBytes();
         bytes.resize(bytes.size() - 2);
         t.replaceRegistry(bytes);
     },
     {}},
    {"blanks after the last line end, added by hand", [](T& t) { t.appendToRegistry("  "); }, {}},
    {"the next card's section added by hand, empty", [](T& t) { t.appendToRegistry("[2003]\r\n"); }, {}},
};

// Each change met by what is kept taking every stamp for settled at once
// (so that only the stamps tell the file unchanged, and nothing of it is
// read), and by what is kept as on a file system of coarse times (FAT's),
// which trusts no fresh stamp and reads the file each time.
class KeptRegistryChangeTest : public KeptRegistryTest,
                               public ::testing::WithParamInterface<std::tuple<Change, bool>> {
protected:
    KeptRegistryChangeTest() {
        const bool atOnce = std::get<1>(GetParam());
        rt.registry = std::make_shared<KeptRegistry>(atOnce ? StampTrust{std::chrono::nanoseconds(0), true}
                                                            : StampTrust{std::chrono::seconds(2), false});
    }
};

void PrintTo(const std::tuple<Change, bool>& c, std::ostream* os) {
    *os << std::get<0>(c).name << (std::get<1>(c) ? ", stamps trusted at once" : ", coarse times");
}

TEST_P(KeptRegistryChangeTest, EachRegistrationIsTheFullReadingsAfterTheChange) {
    const auto& [c, atOnce] = GetParam();
    expectAsFullReading("2001");
    const int readings = rt.registry->wholeReadings();
    expectAsFullReading("2002");
    // The registration after a registration reads the file only where its
    // stamp is not trusted.
    EXPECT_EQ(rt.registry->wholeReadings(), readings + (atOnce ? 0 : 1));
    expectAsFullReading("2002");  // its own card, just appended
    c.change(*this);
    for (const std::string& card : c.cards) expectAsFullReading(card);
    for (const char* card : {"2001", "2003", "2004"}) expectAsFullReading(card);
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptRegistryChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::Bool()),
                         [](const auto& info) {
                             return "Case" + std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) ? "StampsTrustedAtOnce" : "CoarseTimes");
                         });

// The registration's own commit cut short at each of its steps in turn, the
// disk then standing as the process left it, the registrations around it
// finding the registry as kept; the next registration puts the folder right
// (finishing or dropping the commit) before it looks at anything kept.
TEST_F(KeptRegistryTest, ARegistrationCutShortAtAnyStepIsPutRightByTheNext) {
    rt.registry = std::make_shared<KeptRegistry>(StampTrust{std::chrono::nanoseconds(0), true});
    expectAsFullReading("2001");
    int card = 3000;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("cut at step " + std::to_string(step));
        expectAsFullReading(std::to_string(++card));
        disk.calls = 0;
        disk.deadFrom = step;
        const bool cut = registerOn(host, std::to_string(++card)) != kRegistered;
        disk.deadFrom = 0;
        expectAsFullReading(std::to_string(card));  // refused where the cut commit was finished
        expectAsFullReading(std::to_string(++card));
        if (!cut) break;
        ASSERT_LT(step, 40) << "a commit that never gets through";
    }
}

// A step of the registration's commit failing (a full disk), in turn: the
// operator is told, no file has changed, and the next registration is the
// full reading's.
TEST_F(KeptRegistryTest, AFailedSaveChangesNoFileAndTheNextRegistrationIsTheFullReadings) {
    rt.registry = std::make_shared<KeptRegistry>(StampTrust{std::chrono::nanoseconds(0), true});
    expectAsFullReading("2001");
    for (int step = 1;; ++step) {
        SCOPED_TRACE("failing at step " + std::to_string(step));
        const Files before = snapshot(dir.path());
        disk.calls = 0;
        disk.failAt = step;
        const MemoryHost::Message message = registerOn(host, "2002");
        disk.failAt = 0;
        if (message == kRegistered) break;
        EXPECT_EQ(message.title, "错误");
        EXPECT_EQ(snapshot(dir.path()), before);
        expectAsFullReading(std::to_string(3000 + step));
        ASSERT_LT(step, 40) << "a commit that never gets through";
    }
    expectAsFullReading("2003");
}

// Another copy's registration or redemption cut short at each of its steps:
// this copy's next registration finishes or drops it under the lock before
// it looks at anything kept.
TEST_F(KeptRegistryTest, AnotherCopysCommitCutShortAtAnyStepIsSeenOnceRecovered) {
    rt.registry = std::make_shared<KeptRegistry>(StampTrust{std::chrono::nanoseconds(0), true});
    expectAsFullReading("2001");
    int card = 3000, ours = 6000;
    const std::vector<std::pair<std::string, std::function<bool()>>> commits = {
        {"a registration", [&] { return registerOn(otherHost, std::to_string(++card)) != kRegistered; }},
        {"a redemption",
         [&] { return redeemOn(otherHost, "1001") != kRedeemed; }},
    };
    for (const auto& [what, commit] : commits) {
        for (int step = 1;; ++step) {
            SCOPED_TRACE(what + " cut at step " + std::to_string(step));
            otherDisk.calls = 0;
            otherDisk.deadFrom = step;
            const bool cut = commit();
            otherDisk.deadFrom = 0;
            expectAsFullReading(std::to_string(card));
            expectAsFullReading(std::to_string(++ours));
            if (!cut) break;
            ASSERT_LT(step, 40) << "a commit that never gets through";
        }
    }
}

// On a file system or clock of coarse steps, another copy's registration
// appended within the step of this copy's look leaves the registry's times
// as they were: its size alone tells it, and this copy's next registration
// appends after it, not over it.
TEST_F(KeptRegistryTest, ARegistryGrownWithinOneStepOfItsTimesIsToldByItsSize) {
    rt.registry = std::make_shared<KeptRegistry>(StampTrust{std::chrono::nanoseconds(0), true});
    const StampTimesStandStill still;
    expectAsFullReading("2001");
    const FileStamp before = fileStamp(registry());
    EXPECT_EQ(registerOn(otherHost, "3001"), kRegistered);
    const FileStamp after = fileStamp(registry());
    ASSERT_EQ(std::pair(after.modified, after.changed), std::pair(before.modified, before.changed))
        << "the times stood still";
    ASSERT_NE(after.size, before.size);
    expectAsFullReading("2002");
    EXPECT_NE(registryBytes().find("[3001]"), std::string::npos);
}

// Two copies of the program registering in turn, each with what it keeps
// as the program keeps it: neither registers a card the other has, and each
// appends after the other's sections.
TEST_F(KeptRegistryTest, TwoCopiesTakingTurnsEachSeeTheOthersWork) {
    for (int round = 0; round < 3; ++round) {
        const std::string mine = std::to_string(4000 + round), theirs = std::to_string(5000 + round);
        expectAsFullReading(host, mine);
        expectAsFullReading(otherHost, theirs);
        expectAsFullReading(host, theirs);
        expectAsFullReading(otherHost, mine);
        EXPECT_EQ(redeemOn(otherHost, mine), kRedeemed);
    }
}

}  // namespace
}  // namespace songhuo::testing

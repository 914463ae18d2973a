// Tests of the membership operations on MainWindow: the member area and the
// redemption area filled as the operator fills them, texts in UTF-8 where
// the operator sees them and GBK where the files hold them.
#pragma once

#include <string>
#include <string_view>

#include "membership/operations.h"
#include "support/main_window.h"

namespace songhuo::testing {

namespace m = main_window;

// The GBK bytes of a UTF-8 text, as the files hold it.
inline std::string gbk(std::string_view utf8) { return encodeGbk(utf8).value(); }

inline const std::string kClock = "当前时间：2024年5月7日 14:03:09";

class MembershipTest : public MainWindowTest {
protected:
    MembershipTest() { host.setText(m::标签17, kClock); }

    void fillMember(std::string_view card, std::string_view name, std::string_view phone,
                    std::string_view points) {
        host.type(m::编辑框9, card);
        host.type(m::编辑框10, name);
        host.type(m::编辑框11, phone);
        host.type(m::编辑框12, points);
    }
    void fillRedemption(std::string_view customer, std::string_view current, std::string_view cost,
                        std::string_view item) {
        host.type(m::编辑框1, customer);
        host.type(m::编辑框6, current);
        host.type(m::编辑框7, cost);
        host.type(m::编辑框8, item);
    }

    // The one message box the latest operation showed.
    MemoryHost::Message onlyMessage() const {
        EXPECT_EQ(host.messages.size(), 1u);
        return host.messages.empty() ? MemoryHost::Message{} : host.messages.back();
    }
    static MemoryHost::Message error(std::string_view text) { return {std::string(text), 0, "错误"}; }
    static MemoryHost::Message saveFailure(const fs::path& file) {
        return error(decodeGbk(saveFailureMessage({file, "磁盘空间不足"_gbk})));
    }

    // The files of a recorded folder, copied into the data folder.
    void start(const std::string& fixtureFolder) { copyFolder(fixture("membership/" + fixtureFolder), dir.path()); }
    std::string file(const std::string& name) const { return readBytes(dir / name); }
    std::string expected(const std::string& fixtureFile) const {
        return readBytes(fixture("membership/" + fixtureFile));
    }
};

}  // namespace songhuo::testing

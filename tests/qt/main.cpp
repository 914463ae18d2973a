// The window tests run on Qt's offscreen platform, in one QApplication made
// before the first test (not while the tests are only being listed). Death
// tests start the test program afresh, so that each has its own.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt/start.h"

namespace {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "songhuo_qt_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        // Qt's own texts as the program shows them.
        songhuo::translateQt();
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new QtApplication);
    return RUN_ALL_TESTS();
}

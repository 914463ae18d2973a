// 送货明细: the program on Qt 6.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/runtime.h"
#include "shell/handlers.h"
#include "shell/qt/qt_host.h"
#include "shell/set_password.h"

namespace {

// songhuo --set-password: on the terminal, without any window, for the data
// folder beside the program.
int setPassword() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "找不到程序所在的文件夹。(The program's folder cannot be found.)\n");
        return 1;
    }
    songhuo::ConsoleTerminal terminal;
    return songhuo::setPasswordCommand(program.parent_path(), terminal);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--set-password") == 0) return setPassword();
    QApplication app(argc, argv);
    songhuo::QtHost host;
    songhuo::Runtime runtime(host);
    songhuo::programEntry(runtime);  // ends the process itself, with code 0
}

// 送货明细: the program on Qt 6.
#include <cstdio>

#include <QApplication>

#include "program/data_folder.h"
#include "program/set_password.h"
#include "qt/command_line.h"
#include "qt/start.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const songhuo::CommandLine line = songhuo::parseCommandLine(arguments);
    if (line.exitCode) {
        std::fputs(line.out.c_str(), stdout);
        std::fputs(line.err.c_str(), stderr);
        return *line.exitCode;
    }
    const songhuo::DataFolder folder = songhuo::chooseDataFolder(songhuo::placesOfThisProcess(line.dataDir));

    // Options that do their work on the data folder and end before any
    // window opens go here, before the window system starts.
    if (line.setPassword) {
        if (!folder.usable()) {
            std::fputs((songhuo::dataFolderMessage(folder) + "\n").c_str(), stderr);
            return 1;
        }
        songhuo::ConsoleTerminal terminal;
        return songhuo::setPasswordCommand(folder.path, terminal);
    }

    // Qt sees only the program's name: the command line is ours alone.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    songhuo::nameApplication();
    songhuo::translateQt();
    return songhuo::startProgram(folder);
}

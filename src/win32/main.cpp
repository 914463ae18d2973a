// 送货明细: the program on native Win32 windows.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program/command_line.h"
#include "program/console.h"
#include "program/data_folder.h"
#include "program/set_password.h"
#include "win32/start.h"
#include "win32/wide_text.h"

namespace {

// The arguments as UTF-8, the program's name first, as Windows split them.
std::vector<std::string> arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> all;
    // A null array, which CommandLineToArgvW returns on failure, gives an empty list. The array
    // and its strings are one block, so the single LocalFree below releases them all.
    for (int i = 0; wide && i < count; ++i) all.push_back(songhuo::narrow(wide[i]));
    LocalFree(wide);
    return all;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const songhuo::CommandLine line = songhuo::parseCommandLine(arguments());
    // The test is for a code being present, not for its value: a present 0 also ends the run here,
    // before a data folder is chosen.
    if (line.exitCode) {
        songhuo::writeToConsole(songhuo::ConsoleStream::Out, line.out);
        songhuo::writeToConsole(songhuo::ConsoleStream::Err, line.err);
        return *line.exitCode;
    }
    const songhuo::DataFolder folder = songhuo::chooseDataFolder(songhuo::placesOfThisProcess(line.dataDir));
    if (line.setPassword) {
        // The password command needs a folder it can use and ends with 1 otherwise; startProgram
        // below gets the folder whatever its state.
        if (!folder.usable()) {
            songhuo::writeToConsole(songhuo::ConsoleStream::Err, songhuo::dataFolderMessage(folder) + "\n");
            return 1;
        }
        songhuo::ConsoleTerminal terminal;
        return songhuo::setPasswordCommand(folder.path, terminal);
    }
    return songhuo::startProgram(folder);
}

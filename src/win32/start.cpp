#include "win32/start.h"

#include "forms/runtime.h"
#include "program/handlers.h"
#include "win32/win32_host.h"

namespace songhuo {

int startProgram(const DataFolder& folder) {
    Win32Host host(folder.path);
    if (!dataFolderReady(host, folder)) return 1;
    Runtime runtime(host);
    programEntry(runtime);  // ends the process itself, with code 0
    return 0;
}

}  // namespace songhuo

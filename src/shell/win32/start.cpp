#include "shell/win32/start.h"

#include "platform/runtime.h"
#include "shell/handlers.h"
#include "shell/win32/win32_host.h"

namespace songhuo {

int startProgram(const DataFolder& folder) {
    Win32Host host(folder.path);
    if (!dataFolderReady(host, folder)) return 1;
    Runtime runtime(host);
    programEntry(runtime);  // ends the process itself, with code 0
    return 0;
}

}  // namespace songhuo

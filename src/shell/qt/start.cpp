#include "shell/qt/start.h"

#include <QApplication>

#include "platform/runtime.h"
#include "shell/handlers.h"
#include "shell/qt/qt_host.h"

namespace songhuo {

void nameApplication() {
    QCoreApplication::setApplicationName("songhuo");
    QCoreApplication::setApplicationVersion(SONGHUO_VERSION);
    // Lets a Wayland desktop find the menu entry and icon of the window.
    QGuiApplication::setDesktopFileName(SONGHUO_APP_ID);
}

int startProgram(const DataFolder& folder) {
    QtHost host(folder.path);
    if (!dataFolderReady(host, folder)) return 1;
    Runtime runtime(host);
    programEntry(runtime);  // ends the process itself, with code 0
    return 0;
}

}  // namespace songhuo

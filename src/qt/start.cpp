#include "qt/start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "forms/runtime.h"
#include "program/handlers.h"
#include "qt/qt_host.h"

namespace songhuo {

void nameApplication() {
    QCoreApplication::setApplicationName("songhuo");
    QCoreApplication::setApplicationVersion(SONGHUO_VERSION);
    // Lets a Wayland desktop find the menu entry and icon of the window.
    QGuiApplication::setDesktopFileName(SONGHUO_APP_ID);
}

bool translateQt() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(chinese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        return true;
    }
    delete translator;
    return false;
}

int startProgram(const DataFolder& folder) {
    QtHost host(folder.path);
    if (!dataFolderReady(host, folder)) return 1;
    Runtime runtime(host);
    programEntry(runtime);  // ends the process itself, with code 0
    return 0;
}

}  // namespace songhuo

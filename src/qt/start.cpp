#include "qt/start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <string_view>
#include <utility>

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

namespace {

// Qt's Chinese translation lacks the kinds of entry of its file dialog
// (QAbstractFileIconProvider's), which would show Folder under any
// language: these few texts it says itself.
class FileKindsInChinese : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
            {"Folder", "文件夹"}, {"File Folder", "文件夹"}, {"Drive", "驱动器"}, {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
        if (!context || !source || std::string_view(context) != "QAbstractFileIconProvider") return {};
        for (const auto& [english, chinese] : kKinds) {
            if (english == source) return QString::fromUtf8(chinese.data(), static_cast<qsizetype>(chinese.size()));
        }
        return {};
    }
};

}  // namespace

bool translateQt() {
    QCoreApplication::installTranslator(new FileKindsInChinese(QCoreApplication::instance()));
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

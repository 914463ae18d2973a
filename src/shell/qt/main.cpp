// 送货明细: the program on Qt 6.
#include <QApplication>

#include "platform/runtime.h"
#include "shell/handlers.h"
#include "shell/qt/qt_host.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    songhuo::QtHost host;
    songhuo::Runtime runtime(host);
    songhuo::programEntry(runtime);  // ends the process itself, with code 0
}

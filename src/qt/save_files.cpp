/*
 * Chooses the folder a save dialog opens in and writes a file so that its target is either
 * replaced or left alone. rememberSaveFolder and saveDialogFolder share one string that lives as
 * long as the process, so a folder chosen in one window is offered in the next.
 */
#include "qt/save_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "forms/runtime.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

SaveFailure saveFailure(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::PermissionsError: return SaveFailure::NoPermission;
        case QFileDevice::OpenError: return SaveFailure::CannotCreate;
        case QFileDevice::WriteError: return SaveFailure::WriteFailed;
        default: return SaveFailure::Other;
    }
}

// The folder the operator last saved into, while the program runs.
QString& lastSaveFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString saveDialogFolder() {
    // Checked anew on each call: a remembered folder can be deleted or unmounted between two
    // saves.
    if (!lastSaveFolder().isEmpty() && QFileInfo(lastSaveFolder()).isDir()) return lastSaveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void rememberSaveFolder(const QString& chosenPath) { lastSaveFolder() = QFileInfo(chosenPath).absolutePath(); }

bool saveWholeFile(Runtime& runtime, const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // commit() does the rename, so it must come last, after every byte was taken; short of it, the
    // target keeps its old content.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    runtime.host().showMessage(saveFailedMessage(QFileInfo(path).fileName().toStdString(), saveFailure(file.error())),
                               0, "错误");
    return false;
}

}  // namespace songhuo

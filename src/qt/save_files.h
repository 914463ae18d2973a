// Saving a report or a note as the operator asks: where the save dialog
// starts, and a file written whole or not at all, its failure told in the
// terms every host tells it in.
#pragma once

#include <QByteArray>
#include <QString>

namespace songhuo {

class Runtime;

// Where a save dialog starts: the folder last saved into (by any window),
// while it is there; else the user's documents folder (the XDG one: ~/文档,
// ~/Documents), where it exists; else the home folder. Never the working
// folder, which for a program started from the menu, or from a terminal in
// /, is no place for the operator's files.
QString saveDialogFolder();
// The folder of a path just chosen in a save dialog, for the next dialog.
void rememberSaveFolder(const QString& chosenPath);

// Writes the bytes beside the path and renames them over it; true where
// that worked, else false after a message titled 错误 that says why.
bool saveWholeFile(Runtime& runtime, const QString& path, const QByteArray& bytes);

}  // namespace songhuo

#pragma once
// Which folder the desktop program works in. In order: a folder given on the command line,
// the current folder when it holds HM.db, and otherwise the user's data folder
// (~/.local/share/mdrE5), which is where a start from the desktop menu lands.

#include <QString>
#include <QStringList>

namespace mdr {

// arguments: the program's arguments without the program name.
QString chooseProgramFolder(const QStringList& arguments, const QString& currentFolder, const QString& dataFolder);

// The user's data folder of the program: $XDG_DATA_HOME/mdrE5, by default ~/.local/share/mdrE5.
QString userProgramFolder();

// Makes the folder and a complete HM.db in it when it has none; an existing HM.db is left as
// it is. False when the folder cannot be made.
bool prepareProgramFolder(const QString& folder);

}  // namespace mdr

// mdrE5: the desktop program. Usage: mdrE5 [PROGRAM_FOLDER] | --version
// The program folder is the one given, else the working folder when it holds HM.db, else the
// user's data folder (~/.local/share/mdrE5), prepared with a fresh HM.db on first start.

#include "common/Installation.h"
#include "common/Log.h"
#include "store/ProgramFolder.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("mdrE5 %s\n", mdr::programVersion().toUtf8().constData());
        return 0;
    }
    // The books are private: every database, folder and file the program creates is its
    // owner's alone (databases 0600), as with mdrE5cli.
    ::umask(077);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("mdrE5"));
    QFont font(QStringLiteral("IPAexGothic"));
    font.setPointSize(10);
    app.setFont(font);

    const QString userFolder = mdr::userProgramFolder();
    const QString programFolder = mdr::chooseProgramFolder(app.arguments().mid(1), QDir::currentPath(), userFolder);
    // A missing HM.db elsewhere is reported by the main window as an unusable environment.
    if (programFolder == userFolder) mdr::prepareProgramFolder(programFolder);
    mdr::Workspace workspace(programFolder);
    mdr::Log::setFolder(workspace.state.programDir);
    mdr::ProgramSettings settings(workspace.state.programDir);
    mdr::ui::MainWindow window(workspace, settings);
    window.show();
    return app.exec();
}

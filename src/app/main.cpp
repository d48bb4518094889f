// mdrE5: the desktop program. The working folder at start is the program folder.

#include "common/Log.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <sys/stat.h>

int main(int argc, char** argv) {
    // The books are private: every database, folder and file the program creates is its
    // owner's alone (databases 0600), as with mdrE5cli.
    ::umask(077);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("mdrE5"));
    QFont font(QStringLiteral("IPAexGothic"));
    font.setPointSize(10);
    app.setFont(font);

    mdr::Workspace workspace(QDir::currentPath());
    mdr::Log::setFolder(workspace.state.programDir);
    mdr::ProgramSettings settings(workspace.state.programDir);
    mdr::ui::MainWindow window(workspace, settings);
    window.show();
    return app.exec();
}

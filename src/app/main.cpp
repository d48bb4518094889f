// mdrE5: the desktop program. The working folder at start is the program folder.

#include "common/Log.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

int main(int argc, char** argv) {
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

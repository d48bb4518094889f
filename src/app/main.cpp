// mdrE5: the desktop program. The working folder at start is the program folder.

#include "store/ProgramSettings.h"
#include "store/TDM.h"
#include "ui/store/Tmain.h"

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

    mdr::TDM dm(QDir::currentPath());
    mdr::ProgramSettings settings(dm.state.ProgramDir);
    mdr::ui::Tmain window(dm, settings);
    window.show();
    return app.exec();
}

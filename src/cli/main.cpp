// mdrE5cli: the headless tool. It runs the same core services as the desktop program.

#include "cli/Commands.h"
#include "common/Installation.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

void printUsage() {
    std::fputs(
        "usage: mdrE5cli [--program-dir DIR] COMMAND ...\n"
        "       mdrE5cli --version\n",
        stderr);
    for (const mdr::cli::CommandGroup* group : mdr::cli::commandGroups()) std::fputs(group->usage, stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // The books are private: every database, folder and file this tool creates is its owner's
    // alone (databases 0600).
    ::umask(077);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("mdrE5cli %s\n", mdr::programVersion().toUtf8().constData());
        return 0;
    }
    // The printed reports measure their text with the fonts and the chart is drawn by widgets:
    // a widget application, off screen when there is no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's start-up of the platform may warn about a headless machine (no XDG_RUNTIME_DIR);
    // stderr carries the system's messages only.
    const QtMessageHandler defaultHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    qInstallMessageHandler(defaultHandler);
    using namespace mdr::cli;
    QStringList words = app.arguments().mid(1);
    QString programDir = QDir::currentPath();
    try {
        if (words.size() >= 2 && words.first() == QLatin1String("--program-dir")) {
            programDir = QDir(words.at(1)).absolutePath();
            words = words.mid(2);
        }
        if (words.isEmpty()) throw UsageError("no command");
        QString name = words.takeFirst();
        for (const CommandGroup* group : commandGroups())
            if (name == QLatin1String(group->name)) return group->run(programDir, words);
        throw UsageError("unknown command: " + name.toStdString());
    } catch (const UsageError& error) {
        message(QString::fromStdString(error.what()));
        printUsage();
        return kUsage;
    } catch (const mdr::DbError& error) {
        // The cause in plain words first (busy, read-only, damaged, full disk), then the detail.
        const QString reason = error.plainReason();
        message(reason.isEmpty() ? QString::fromStdString(error.what())
                                 : reason + QLatin1Char('\n') + QString::fromStdString(error.what()));
        return kRefused;
    } catch (const std::exception& error) {
        message(QString::fromUtf8(error.what()));
        return kRefused;
    }
}

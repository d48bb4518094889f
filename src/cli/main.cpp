// mdrE5cli: the headless tool. It runs the same core services as the desktop program.

#include "cli/Commands.h"
#include "common/Installation.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

void printUsage() {
    std::fputs(
        "usage: mdrE5cli [--program-dir DIR] COMMAND ...\n"
        "       mdrE5cli --version\n",
        stderr);
    for (const mdr::cli::CommandGroup* group : mdr::cli::commandGroups()) std::fputs(group->usage, stderr);
}

// The print commands, and the monthly totals saving their chart (--chart), draw: they need the
// widget application. The command group is the first word after the options.
bool drawsOnPaper(int argc, char** argv) {
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--program-dir") == 0) first = 3;
    if (first >= argc) return false;
    if (std::strcmp(argv[first], "print") == 0) return true;
    for (int i = first + 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--chart") == 0 || std::strncmp(argv[i], "--chart=", 8) == 0) return true;
    return false;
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
    // Only what draws (the reports, the chart) measures text with fonts: it gets a widget
    // application, off screen when there is no display. Every other command runs on a plain
    // core application and starts without loading the platform.
    std::unique_ptr<QCoreApplication> app;
    if (drawsOnPaper(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's start-up of the platform may warn about a headless machine (no XDG_RUNTIME_DIR);
        // stderr carries the system's messages only.
        const QtMessageHandler defaultHandler =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        app = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(defaultHandler);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    using namespace mdr::cli;
    QStringList words = QCoreApplication::arguments().mid(1);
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

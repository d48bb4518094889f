// mdrE5cli: the headless tool. It runs the same core services as the desktop program.

#include "cli/Commands.h"
#include "cli/PrintModule.h"
#include "common/Installation.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

void printUsage() {
    // The print group lives in the print module; its usage is shown when the module is there.
    mdr::cli::loadPrintModule();
    std::fputs(
        "usage: mdrE5cli [--program-dir DIR] COMMAND ...\n"
        "       mdrE5cli --version\n",
        stderr);
    for (const mdr::cli::CommandGroup* group : mdr::cli::commandGroups()) std::fputs(group->usage, stderr);
}

// The index of the first word after the options: the command group.
int groupIndex(int argc, char** argv) { return argc > 2 && std::strcmp(argv[1], "--program-dir") == 0 ? 3 : 1; }

const char* groupWord(int argc, char** argv) {
    const int first = groupIndex(argc, argv);
    return first < argc ? argv[first] : nullptr;
}

bool isOwnGroup(const char* word) {
    for (const mdr::cli::CommandGroup* group : mdr::cli::commandGroups())
        if (std::strcmp(group->name, word) == 0) return true;
    return false;
}

// The print commands, and the monthly totals saving their chart (--chart), draw: they need the
// print module and its widget application. So does a group the executable does not hold itself.
bool drawsOnPaper(int argc, char** argv) {
    const char* group = groupWord(argc, argv);
    if (!group) return false;
    if (std::strcmp(group, "print") == 0 || !isOwnGroup(group)) return true;
    for (int i = groupIndex(argc, argv) + 1; i < argc; ++i)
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
    // Only what draws (the reports, the chart) measures text with fonts: it gets the print module
    // and its widget application. Every other command runs on a plain core application and loads
    // no GUI library.
    std::unique_ptr<QCoreApplication> app;
    if (drawsOnPaper(argc, argv)) {
        QString error;
        if (const mdr::cli::PrintModuleEntries* module = mdr::cli::loadPrintModule(&error)) {
            app.reset(module->createApplication(argc, argv));
        } else if (std::strcmp(groupWord(argc, argv), "print") == 0 || isOwnGroup(groupWord(argc, argv))) {
            std::fprintf(stderr, "the print module cannot be loaded: %s\n", error.toLocal8Bit().constData());
            return mdr::cli::kRefused;
        }
    }
    if (!app) app = std::make_unique<QCoreApplication>(argc, argv);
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

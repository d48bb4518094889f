// mdrE5cli: the headless tool. It runs the same core services as the desktop program.

#include "cli/Commands.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

const char kUsageText[] =
    "usage: mdrE5cli [--program-dir DIR] COMMAND ...\n"
    "  init                                 create or complete HM.db in the program folder\n"
    "  unit list                            registered units: code, name, folder\n"
    "  unit add CODE NAME FOLDER            register a unit and create its folder\n"
    "  unit setup CODE [--fiscal-start YYYY-MM-DD] [--calendar 0|1] [--tax-mode 0|1|2]\n"
    "                  [--tax-basis 0|1] [--rounding 0|1|2]\n"
    "                                       select a unit and store its initial settings\n"
    "  unit show CODE                       the unit's settings as column=value lines\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using namespace mdr::cli;
    QStringList words = app.arguments().mid(1);
    QString programDir = QDir::currentPath();
    try {
        if (words.size() >= 2 && words.first() == QLatin1String("--program-dir")) {
            programDir = QDir(words.at(1)).absolutePath();
            words = words.mid(2);
        }
        if (words.isEmpty()) throw UsageError("no command");
        QString group = words.takeFirst();
        if (group == QLatin1String("init")) return runInit(programDir, Args(words));
        if (group == QLatin1String("unit")) {
            if (words.isEmpty()) throw UsageError("unit needs a command");
            QString verb = words.takeFirst();
            return runUnit(programDir, verb, Args(words));
        }
        throw UsageError("unknown command: " + group.toStdString());
    } catch (const UsageError& error) {
        message(QString::fromStdString(error.what()));
        std::fputs(kUsageText, stderr);
        return kUsage;
    } catch (const mdr::DbError& error) {
        message(QString::fromStdString(error.what()));
        return kRefused;
    } catch (const std::exception& error) {
        message(QString::fromUtf8(error.what()));
        return kRefused;
    }
}

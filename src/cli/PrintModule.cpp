// The entries of the print module of mdrE5cli (see PrintModule.h).

#include "cli/PrintModule.h"

#include "print/reports/MonthlyChart.h"

#include <QApplication>

namespace mdr::cli {

namespace {

QCoreApplication* createApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's start-up of the platform may warn about a headless machine (no XDG_RUNTIME_DIR);
    // stderr carries the system's messages only.
    const QtMessageHandler defaultHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    auto* app = new QApplication(argc, argv);
    qInstallMessageHandler(defaultHandler);
    return app;
}

Outcome saveChart(const QString& file, const MonthlyChartData& data) { return print::saveMonthlyChart(file, data); }

const PrintModuleEntries kEntries{createApplication, saveChart};

}  // namespace

}  // namespace mdr::cli

extern "C" __attribute__((visibility("default"))) const mdr::cli::PrintModuleEntries* mdrE5cliPrintModule() {
    return &mdr::cli::kEntries;
}

#pragma once
// The drawing half of mdrE5cli: the reports and the chart, with the GUI libraries they need, are a
// module beside the executable, loaded only by the commands that draw. Every other command starts
// on Qt Core alone. The module's command groups (print) register themselves when it is loaded;
// the few things the executable's own commands call in it are in its table of entries.

#include "common/Outcome.h"

#include <QString>

class QCoreApplication;

namespace mdr {
struct MonthlyChartData;
}

namespace mdr::cli {

struct PrintModuleEntries {
    // The widget application the reports measure their text with; off screen when there is no
    // display. argc must outlive it.
    QCoreApplication* (*createApplication)(int& argc, char** argv);
    // The chart of the monthly totals saved as a PNG file.
    Outcome (*saveMonthlyChart)(const QString& file, const MonthlyChartData& data);
};

// The name of the module's one exported function, which returns its table.
inline constexpr char kPrintModuleEntry[] = "mdrE5cliPrintModule";

// Loads the module from the executable's own folder (once); nullptr when it cannot, with the
// reason in `error`.
const PrintModuleEntries* loadPrintModule(QString* error = nullptr);
// Whether the module has been loaded (its command groups registered).
bool printModuleLoaded();

}  // namespace mdr::cli

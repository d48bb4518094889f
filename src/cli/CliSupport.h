#pragma once
// Shared pieces of the command-line tool: argument access, output, exit codes.

#include "common/Outcome.h"
#include "store/Workspace.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace mdr::print {
struct PrintResult;
}

namespace mdr::cli {

enum Exit { kDone = 0, kRefused = 1, kUsage = 2 };

// Thrown for a malformed command line; main prints it with the usage and exits 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void printRow(const QStringList& fields);  // tab-separated on stdout
void printLine(const QString& line);       // stdout
void message(const QString& text);         // the system's messages, on stderr
// "done / total" on one line of stderr while a long action runs; nothing when stderr is no terminal.
std::function<void(qint64 done, qint64 total)> progressLine();

// Positional arguments and --name value options after the command words.
class Args {
public:
    explicit Args(QStringList words);
    QString positional(int index, const char* what) const;
    int positionalCount() const { return static_cast<int>(positional_.size()); }
    bool has(const QString& option) const { return options_.contains(option); }
    QString option(const QString& name) const { return options_.value(name); }
    bool flag(const QString& name) const { return flags_.contains(name); }

private:
    QStringList positional_;
    QMap<QString, QString> options_;
    QStringList flags_;
};

int parseInt(const QString& text, int low, int high, const char* what);
// The unit code given first: 0 .. kMaxUnits - 1.
int unitCode(const Args& args);
// Shows the outcome's message; the exit code by whether the action went through.
int finish(const Outcome& outcome);
// The numbers of a date typed as YYYY-MM-DD or YYYY/MM/DD (month and day of one or two digits)
// in a required option; a usage error when it is missing or not so written. Whether the date
// exists is left to the caller, as the dialogs check their spin fields.
struct TypedDate {
    int year = 0, month = 0, day = 0;
};
TypedDate typedDateOption(const Args& args, const char* option);
// A date option typed as YYYY-MM-DD or YYYY/MM/DD, `fallback` when not given. A date the period
// fields cannot hold is the screen's refusal (an invalid QDate), not a usage error.
QDate periodDateOption(const Args& args, const char* option, QDate fallback);

// Opens the program folder's HM.db (which must hold HeadM) into a data module.
std::unique_ptr<Workspace> openProgram(const QString& programDir);
// Selects a registered unit by its code, running `initialSettings` when it has no fiscal
// start. Throws std::runtime_error with the system's message when it cannot be selected.
void selectUnitByCode(Workspace& workspace, int code, const std::function<void()>& initialSettings = {});
// openProgram, then selectUnitByCode.
std::unique_ptr<Workspace> openUnit(const QString& programDir, int code);

// A destructive step asks the screen's question; here only --yes answers it. Without it the
// question and `needsYes` go to stderr and the answer is no.
bool confirmedByYes(const Args& args, const QString& question, const char* needsYes);

// The end of every print command: the report's refusal, or the PDF written to `pdf` and its
// page count on stdout.
int finishPrint(const print::PrintResult& result, const QString& pdf);

}  // namespace mdr::cli

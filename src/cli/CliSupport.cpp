#include "cli/CliSupport.h"

#include "engine/Period.h"
#include "store/MakeTable.h"

#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"

#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace mdr::cli {

namespace {

// The numbers of a date typed as YYYY-MM-DD or YYYY/MM/DD; nullopt when it is not so written.
std::optional<TypedDate> parseTypedDate(const QString& text) {
    qsizetype at = 0;
    // A run of `least` to `most` ASCII digits, then the end or a separator.
    const auto number = [&](int least, int most, int& value) {
        value = 0;
        int digits = 0;
        while (at < text.size() && digits < most && text.at(at) >= QLatin1Char('0') &&
               text.at(at) <= QLatin1Char('9')) {
            value = value * 10 + (text.at(at).unicode() - '0');
            ++at;
            ++digits;
        }
        return digits >= least;
    };
    const auto separator = [&] {
        if (at >= text.size() || (text.at(at) != QLatin1Char('-') && text.at(at) != QLatin1Char('/'))) return false;
        ++at;
        return true;
    };
    TypedDate date;
    if (!number(4, 4, date.year) || !separator() || !number(1, 2, date.month) || !separator() ||
        !number(1, 2, date.day) || at != text.size())
        return std::nullopt;
    return date;
}

}  // namespace

void printRow(const QStringList& fields) { printLine(fields.join(QLatin1Char('\t'))); }

void printLine(const QString& line) {
    QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
    std::fputc('\n', stdout);
}

int unitCode(const Args& args) { return parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE"); }

int finish(const Outcome& outcome) {
    if (!outcome.message.isEmpty()) message(outcome.message);
    return outcome.ok() ? kDone : kRefused;
}

TypedDate typedDateOption(const Args& args, const char* option) {
    const QString name = QString::fromLatin1(option);
    if (!args.has(name)) throw UsageError(std::string("missing --") + option);
    const std::optional<TypedDate> date = parseTypedDate(args.option(name));
    if (!date) throw UsageError(std::string("--") + option + " must be a date YYYY-MM-DD");
    return *date;
}

QDate periodDateOption(const Args& args, const char* option, QDate fallback) {
    if (!args.has(QString::fromLatin1(option))) return fallback;
    const TypedDate date = typedDateOption(args, option);
    return periodDate(date.year, date.month, date.day);
}

std::function<void(qint64 done, qint64 total)> progressLine() {
    if (!isatty(fileno(stderr))) return {};
    return [](qint64 done, qint64 total) {
        std::fprintf(stderr, "\r%lld / %lld", static_cast<long long>(done), static_cast<long long>(total));
        if (done >= total) std::fputc('\n', stderr);
        std::fflush(stderr);
    };
}

void message(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stderr);
    std::fputc('\n', stderr);
}

Args::Args(QStringList words) {
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (word.startsWith(QLatin1String("--"))) {
            QString name = word.mid(2);
            qsizetype eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                options_.insert(name.left(eq), name.mid(eq + 1));
            } else if (name == QLatin1String("yes") || name == QLatin1String("duplex") ||
                       name == QLatin1String("compare")) {
                flags_ << name;
            } else {
                if (i + 1 >= words.size()) throw UsageError("option --" + name.toStdString() + " needs a value");
                options_.insert(name, words.at(++i));
            }
        } else {
            positional_ << word;
        }
    }
}

QString Args::positional(int index, const char* what) const {
    if (index >= positional_.size()) throw UsageError(std::string("missing ") + what);
    return positional_.at(index);
}

int parseInt(const QString& text, int low, int high, const char* what) {
    bool ok = false;
    int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    return value;
}

std::unique_ptr<Workspace> openProgram(const QString& programDir) {
    auto workspace = std::make_unique<Workspace>(programDir);
    if (!QFileInfo::exists(workspace->masterPath()))
        throw std::runtime_error("実行できる環境ではありませんので、終了します。");
    try {
        workspace->openMaster();
        // A master database holding only HeadM is completed, as the desktop program does.
        createMasterTables(workspace->master);
    } catch (const DbError& error) {
        const QString reason = error.plainReason();
        throw std::runtime_error(reason.isEmpty()
                                     ? "実行できる環境ではありませんので、終了します。"
                                     : ("実行できる環境ではありませんので、終了します。\n" + reason).toStdString());
    }
    workspace->state.companyName = companyNameOf(workspace->master);
    return workspace;
}

void selectUnitByCode(Workspace& workspace, int code, const std::function<void()>& initialSettings) {
    UnitRegistry registry(workspace.master);
    QVector<UnitRow> rows = registry.list();
    int index = -1;
    for (int i = 0; i < rows.size() && i < kUnitListSize; ++i) {
        workspace.state.unitPathList[i] = rows[i].path;
        if (rows[i].code == code) index = i;
    }
    if (index < 0) throw std::runtime_error(QStringLiteral("会計 %1 は登録されていません。").arg(code).toStdString());
    if (rows[index].path.isEmpty())
        throw std::runtime_error(QStringLiteral("会計 %1 にはデータパス名がありません。").arg(code).toStdString());
    QStringList notices;
    Outcome outcome = selectUnit(workspace, index, rows[index].name, initialSettings, &notices);
    for (const QString& notice : notices) message(notice);
    if (!outcome.ok() || !workspace.state.unitSelected()) throw std::runtime_error(outcome.message.toStdString());
}

std::unique_ptr<Workspace> openUnit(const QString& programDir, int code) {
    auto workspace = openProgram(programDir);
    selectUnitByCode(*workspace, code);
    return workspace;
}

bool confirmedByYes(const Args& args, const QString& question, const char* needsYes) {
    if (args.flag(QStringLiteral("yes"))) return true;
    message(question);
    message(QString::fromUtf8(needsYes));
    return false;
}

}  // namespace mdr::cli

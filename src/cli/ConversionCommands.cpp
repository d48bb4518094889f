// convert: loads a previous-release unit folder into a registered unit without the screen.

#include "cli/Commands.h"

#include "maintenance/PreviousReleaseConversion.h"
#include "store/UnitRegistry.h"

#include <QFileInfo>

namespace mdr::cli {

namespace {

constexpr char kNeedsYes[] = "実行するには --yes を付けてください。";
constexpr char kConvertQuestion[] = "見つかったテーブルの全ての行を、変換元のデータで置き換えます。よろしいですか？";

int runConvert(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    const QString folder = args.positional(1, "FOLDER");
    if (!confirmedByYes(args, QString::fromUtf8(kConvertQuestion), kNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    const ConversionResult result =
        PreviousReleaseConversion(*workspace).run(folder.isEmpty() ? folder : QFileInfo(folder).absoluteFilePath());
    for (const ConvertedTable& table : result.tables) printLine(table.line());
    if (!result.outcome.message.isEmpty()) message(result.outcome.message);
    return result.outcome.ok() && !result.anyFailed() ? kDone : kRefused;
}

const CommandGroup convertGroup{
    "convert",
    "  convert CODE FOLDER --yes            load the table files of a previous-release unit FOLDER into the\n"
    "                                       unit's tables of the same names; lists each table with its rows\n"
    "                                       or why it was not loaded\n",
    runConvert};

}  // namespace

}  // namespace mdr::cli

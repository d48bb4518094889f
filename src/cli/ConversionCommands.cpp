// convert and sales-link: the previous release's data and the sales product's journal lines
// brought into a registered unit without the screens.

#include "cli/Commands.h"

#include "maintenance/PreviousReleaseConversion.h"
#include "maintenance/SalesLink.h"
#include "store/UnitRegistry.h"

#include <QCoreApplication>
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

int runSalesLink(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    const QString folder = QFileInfo(args.positional(1, "FOLDER")).absoluteFilePath();
    if (!args.has(QStringLiteral("company"))) throw UsageError("missing --company");
    const QString company = args.option(QStringLiteral("company"));
    const int mode = parseInt(
        args.option(QStringLiteral("mode")).isEmpty() ? QStringLiteral("0") : args.option(QStringLiteral("mode")), 0, 1,
        "--mode");
    if (SalesLink::accessRefused(folder, QFileInfo(QCoreApplication::applicationFilePath()).fileName())) {
        message(QString::fromUtf8(kSalesLinkAccessRefused));
        return kRefused;
    }
    if (!confirmedByYes(args, QString::fromUtf8(kSalesLinkQuestion), kNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    const SalesLinkResult result =
        SalesLink(*workspace)
            .run(folder, company, mode == 1 ? SalesLink::Mode::Unconditional : SalesLink::Mode::Normal);
    if (result.outcome.kind != Outcome::Kind::Error) {
        printLine(QStringLiteral("削除仕訳 %1件").arg(result.counts.deleted, 3));
        printLine(QStringLiteral("入力仕訳 %1件").arg(result.counts.entered, 3));
        printLine(QStringLiteral("修正仕訳 %1件").arg(result.counts.corrected, 3));
    }
    if (!result.outcome.message.isEmpty()) message(result.outcome.message);
    return result.outcome.ok() ? kDone : kRefused;
}

const CommandGroup salesLinkGroup{
    "sales-link",
    "  sales-link CODE FOLDER --company C --mode 0|1 --yes\n"
    "                                       import the sales product's journal lines of company C for the\n"
    "                                       unit's year (0: new and changed lines, 1: every line again)\n",
    runSalesLink};

const CommandGroup convertGroup{
    "convert",
    "  convert CODE FOLDER --yes            load the table files of a previous-release unit FOLDER into the\n"
    "                                       unit's tables of the same names; lists each table with its rows\n"
    "                                       or why it was not loaded\n",
    runConvert};

}  // namespace

}  // namespace mdr::cli

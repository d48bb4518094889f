/*
 * Writes the rows and visible columns of a table view to an .xlsx file after asking the user.
 * exportGridToExcel asks first, proposes a free path from proposedPath and lets the replaceable
 * chooser pick the final one. It then fetches every remaining row from the model, takes column
 * titles and widths from the header, and writes the header, the rows and the close through
 * XlsxWriter before offerToOpen. The chooser and opener live in function-local statics that the
 * two setters swap, and each setter returns the previous function so a caller can put it back. The
 * wait cursor is lifted around every message it shows.
 */
#include "ui/widgets/GridExport.h"

#include "ui/widgets/ErrorBoundary.h"

#include "common/XlsxWriter.h"
#include "ui/widgets/Dialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace mdr::ui {

namespace {

const QString askExportText = QStringLiteral("Excelに出力しますか？");
const QString cannotStartText = QStringLiteral("Excelを起動できません。");
const QString recordErrorText = QStringLiteral("エラー発生　レコードID ");
const QString savedText = QStringLiteral("Excelファイルを保存しました。\n%1");
const QString notOpenedText = QStringLiteral("Excelを起動できません。\nファイルは保存されています。\n%1");
const QString saveTitle = QStringLiteral("Excelファイルの保存先");
const QString saveFilter = QStringLiteral("Excelファイル (*.xlsx)");
const QStringList savedChoices = {QStringLiteral("開く"), QStringLiteral("フォルダを開く"), QStringLiteral("閉じる")};

bool openWithDesktop(const QString& filePath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)); }

// A function-local static is built on first use, so the default opener is in place even if no
// setter has run.
SpreadsheetOpener& opener() {
    static SpreadsheetOpener instance = openWithDesktop;
    return instance;
}

QString askWithSaveDialog(QWidget* parent, const QString& proposedPath) {
    return QFileDialog::getSaveFileName(parent, saveTitle, proposedPath, saveFilter);
}

SaveLocationChooser& chooser() {
    static SaveLocationChooser instance = askWithSaveDialog;
    return instance;
}

// Pairs the model's logical column, used to read cells, with the title and width written to the
// sheet.
struct GridColumn {
    int logicalIndex;
    SheetColumn sheet;
};

// Visible columns in the order the header shows them.
QList<GridColumn> visibleColumns(const QTableView& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    const QAbstractItemModel* model = grid.model();
    // The width of one digit is at least 1, so the division below never divides by zero.
    const int digitWidth = std::max(1, grid.fontMetrics().horizontalAdvance(QLatin1Char('0')));
    QList<GridColumn> columns;
    // Walking visual positions and mapping each to its logical index follows the order the header
    // shows after the user has moved columns.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid.isColumnHidden(logical)) continue;
        // Converts the width to characters rounded to one decimal: a 100 px section with a 7 px
        // digit gives round(1000 / 7) = 143, then 14.3. Every column is at least 1 character wide.
        const double characters = std::round(10.0 * header->sectionSize(logical) / digitWidth) / 10.0;
        columns.append(
            {logical,
             {model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(), std::max(1.0, characters)}});
    }
    return columns;
}

QString safeFileName(const QString& screenName) {
    QString name = screenName.trimmed();
    // Characters that file names on Windows do not allow, and control characters, become
    // underscores, so "A/B:C" becomes "A_B_C". A name that is empty after trimming becomes "grid".
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
            c == u'|' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("grid") : name;
}

QDir documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When there is no documents location, or it cannot be created, the home folder is used
    // instead.
    if (!documents.isEmpty() && QDir().mkpath(documents)) return QDir(documents);
    return QDir::home();
}

// "<screen>_<date>.xlsx" in the documents folder, or "<screen>_<date>(2).xlsx" and so on when
// that file exists already or is open in an application: the proposal never replaces a file.
QString proposedPath(const QString& screenName) {
    const QDir folder = documentsFolder();
    const QString base = safeFileName(screenName) + u'_' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Attempt 1 has no suffix and later attempts add "(n)", giving "<base>.xlsx", "<base>(2).xlsx"
    // and so on.
    const auto fileName = [&base](int attempt) {
        return base + (attempt == 1 ? QString() : QStringLiteral("(%1)").arg(attempt)) + QStringLiteral(".xlsx");
    };
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString name = fileName(attempt);
        // A lock file next to the name (".~lock.<name>#" or "~$<name>") counts as the file being
        // open, even when the file itself is absent.
        const bool lockedByApplication = QFile::exists(folder.filePath(QStringLiteral(".~lock.") + name + u'#')) ||
                                         QFile::exists(folder.filePath(QStringLiteral("~$") + name));
        if (!lockedByApplication && !QFile::exists(folder.filePath(name))) return folder.filePath(name);
    }
    // When all 100 names are taken, the unnumbered name is proposed.
    return folder.filePath(fileName(1));
}

// The file was written: where it is, and whether to open it or its folder.
void offerToOpen(QWidget* parent, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    const int choice = Dialogs::choose(parent, savedText.arg(shown), savedChoices);
    // Indexes follow savedChoices: 0 opens the file, 1 opens its folder and 2 closes without
    // opening anything.
    if (choice == 2) return;
    const QString target = choice == 0 ? path : QFileInfo(path).absolutePath();
    // A missing spreadsheet program is no failure of the export: the file is there.
    if (!opener()(target)) Dialogs::inform(parent, notOpenedText.arg(shown));
}

}  // namespace

SaveLocationChooser setSaveLocationChooser(SaveLocationChooser replacement) {
    SaveLocationChooser previous = std::move(chooser());
    // An empty replacement puts the default back, so chooser() is never empty when it is called.
    chooser() = replacement ? std::move(replacement) : SaveLocationChooser(askWithSaveDialog);
    return previous;
}

SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener replacement) {
    SpreadsheetOpener previous = std::move(opener());
    opener() = replacement ? std::move(replacement) : SpreadsheetOpener(openWithDesktop);
    return previous;
}

bool exportGridToExcel(QWidget* parent, QTableView* grid, const QString& screenName) {
    // Without a grid or a model there is nothing to export, and no message is shown.
    if (!grid || !grid->model()) return false;
    if (!Dialogs::ask(parent, askExportText, Icon::Information)) return false;
    QString path = chooser()(parent, proposedPath(screenName));
    if (path.isEmpty()) return false;
    // The extension is added when the chooser returned a path without it; the check ignores case,
    // so ".XLSX" is kept as it is.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");

    QAbstractItemModel* model = grid->model();
    // The wait cursor is on from here, and its destructor lifts it on every return. The loop below
    // pulls every lazily loaded row, so rowCount covers the whole list and not only what has been
    // fetched for display.
    BusyCursor busy;
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());

    const QList<GridColumn> columns = visibleColumns(*grid);
    XlsxWriter writer(path);
    QList<SheetColumn> sheetColumns;
    for (const GridColumn& column : columns) sheetColumns.append(column.sheet);
    // A file that could not be written says why under the message (a full disk, a folder that
    // cannot be written).
    auto failed = [&] {
        busy.lift();
        const QString cause = writer.lastError();
        Dialogs::error(parent, cause.isEmpty() ? cannotStartText : cannotStartText + QLatin1Char('\n') + cause);
        return false;
    };
    // failed lifts the cursor before its dialog, adds the writer's reason when there is one, and
    // makes the export return false.
    if (!writer.writeHeader(sheetColumns)) return failed();

    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        cells.reserve(columns.size());
        for (const GridColumn& column : columns)
            cells << model->index(row, column.logicalIndex).data(Qt::DisplayRole).toString();
        // A row the writer refuses is reported by the text of the model's first column, with the
        // cursor lifted for the message. The loop then goes on with the next row.
        if (!writer.writeRow(cells)) {
            busy.lift();
            Dialogs::error(parent, recordErrorText + model->index(row, 0).data(Qt::DisplayRole).toString());
            busy.set();
        }
    }

    // A failed close counts as the file not being written, and offerToOpen is not reached.
    if (!writer.close()) return failed();
    // The cursor is lifted before the choice dialog opens; busy's destructor then finds the flag
    // cleared and does nothing.
    busy.lift();
    offerToOpen(parent, path);
    return true;
}

}  // namespace mdr::ui

#include "ui/widgets/GridExport.h"

#include "ui/widgets/ErrorBoundary.h"

#include "common/XlsxWriter.h"
#include "ui/widgets/Dialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace mdr::ui {

namespace {

const QString askExportText = QStringLiteral("Excelに出力しますか？");
const QString cannotStartText = QStringLiteral("Excelを起動できません。");
const QString recordErrorText = QStringLiteral("エラー発生　レコードID ");

bool openWithDesktop(const QString& filePath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)); }

SpreadsheetOpener& opener() {
    static SpreadsheetOpener instance = openWithDesktop;
    return instance;
}

struct GridColumn {
    int logicalIndex;
    SheetColumn sheet;
};

// Visible columns in the order the header shows them.
QList<GridColumn> visibleColumns(const QTableView& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    const QAbstractItemModel* model = grid.model();
    const int digitWidth = std::max(1, grid.fontMetrics().horizontalAdvance(QLatin1Char('0')));
    QList<GridColumn> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid.isColumnHidden(logical)) continue;
        const double characters = std::round(10.0 * header->sectionSize(logical) / digitWidth) / 10.0;
        columns.append(
            {logical,
             {model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(), std::max(1.0, characters)}});
    }
    return columns;
}

QString safeFileName(const QString& screenName) {
    QString name = screenName.trimmed();
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
            c == u'|' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("grid") : name;
}

// "<screen>.xlsx" in the temporary folder, or "<screen>(2).xlsx" and so on when the earlier
// file is still open in an application or cannot be replaced.
QString exportPath(const QString& screenName) {
    const QDir temp = QDir::temp();
    const QString base = safeFileName(screenName);
    const auto fileName = [&base](int attempt) {
        return base + (attempt == 1 ? QString() : QStringLiteral("(%1)").arg(attempt)) + QStringLiteral(".xlsx");
    };
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString name = fileName(attempt);
        const QString path = temp.filePath(name);
        const bool lockedByApplication = QFile::exists(temp.filePath(QStringLiteral(".~lock.") + name + u'#')) ||
                                         QFile::exists(temp.filePath(QStringLiteral("~$") + name));
        if (lockedByApplication) continue;
        if (QFile::exists(path) && !QFile::remove(path)) continue;
        return path;
    }
    return temp.filePath(fileName(1));  // writing it will fail and say so
}

}  // namespace

SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener replacement) {
    SpreadsheetOpener previous = std::move(opener());
    opener() = replacement ? std::move(replacement) : SpreadsheetOpener(openWithDesktop);
    return previous;
}

bool exportGridToExcel(QWidget* parent, QTableView* grid, const QString& screenName) {
    if (!grid || !grid->model()) return false;
    if (!Dialogs::ask(parent, askExportText, Icon::Information)) return false;

    QAbstractItemModel* model = grid->model();
    BusyCursor busy;
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());

    const QList<GridColumn> columns = visibleColumns(*grid);
    const QString path = exportPath(screenName);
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
    if (!writer.writeHeader(sheetColumns)) return failed();

    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        cells.reserve(columns.size());
        for (const GridColumn& column : columns)
            cells << model->index(row, column.logicalIndex).data(Qt::DisplayRole).toString();
        if (!writer.writeRow(cells)) {
            busy.lift();
            Dialogs::error(parent, recordErrorText + model->index(row, 0).data(Qt::DisplayRole).toString());
            busy.set();
        }
    }

    if (!writer.close()) return failed();
    busy.lift();
    if (!opener()(path)) {
        Dialogs::error(parent, cannotStartText);
        return false;
    }
    return true;
}

}  // namespace mdr::ui

#pragma once
// Sends the list shown in a grid to a spreadsheet: the visible columns in the order they are
// shown, with their titles and widths, and every row's display text.

#include <QString>

#include <functional>

class QTableView;
class QWidget;

namespace mdr::ui {

// Asks "Excelに出力しますか？"; on Yes writes the grid into "<screenName>.xlsx" in the temporary
// folder and opens it with the desktop's application for it. A record whose cell cannot be
// written is reported with "エラー発生　レコードID " and the text of the model's first column,
// and the rest of that record is skipped. True when the file was written and opened; false on
// No (silently) and when the spreadsheet could not be made or opened ("Excelを起動できません。").
bool exportGridToExcel(QWidget* parent, QTableView* grid, const QString& screenName);

// Opens the written file; true when an application took it. The default hands the file to
// the desktop. Tests put their own in place so nothing is launched. Returns the previous
// opener; an empty function restores the default.
using SpreadsheetOpener = std::function<bool(const QString& filePath)>;
SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener opener);

}  // namespace mdr::ui

#pragma once
// Sends the list shown in a grid to a spreadsheet: the visible columns in the order they are
// shown, with their titles and widths, and every row's display text.

#include <QString>

#include <functional>

class QTableView;
class QWidget;

namespace mdr::ui {

// Asks "Excelに出力しますか？"; on Yes asks where to save (the documents folder and
// "<screenName>_<date>.xlsx" proposed, numbered "(2)"... when that file exists or is open in an
// application), writes the grid there, says where the file went and offers to open it or its
// folder. A record whose cell cannot be written is reported with "エラー発生　レコードID " and
// the text of the model's first column, and the rest of that record is skipped. True when the
// file was written (an application that cannot open it is only a notice); false on No or a
// cancelled save (silently) and when the file could not be written ("Excelを起動できません。"
// and the cause).
bool exportGridToExcel(QWidget* parent, QTableView* grid, const QString& screenName);

// Where to save: gets the proposed path, returns the chosen one (empty: cancelled). The
// default is the desktop's save dialog; tests put their own in place. Returns the previous
// chooser; an empty function restores the default.
using SaveLocationChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
SaveLocationChooser setSaveLocationChooser(SaveLocationChooser chooser);

// Opens the written file (or its folder); true when an application took it. The default hands the file to
// the desktop. Tests put their own in place so nothing is launched. Returns the previous
// opener; an empty function restores the default.
using SpreadsheetOpener = std::function<bool(const QString& filePath)>;
SpreadsheetOpener setSpreadsheetOpener(SpreadsheetOpener opener);

}  // namespace mdr::ui

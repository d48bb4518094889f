#pragma once
// The built-in chart-of-accounts templates and the loading of a template into the selected
// unit's kamoku table.

#include "common/Outcome.h"
#include "store/Database.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mdr {

// Business types of the template choice, indexes 0 to 5.
inline constexpr int kTemplateCount = 6;

// First line of every built-in template text.
inline constexpr char kTemplateHeader[] =
    "\"科目コード\",\"科目名\",\"FlgA\",\"FlgB\",\"FlgC\",\"小科目\",\"補助科目\",\"消費税\"";

// The text of built-in template `index` (0 to 5): kTemplateHeader and one line per kamoku row
// in code order, each line ending in "\n". Empty for any other index.
QString builtInTemplateText(int index);

// "mdrM1.CSV" .. "mdrM6.CSV": the template file that replaces built-in template `index`.
QString templateFileName(int index);

// The template folder "kamokuM/" under the program folder.
QString templateFolder(const QString& programDir);

// The kamoku fields a template line fills, in the order of its values:
// code, 科目名, FlgA, FlgB, FlgC, FlgE, FlgD, FlgF.
const QStringList& templateFields();

// Splits one line of a built-in template into its values. Commas separate values, and so do
// half-width blanks outside double quotes (a run of blanks, with or without one comma in it,
// is one separator). Double quotes group a value and are removed; full-width blanks are part
// of the value. A comma at the end of the line gives a last, empty value.
QStringList splitTemplateLine(const QString& line);

// Loads template `templateIndex` into the kamoku table of `unit`. When the template file
// templateFolder(programDir) + templateFileName(templateIndex) exists, it is loaded with
// loadCsvIntoTable in mode 0 (all rows of kamoku are deleted first); otherwise the rows of the
// built-in text are appended, an empty value storing NULL. Everything runs in one transaction.
//
// Returns the number of rows stored. Throws DbError when the database refuses a statement
// (for example a code already present when a built-in template is appended to a non-empty
// kamoku) or the template file cannot be read; nothing is changed then. Throws
// std::out_of_range for an index outside 0 to 5.
int loadChartTemplate(const Database& unit, const QString& programDir, int templateIndex);

inline constexpr char kChartNotEmpty[] = "勘定科目は登録済みです。ひな型は勘定科目のない会計にだけ読み込めます。";
inline constexpr char kTemplateLoadFailed[] = "勘定科目のひな型を読み込めませんでした。";

// The template choice: loads template `templateIndex` (0 to 5) with loadChartTemplate into the
// unit's kamoku when it has no rows. A chart that already has rows is refused with
// kChartNotEmpty and left alone; a load the database or the file refuses gives
// kTemplateLoadFailed with the reason, and nothing is changed.
Outcome loadTemplateIntoEmptyChart(const Database& unit, const QString& programDir, int templateIndex);

// The text of template file `templateIndex` (templateFileName) in the template folder, read
// from the Japanese code page with its line ends as "\n"; nullopt when the file is missing
// or cannot be read. For viewing only.
std::optional<QString> templateFileText(const QString& programDir, int templateIndex);

}  // namespace mdr

#pragma once
// The journal as a CSV file: export of a range of vouchers and import in three modes.
//
// The file: UTF-8 with a byte-order mark, lines ending in CR LF. Line 1 holds the journal's
// column names in table order, each in double quotes. Every further line is one journal line
// with its values in the same order: numeric columns (integers, flags, amounts) bare, the date,
// the codes and the descriptions in double quotes; a NULL value is nothing (bare) or "" (quoted).
// Amounts are plain numbers without separators, the date is written "yyyy/MM/dd". A comma inside
// a value is written as it is (an import drops it); a double quote inside a value is doubled, so
// the line keeps its shape (an import drops it too).
//
// Reading: UTF-8 or UTF-16 when the file starts with a byte-order mark, otherwise Shift-JIS
// (CP932). Each line is split as splitJournalCsvLine does. The number of values of line 1 is the
// expected count; line 1 is not imported, and a later line with another count is skipped without
// notice. Values go to the journal's columns by position, converted to the column's type; an
// empty value gives NULL, and a value that cannot be converted leaves that column NULL (the line
// is still stored) and is reported once per import. Nothing else is checked: balance, codes,
// dates and tax categories are taken as they are. The whole import is one transaction: when it
// fails, the journal is exactly as it was.

#include "common/Outcome.h"
#include "journal/JournalMaintenance.h"
#include "store/Database.h"

#include <QDate>
#include <QString>

namespace mdr {

// --- the system's texts ---
inline constexpr char kCsvExportDone[] = "ＣＳＶ出力が完了しました。";
inline constexpr char kCsvOverwriteQuestion[] = "同名のファイルがあります。上書をしてもよいですか？";
// The count of all journal lines after an import ("%.d" of the system: the bare number).
inline constexpr char kCsvImportCount[] = " %1 件の仕訳を読込見ました。";
inline constexpr char kCsvConversionContinues[] = "処理は継続しますが、読込ファイルを確認してください。";
inline constexpr char kCsvConversionTitle[] = "情報";
inline constexpr char kCsvDefaultName[] = "Denpyo";
inline constexpr char kCsvExtension[] = "CSV";

// The import modes in the order of the dialog's choice "選　　択".
enum class CsvImportMode {
    AddOnly = 0,       // "新規追加のみ（上書きはされません）": only lines whose (SNo, Sub_No) is new
    AddOverwrite = 1,  // "新規追加および上書き": a line with a known (SNo, Sub_No) overwrites it
    ReplaceAll = 2,    // "読込データですべて置き換える": the file's lines replace the journal
};
inline constexpr const char* kCsvImportModeTexts[] = {"新規追加のみ（上書きはされません）", "新規追加および上書き",
                                                      "読込データですべて置き換える"};

// --- our own texts ---
inline constexpr char kCsvCannotWrite[] = "ファイルに書き込めません。\n%1";
inline constexpr char kCsvCannotRead[] = "ファイルを読めません。\n%1";
inline constexpr char kCsvExportFailed[] = "ＣＳＶ出力ができませんでした。";
inline constexpr char kCsvImportFailed[] = "ＣＳＶ入力ができませんでした。仕訳は元のままです。";
// The kind of error named in the conversion notice, and what could not be converted.
inline constexpr char kCsvConversionError[] = "ConversionError";
inline constexpr char kCsvNotAnInteger[] = "'%1' は整数ではありません（%2 行目 %3）。";
inline constexpr char kCsvNotAnAmount[] = "'%1' は金額ではありません（%2 行目 %3）。";
inline constexpr char kCsvNotANumber[] = "'%1' は数値ではありません（%2 行目 %3）。";
inline constexpr char kCsvNotADate[] = "'%1' は日付ではありません（%2 行目 %3）。";

// The date as the file holds it, and the dates an import accepts (that form, ISO dates, with or
// without leading zeros and a time part); an invalid date when the text is none of them.
QString journalCsvDate(const QDate& date);
QDate parseJournalCsvDate(const QString& text);

// The question to ask before writing over `path`: kCsvOverwriteQuestion when the file exists,
// empty otherwise. Anything but Yes writes nothing.
QString csvOverwriteQuestion(const QString& path);

struct CsvExport {
    Outcome outcome;   // information kCsvExportDone, or the failure
    qint64 lines = 0;  // journal lines written
};
// Writes the journal lines with SNo in the range, ordered by SNo, Sub_No, to `path` (over any
// file there: ask csvOverwriteQuestion first). The file appears whole or not at all. Progress
// counts the lines written.
CsvExport exportJournalCsv(const Database& unit, VoucherRange range, const QString& path,
                           const JournalProgress& progress = {});

struct CsvImport {
    // Information with kCsvImportCount of all journal lines, or the failure.
    Outcome outcome;
    // The one notice about values that could not be converted: the kind of error, a line
    // break, the first such error, a line break and kCsvConversionContinues. Empty when every
    // value converted. Shown (titled kCsvConversionTitle) before the outcome.
    QString conversionNotice;
    qint64 accepted = 0;      // data lines with the expected number of values
    qint64 skipped = 0;       // data lines with another number of values
    qint64 stored = 0;        // lines added, or overwritten with other values
    qint64 journalLines = 0;  // lines in the journal afterwards
};
// Reads the file into the journal in the given mode. Progress counts the file's lines.
CsvImport importJournalCsv(const Database& unit, const QString& path, CsvImportMode mode,
                           const JournalProgress& progress = {});

// The file's text by the rules above (byte-order mark, otherwise CP932).
QString decodeJournalCsvFile(const QByteArray& bytes);

}  // namespace mdr

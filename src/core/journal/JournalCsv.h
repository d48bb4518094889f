#pragma once
// The journal as a CSV file: export of a range of vouchers and import in three modes.
//
// The file: UTF-8 with a byte-order mark, lines ending in CR LF. Line 1 holds the journal's
// column names in table order, each in double quotes. Every further line is one journal line
// with its values in the same order: numeric columns (integers, flags, amounts) bare, the date,
// the codes and the descriptions in double quotes; a NULL value is nothing (bare) or "" (quoted).
// Amounts are plain numbers without separators, the date is written "yyyy/MM/dd". Commas and
// line breaks inside a value are written as they are and a double quote is doubled, so an import
// reads every value back as it was.
//
// Reading: by the one CSV reader (common/CsvReader.h: encodings, line ends, quoted commas and
// line breaks, blank lines). The first record is the header and gives the expected number of
// values. A data line is refused, and named with its line number and reason, when it has
// another number of values, holds a NUL character, has an SNo outside 1..kMaxVoucherNumber or a
// Sub_No outside 1..kVoucherLineCount, or an amount beyond kMaxAmountYen. Values go to the
// journal's columns by position, converted to the column's type; an empty value gives NULL, and
// a value that cannot be converted (a date outside 1900-2199 included) leaves that column NULL
// (the line is still stored) and is reported once per import. Descriptions are cut to their
// width in CP932 bytes. A tax category above kLastTaxCategory is stored as NULL (as opening an
// older unit clears it) and counted in the outcome. Balance, codes and other tax categories are
// taken as they are. The whole
// import is one transaction: when it fails, the journal is exactly as it was. Replacing the
// journal with a file that has no data line is refused.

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

// The highest tax category a journal line keeps: opening a unit from an older release clears
// higher ones, and an import stores them as NULL.
inline constexpr int kLastTaxCategory = 20;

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
// Lines that are not stored, and why.
inline constexpr char kCsvImportTally[] = "%1 件を取り込みました。%2 件は取り込めませんでした。";
inline constexpr char kCsvWrongValueCount[] = "値の数が見出しと違います。";
inline constexpr char kCsvNulCharacter[] = "NUL 文字を含んでいます。";
inline constexpr char kCsvBadVoucherNumber[] = "伝票番号 '%1' は 1 から %2 の範囲にありません。";
inline constexpr char kCsvBadLineNumber[] = "行番号 '%1' は 1 から %2 の範囲にありません。";
inline constexpr char kCsvCategoriesCleared[] = "21 以上の税区分 %1 件を空欄（対象外）にしました。";
inline constexpr char kCsvNoDataLine[] = "ファイルに仕訳の行がありません。仕訳は元のままです。";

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
    // Information with kCsvImportCount of all journal lines, followed by kCsvImportTally and the
    // first refused lines when any line was refused (skipped > 0); or the failure.
    Outcome outcome;
    // The one notice about values that could not be converted: the kind of error, a line
    // break, the first such error, a line break and kCsvConversionContinues. Empty when every
    // value converted. Shown (titled kCsvConversionTitle) before the outcome.
    QString conversionNotice;
    qint64 accepted = 0;           // data lines handed to the journal
    qint64 skipped = 0;            // data lines refused (see refusals)
    QStringList refusals;          // "N 行目: reason" for every refused line, in file order
    qint64 stored = 0;             // lines added, or overwritten with other values
    qint64 journalLines = 0;       // lines in the journal afterwards
    qint64 clearedCategories = 0;  // tax categories above kLastTaxCategory stored as NULL
};
// Reads the file into the journal in the given mode, a part of the file at a time. Progress
// counts the file's bytes.
CsvImport importJournalCsv(const Database& unit, const QString& path, CsvImportMode mode,
                           const JournalProgress& progress = {});

// The file's text by the rules above (byte-order mark, otherwise CP932).
QString decodeJournalCsvFile(const QByteArray& bytes);

// The journal's CSV file exchange on the open unit, for the CSV screen.
class JournalCsvService {
public:
    explicit JournalCsvService(Workspace& workspace);

    // Where the file dialogs start: the unit folder, or the program folder without a unit.
    QString folder() const;
    CsvExport exportCsv(VoucherRange range, const QString& path, const JournalProgress& progress = {});
    CsvImport importCsv(const QString& path, CsvImportMode mode, const JournalProgress& progress = {});

private:
    Workspace& workspace_;
};

}  // namespace mdr

#pragma once
// "データ変換": loads a unit folder of the previous release (one table file per table) into the
// selected unit's database. The folder is copied into the program's "temp" folder and read
// there; each table file goes into the unit's table of the same name, column by column in
// order, replacing that table's rows in a transaction of its own, so a table whose load fails
// keeps its old rows. Every table that failed or was passed over is listed with its reason.

#include "common/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace mdr {

class Workspace;

inline constexpr char kConversionChooseFolder[] = "ミドリ４のデータフォルダ(例 2025)を指定してください。";
inline constexpr char kConversionWrongFolder[] = "データフォルダの指定が間違っています。";
inline constexpr char kConversionDone[] = "データ変換が終わりました。";
inline constexpr char kConversionSomeFailed[] = "データ変換が終わりましたが、変換できなかったテーブルがあります。";
inline constexpr char kConversionNoUnit[] = "変換先の会計が選ばれていません。";
inline constexpr char kConversionCopyFailed[] = "データフォルダを作業用のフォルダにコピーできませんでした。";

struct ConvertedTable {
    enum class Status { Converted, Skipped, Failed };

    QString file;  // the table file's name, e.g. "kamoku.dat"
    Status status = Status::Converted;
    int rows = 0;    // rows loaded
    QString reason;  // why the table was skipped or failed

    // One line for a list: the file with its row count, or with what happened to it.
    QString line() const;
};

struct ConversionResult {
    Outcome outcome;
    QVector<ConvertedTable> tables;
    bool anyFailed() const;
};

class PreviousReleaseConversion {
public:
    explicit PreviousReleaseConversion(Workspace& workspace);

    // Converts the folder into the selected unit. found, when given, receives the names of the
    // table files found, in the order they are loaded, before loading starts.
    ConversionResult run(const QString& sourceFolder,
                         const std::function<void(const QStringList& files)>& found = {}) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

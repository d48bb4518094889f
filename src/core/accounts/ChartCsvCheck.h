#pragma once
// The check of an account editor CSV file before it replaces the chart: every flag must be a
// value the account editor accepts (parseFlag: a whole number within the field's limits).

#include <QString>
#include <QStringList>

namespace mdr {

inline constexpr char kChartCsvNoData[] = "ファイルに勘定科目の行がありません。";
// Asked before a checked file replaces the chart, by the editor and the command line alike.
inline constexpr char kChartCsvReplaceQuestion[] = "勘定科目をファイルの内容ですべて置き換えます。";
// The count after a replacement that left lines out: %1 lines stored, %2 lines not stored.
inline constexpr char kChartCsvTally[] = "%1 件を取り込みました。%2 件は取り込めませんでした。";

// "N 行目: reason" for every line the editor would not accept, in file order; empty when
// every line is fine. A file that cannot be read or holds no data line gives one entry saying so.
QStringList checkChartCsv(const QString& file);

}  // namespace mdr

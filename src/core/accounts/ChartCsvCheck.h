#pragma once
// The check of an account editor CSV file before it replaces the chart: every flag must be a
// value the account editor accepts (parseFlag: a whole number within the field's limits).

#include <QString>
#include <QStringList>

namespace mdr {

inline constexpr char kChartCsvNoData[] = "ファイルに勘定科目の行がありません。";

// "N 行目: reason" for every line the editor would not accept, in file order; empty when
// every line is fine. A file that cannot be read or holds no data line gives one entry saying so.
QStringList checkChartCsv(const QString& file);

}  // namespace mdr

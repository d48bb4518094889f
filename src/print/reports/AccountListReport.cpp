#include "AccountListReport.h"

#include "reports/ChartLists.h"

namespace mdr::print {

namespace {
const char kTitle[] = "勘定科目一覧表";
}  // namespace

ReportDefinition accountListReport(const ReportHeading& heading) {
    return columnList(QString::fromUtf8(kTitle),
                      {
                          {"科目コード", "code", 22, Qt::AlignHCenter},
                          {"科　目　名", "科目名", 72, Qt::AlignLeft},
                          {"flgA", "FlgA", 14, Qt::AlignHCenter},
                          {"消費税", "FlgF", 16, Qt::AlignHCenter},
                          {"flgB", "FlgB", 14, Qt::AlignHCenter},
                          {"flgC", "FlgC", 14, Qt::AlignHCenter},
                          {"小科目", "FlgE", 18, Qt::AlignHCenter},
                          {"補助科目", "FlgD", 20, Qt::AlignHCenter},
                      },
                      heading);
}

PrintResult runAccountListPrint(const Database& unit) {
    return laidOutOrNothing(accountListReport(readReportHeading(unit)), accountListRows(unit));
}

}  // namespace mdr::print

/*
 * Lays out the sub-account list as a four-column columnList under the unit's report heading and
 * prints it with the sub-account rows read from the same unit. The column widths 24+70+30+66 add
 * up to 190 mm.
 */
#include "SubAccountListReport.h"

#include "reports/ChartLists.h"

namespace mdr::print {

namespace {
const char kTitle[] = "補助科目一覧表";
}  // namespace

ReportDefinition subAccountListReport(const ReportHeading& heading) {
    return columnList(QString::fromUtf8(kTitle),
                      {
                          {"科目コード", "code", 24, Qt::AlignHCenter},
                          {"科　目　名", "科目名", 70, Qt::AlignLeft},
                          {"補助科目コード", "hojo_CD", 30, Qt::AlignHCenter},
                          {"補助科目名", "補助科目名", 66, Qt::AlignLeft},
                      },
                      heading);
}

PrintResult runSubAccountListPrint(const Database& unit) {
    return laidOutOrNothing(subAccountListReport(readReportHeading(unit)), subAccountListRows(unit));
}

}  // namespace mdr::print

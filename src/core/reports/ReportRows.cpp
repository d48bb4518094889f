/*
 * Reads the unit's Head row into the heading that the journal's reports print; without a Head row
 * every field stays empty.
 */
#include "reports/ReportRows.h"

namespace mdr {

ReportHeading readReportHeading(const Database& unit) {
    ReportHeading heading;
    Statement head = unit.prepare(QStringLiteral(
        "SELECT \"法人名\", \"施設名\", \"職印１\", \"職印２\", \"職印３\", \"職印４\", \"職印５\" FROM Head LIMIT 1"));
    if (head.step()) {
        heading.companyName = head.text(0);
        heading.facilityName = head.text(1);
        for (int i = 0; i < 5; ++i) heading.seals[i] = head.text(2 + i);
    }
    return heading;
}

}  // namespace mdr

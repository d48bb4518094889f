/*
 * Runs one of two prepared journal statements, for every line or only for a date period, and turns
 * each result row into a JournalLine that is passed to the visitor before the next row is read.
 */
#include "journal/JournalLines.h"

#include "common/TextRoutines.h"
#include "journal/JournalStatements.h"

namespace mdr {

void forEachJournalLine(const Database& unit, std::optional<std::pair<QDate, QDate>> period,
                        const std::function<void(const JournalLine&)>& visit) {
    Statement rows =
        unit.prepare(QString::fromUtf8(period ? journal_sql::kJournalLinesPeriod : journal_sql::kJournalLinesAll));
    // The period's first and last days fill :PM1 and :PM2; without a period nothing is bound.
    if (period) rows.bind(":PM1", period->first).bind(":PM2", period->second);
    while (rows.step()) {
        JournalLine line;
        line.SNo = rows.integer(0);
        line.Sub_No = rows.integer(1);
        line.hizuke = rows.date(2);
        line.Lcode = rows.text(3);
        line.Lkamoku = removeSpaces(rows.text(4));
        line.Lkingaku = Money::fromVariant(rows.value(5));
        line.Rcode = rows.text(6);
        line.Rkamoku = removeSpaces(rows.text(7));
        line.Rkingaku = Money::fromVariant(rows.value(8));
        line.tekiyou1 = rows.text(9);
        line.tekiyou2 = rows.text(10);
        // A NULL cnect leaves the optional empty.
        if (!rows.isNull(11)) line.cnect = rows.integer(11);
        line.LHcode = rows.text(12);
        line.LHkamoku = rows.text(13);
        line.RHcode = rows.text(14);
        line.RHkamoku = rows.text(15);
        visit(line);
    }
}

}  // namespace mdr

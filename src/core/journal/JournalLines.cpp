#include "journal/JournalLines.h"

#include "common/TextRoutines.h"

namespace mdr {

namespace {
constexpr char kSelect[] =
    "SELECT d.SNo, d.Sub_No, d.hizuke, d.Lcode, k1.\"科目名\", d.Lkingaku, d.Rcode, k2.\"科目名\", d.Rkingaku, "
    "d.tekiyou1, d.tekiyou2, d.cnect, d.LHcode, h1.\"補助科目名\", d.RHcode, h2.\"補助科目名\" "
    "FROM denpyou1 d "
    "LEFT JOIN kamoku k1 ON k1.code = d.Lcode "
    "LEFT JOIN kamoku k2 ON k2.code = d.Rcode "
    "LEFT JOIN hojokamoku h1 ON h1.kamoku_CD = d.Lcode AND h1.hojo_CD = d.LHcode "
    "LEFT JOIN hojokamoku h2 ON h2.kamoku_CD = d.Rcode AND h2.hojo_CD = d.RHcode ";
constexpr char kAll[] = "ORDER BY d.SNo, d.Sub_No";
constexpr char kPeriod[] = "WHERE d.hizuke >= :PM1 AND d.hizuke <= :PM2 ORDER BY d.hizuke, d.SNo, d.Sub_No";
} // namespace

void forEachJournalLine(const Database& unit, std::optional<std::pair<QDate, QDate>> period,
                        const std::function<void(const JournalLine&)>& visit) {
    Statement rows = unit.prepare(QString::fromUtf8(kSelect) + QString::fromLatin1(period ? kPeriod : kAll));
    if (period) rows.bind(":PM1", period->first).bind(":PM2", period->second);
    while (rows.step()) {
        JournalLine line;
        line.SNo = rows.integer(0);
        line.Sub_No = rows.integer(1);
        line.hizuke = rows.date(2);
        line.Lcode = rows.text(3);
        line.Lkamoku = RemoveSpaces(rows.text(4));
        line.Lkingaku = Money::fromVariant(rows.value(5));
        line.Rcode = rows.text(6);
        line.Rkamoku = RemoveSpaces(rows.text(7));
        line.Rkingaku = Money::fromVariant(rows.value(8));
        line.tekiyou1 = rows.text(9);
        line.tekiyou2 = rows.text(10);
        if (!rows.isNull(11)) line.cnect = rows.integer(11);
        line.LHcode = rows.text(12);
        line.LHkamoku = rows.text(13);
        line.RHcode = rows.text(14);
        line.RHkamoku = rows.text(15);
        visit(line);
    }
}

} // namespace mdr

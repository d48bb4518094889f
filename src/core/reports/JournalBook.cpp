#include "reports/JournalBook.h"

#include "common/Money.h"
#include "common/TextRoutines.h"
#include "reports/JournalPrintChoices.h"
#include "tax/SpecialNotationStore.h"
#include "tax/TaxCategories.h"

#include <QHash>

namespace mdr {

namespace {

const char kBookLines[] =
    "SELECT d.hizuke, d.SNo, d.Sub_No, d.Lcode, k1.\"科目名\", d.LHcode, h1.\"補助科目名\", d.Lkingaku, d.LflgS, "
    "d.Rcode, k2.\"科目名\", d.RHcode, h2.\"補助科目名\", d.Rkingaku, d.RflgS, d.tekiyou1, d.tekiyou2, d.FlgX, "
    "d.cnect "
    "FROM denpyou1 d "
    "LEFT JOIN kamoku k1 ON k1.code = d.Lcode "
    "LEFT JOIN kamoku k2 ON k2.code = d.Rcode "
    "LEFT JOIN hojokamoku h1 ON h1.kamoku_CD = d.Lcode AND h1.hojo_CD = d.LHcode "
    "LEFT JOIN hojokamoku h2 ON h2.kamoku_CD = d.Rcode AND h2.hojo_CD = d.RHcode "
    "WHERE d.hizuke >= :PM1 AND d.hizuke <= :PM2 ORDER BY d.hizuke, d.SNo, d.Sub_No";

QVariant moneyOf(const QVariant& stored) {
    const std::optional<Money> amount = Money::fromVariant(stored);
    return amount ? QVariant::fromValue(*amount) : QVariant();
}

}  // namespace

void prepareJournalBook(const Database& unit, QDate from, QDate to) {
    Transaction transaction(unit);
    storePrintPeriod(unit, from, to);
    Statement head = unit.prepare(QStringLiteral("SELECT \"施設名\" FROM Head LIMIT 1"));
    const bool found = head.step();
    const QVariant facility = found ? head.value(0) : QVariant();
    head.reset();
    if (found && !facility.isNull()) {
        Statement store = unit.prepare(QStringLiteral("UPDATE Head SET \"施設名\" = :name"));
        store.bind(":name", removeSpaces(facility.toString())).run();
    }
    transaction.commit();
}

ReportRows journalBookRows(const Database& unit, const AppState& state, QDate from, QDate to) {
    QHash<int, QString> notationNames;
    for (const SpecialNotationItem& item : SpecialNotationStore(unit).list()) notationNames.insert(item.id, item.name);

    ReportRows rows;
    Statement lines = unit.prepare(QString::fromUtf8(kBookLines));
    lines.bind(":PM1", from).bind(":PM2", to);
    while (lines.step()) {
        QVariantMap row;
        row.insert(QStringLiteral("hizuke"), lines.date(0));
        row.insert(QStringLiteral("SNo"), lines.value(1));
        row.insert(QStringLiteral("Sub_No"), lines.value(2));
        row.insert(QStringLiteral("伝票番号"), QStringLiteral("%1 - %2").arg(lines.text(1), lines.text(2)));
        const QString sides[] = {QStringLiteral("L"), QStringLiteral("R")};
        for (int side = 0; side < 2; ++side) {
            const int at = 3 + side * 6;
            const QString& prefix = sides[side];
            row.insert(prefix + QStringLiteral("code"), lines.value(at));
            row.insert(prefix + QStringLiteral("科目名"), removeSpaces(lines.text(at + 1)));
            row.insert(prefix + QStringLiteral("Hcode"), lines.value(at + 2));
            row.insert(prefix + QStringLiteral("Hkamoku"), lines.value(at + 3));
            row.insert(prefix + QStringLiteral("kingaku"), moneyOf(lines.value(at + 4)));
            row.insert(prefix + QStringLiteral("flgS"), lines.value(at + 5));
            row.insert(prefix + QStringLiteral("kubunS"), taxLabel(state, lines.value(at + 5)));
        }
        row.insert(QStringLiteral("tekiyou1"), lines.value(15));
        row.insert(QStringLiteral("tekiyou2"), lines.value(16));
        row.insert(QStringLiteral("FlgX"), lines.value(17));
        row.insert(QStringLiteral("FlgXmei"), lines.isNull(17) ? QString() : notationNames.value(lines.integer(17)));
        row.insert(QStringLiteral("cnect"), lines.value(18));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace mdr

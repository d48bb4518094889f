/*
 * Manages the rows of the open unit's syohizeiset table, which pair an id with a name, through the
 * workspace's unit connection held by reference. seedIfEmpty gives a blank table nine default
 * names with ids 1..9. append adds a row with the next id and an empty name, which rename then
 * fills. inUse reports whether any denpyou1 row still refers to an id through FlgX. name returns
 * the stored text for one id.
 */
#include "tax/SpecialNotationStore.h"

#include "store/Workspace.h"

#include "common/TextRoutines.h"

namespace mdr {

SpecialNotationStore::SpecialNotationStore(Workspace& workspace) : unit_(workspace.unit) {}

namespace {
const char* const kDefaultNames[] = {"３万円未満の公共交通", "入場券等",           "古物の購入",
                                     "質物の取得",           "建物の購入",         "再生資源,部品の購入",
                                     "自販機等からの購入",   "郵便・貨物サービス", "従業員等の出張旅費等"};
}  // namespace

QStringList SpecialNotationStore::defaultNames() {
    QStringList names;
    for (const char* name : kDefaultNames) names << QString::fromUtf8(name);
    return names;
}

bool SpecialNotationStore::seedIfEmpty() const {
    Transaction transaction(unit_);
    // The count runs inside the transaction, so the check and the seeding go together; any
    // existing row returns false with nothing written.
    if (unit_.scalar(QStringLiteral("SELECT COUNT(*) FROM syohizeiset")).toLongLong() > 0) return false;
    Statement insert =
        unit_.prepare(QStringLiteral("INSERT INTO syohizeiset (SkisaiID, Skisaimei) VALUES (:id, :name)"));
    const QStringList names = defaultNames();
    for (int i = 0; i < names.size(); ++i) {
        // The same statement is rebound for each name, giving ids 1..9 in the order of
        // kDefaultNames.
        insert.bind(":id", i + 1).bind(":name", names[i]);
        insert.run();
    }
    transaction.commit();
    return true;
}

QVector<SpecialNotationItem> SpecialNotationStore::list() const {
    QVector<SpecialNotationItem> items;
    Statement rows = unit_.prepare(QStringLiteral("SELECT SkisaiID, Skisaimei FROM syohizeiset ORDER BY SkisaiID"));
    while (rows.step()) items.push_back({rows.integer(0), rows.text(1)});
    return items;
}

SpecialNotationItem SpecialNotationStore::append() const {
    Transaction transaction(unit_);
    // The new id is one above the largest: an empty table gives 1, and ids 1..10 with 10 removed
    // give 10 again.
    int id = unit_.scalar(QStringLiteral("SELECT COALESCE(MAX(SkisaiID), 0) + 1 FROM syohizeiset")).toInt();
    Statement insert = unit_.prepare(QStringLiteral("INSERT INTO syohizeiset (SkisaiID, Skisaimei) VALUES (:id, '')"));
    insert.bind(":id", id);
    insert.run();
    transaction.commit();
    return {id, QString()};
}

bool SpecialNotationStore::rename(int id, const QString& name) const {
    Statement update = unit_.prepare(QStringLiteral("UPDATE syohizeiset SET Skisaimei = :name WHERE SkisaiID = :id"));
    // The name is cut to kSpecialNotationNameWidth before storing.
    update.bind(":name", truncateUtf16(name, kSpecialNotationNameWidth)).bind(":id", id);
    update.run();
    // False when no row has that id.
    return unit_.changes() > 0;
}

void SpecialNotationStore::remove(int id) const {
    Statement del = unit_.prepare(QStringLiteral("DELETE FROM syohizeiset WHERE SkisaiID = :id"));
    del.bind(":id", id);
    del.run();
}

bool SpecialNotationStore::inUse(int id) const {
    Statement used = unit_.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM denpyou1 WHERE FlgX = :id)"));
    used.bind(":id", id);
    // EXISTS always yields one row holding 0 or 1.
    return used.step() && used.integer(0) != 0;
}

QString SpecialNotationStore::name(int id) const {
    Statement row = unit_.prepare(QStringLiteral("SELECT Skisaimei FROM syohizeiset WHERE SkisaiID = :id"));
    row.bind(":id", id);
    // An unknown id gives an empty string.
    return row.step() ? row.text(0) : QString();
}

}  // namespace mdr

// The special-notation items of a unit: seeded once and only into an empty table, names kept
// within the column's width, items added and removed by SkisaiID.

#include "support/TempProgramDir.h"
#include "tax/SpecialNotationStore.h"

#include <gtest/gtest.h>

using namespace mdr;

namespace {
QStringList namesOf(const QVector<SpecialNotationItem>& items) {
    QStringList names;
    for (const SpecialNotationItem& item : items) names << item.name;
    return names;
}
}  // namespace

TEST(SpecialNotationStore, SeedsTheNineItemsOnlyIntoAnEmptyTable) {
    test::TempProgramDir dir;
    Database unit;
    dir.makeUnit(QStringLiteral("u"), unit);
    SpecialNotationStore store(unit);

    EXPECT_TRUE(store.seedIfEmpty());
    QVector<SpecialNotationItem> items = store.list();
    ASSERT_EQ(items.size(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(items[i].id, i + 1);
    EXPECT_EQ(namesOf(items),
              (QStringList{QStringLiteral("３万円未満の公共交通"), QStringLiteral("入場券等"),
                           QStringLiteral("古物の購入"), QStringLiteral("質物の取得"), QStringLiteral("建物の購入"),
                           QStringLiteral("再生資源,部品の購入"), QStringLiteral("自販機等からの購入"),
                           QStringLiteral("郵便・貨物サービス"), QStringLiteral("従業員等の出張旅費等")}));

    // A second opening adds nothing.
    EXPECT_FALSE(store.seedIfEmpty());
    EXPECT_EQ(store.list().size(), 9);

    // A table with any row is left alone, even without the defaults.
    for (int id = 1; id <= 9; ++id)
        if (id != 4) store.remove(id);
    EXPECT_FALSE(store.seedIfEmpty());
    ASSERT_EQ(store.list().size(), 1);
    EXPECT_EQ(store.list()[0].id, 4);

    // Emptied completely, it is seeded again.
    store.remove(4);
    EXPECT_TRUE(store.seedIfEmpty());
    EXPECT_EQ(store.list().size(), 9);
}

TEST(SpecialNotationStore, EditsNamesWithinTheirWidthAndAppendsAfterTheHighestId) {
    test::TempProgramDir dir;
    Database unit;
    dir.makeUnit(QStringLiteral("u"), unit);
    SpecialNotationStore store(unit);
    store.seedIfEmpty();

    EXPECT_TRUE(store.rename(2, QStringLiteral("美術館の入場券")));
    EXPECT_EQ(store.name(2), QStringLiteral("美術館の入場券"));
    // Twenty characters are kept, whatever their width in bytes.
    EXPECT_TRUE(store.rename(3, QStringLiteral("一二三四五六七八九十一二三四五六七八九十超過分")));
    EXPECT_EQ(store.name(3), QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_FALSE(store.rename(42, QStringLiteral("none")));
    EXPECT_EQ(store.name(0), QString());
    EXPECT_EQ(store.name(42), QString());

    store.remove(5);
    SpecialNotationItem added = store.append();
    EXPECT_EQ(added.id, 10);
    EXPECT_EQ(store.name(10), QString());
    store.remove(10);
    store.remove(9);
    EXPECT_EQ(store.append().id, 9);
    EXPECT_EQ(store.list().size(), 8);

    // An emptied table starts again at 1.
    for (const SpecialNotationItem& item : store.list()) store.remove(item.id);
    EXPECT_EQ(store.append().id, 1);
}

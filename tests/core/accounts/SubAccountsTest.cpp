/*
 * Tests the sub-account code rule and the hojokamoku store. checkedSubAccountCode returns the
 * typed code when it is kept and an empty string when it is refused. The fixture gives each test a
 * fresh unit database. The fixture test saves rows, checks refusals, loads one account's rows and
 * then edits and deletes. It ends by comparing the whole table through stored().
 */
#include "accounts/SubAccounts.h"

#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

// An empty expected value means the code is refused. The kept range is compared as text, not as
// numbers. For example, "00A" passes because it sorts between "001" and "999". "99A" sorts after
// "999", and " 01" and "-01" sort before "001", so those three are refused.
TEST(SubAccountCode, ThreeCharactersFrom001To999ComparedAsText) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"005", "005"},     {"001", "001"}, {"999", "999"}, {"00A", "00A"},  // text order and length only
        {"0１２", "0１２"},                                                  // full-width digits sort after "0"
        {"1", ""},          {"01", ""},     {"000", ""},    {"1000", ""},   {"", ""},
        {"99A", ""},        {"A01", ""},    {" 01", ""},    {"-01", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkedSubAccountCode(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
}

class SubAccountsTest : public ::testing::Test {
protected:
    // Before each test, a unit named "unit" is made in the temporary program folder and db_ is
    // passed to it. The tests then work on that unit's database.
    void SetUp() override { program_.makeUnit(QStringLiteral("unit"), db_); }
    // Renders every row as "account/code/name", with '-' for NULL, ordered by account and then
    // code. A test can then check the whole table in one comparison.
    QStringList stored() {
        Statement rows = db_.prepare(QStringLiteral(
            "SELECT kamoku_CD || '/' || ifnull(hojo_CD, '-') || '/' || ifnull(\"補助科目名\", '-') FROM hojokamoku "
            "ORDER BY kamoku_CD, hojo_CD"));
        QStringList lines;
        while (rows.step()) lines << rows.text(0);
        return lines;
    }
    // program_ is declared before db_, so it is constructed first and destroyed after the
    // database.
    test::TempProgramDir program_;
    Database db_;
};

TEST_F(SubAccountsTest, RowsBelongToTheirAccountAndNeedAValidCode) {
    SubAccountRow bankB{0, QStringLiteral("1120"), QStringLiteral("002"), QStringLiteral("みどり銀行")};
    SubAccountRow bankA{0, QStringLiteral("1120"), QStringLiteral("001"), QStringLiteral("あおば銀行")};
    SubAccountRow customer{0, QStringLiteral("1210"), QStringLiteral("001"), QStringLiteral("山田商店")};
    // bankB is saved before bankA so that the later load shows its rows sorted by code and not by
    // insertion.
    for (SubAccountRow* row : {&bankB, &bankA, &customer}) ASSERT_TRUE(saveSubAccount(db_, *row).ok());

    // No code (or one the rule empties): not written, and nothing is said.
    SubAccountRow noCode{0, QStringLiteral("1120"), QString(), QStringLiteral("名前だけ")};
    // A missing code is refused with an empty message, so the caller has nothing to show.
    Outcome refused = saveSubAccount(db_, noCode);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message.isEmpty());
    noCode.code = QStringLiteral("01");
    EXPECT_FALSE(saveSubAccount(db_, noCode).ok());
    // A refused save leaves rowId at 0.
    EXPECT_EQ(noCode.rowId, 0);

    // A code is unique within its account only.
    SubAccountRow twin{0, QStringLiteral("1120"), QStringLiteral("001"), QStringLiteral("重複")};
    // "001" was already accepted under account 1210. It is refused here only because 1120 already
    // holds it.
    EXPECT_EQ(saveSubAccount(db_, twin).message, QString::fromUtf8(kSubAccountCodeTaken));

    // The rows compare equal to bankA and bankB, and deleteSubAccount later uses bankA.rowId. Both
    // rely on the earlier saves having filled in the row ids.
    QList<SubAccountRow> banks = loadSubAccounts(db_, QStringLiteral("1120"));
    ASSERT_EQ(banks.size(), 2);
    EXPECT_EQ(banks[0], bankA);
    EXPECT_EQ(banks[1], bankB);

    // Saving with bankB's existing rowId changes that row in place. Afterwards 1120 holds only
    // "010" and no extra row.
    bankB.code = QStringLiteral("010");
    bankB.name = QStringLiteral("みどり銀行　本店営業部　普通預金口座番号１");  // 21 characters
    ASSERT_TRUE(saveSubAccount(db_, bankB).ok());
    deleteSubAccount(db_, bankA.rowId);
    // The 21-character name comes back as its first 20 characters, with the final "１" dropped.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1120/010/みどり銀行　本店営業部　普通預金口座番号"),
                                     QStringLiteral("1210/001/山田商店")}));
}

}  // namespace
}  // namespace mdr

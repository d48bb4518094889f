// The search of the entry screen: how typed criteria combine, and that typed text reaches the
// statement as a value only. The line insert and delete of the entry grid's scratch table.

#include "core/journal/JournalFixture.h"
#include "journal/EntryLines.h"
#include "journal/JournalSearch.h"

#include <gtest/gtest.h>

namespace mdr::test {
namespace {

class JournalSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.store(1, 1, QStringLiteral("2025-02-01"), QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
        f.store(2, 1, QStringLiteral("2025-03-01"), QStringLiteral("1110"), 250, QStringLiteral("5020"), 250);
        f.store(3, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 900, QStringLiteral("1120"), 900);
        f.store(3, 2, QStringLiteral("2025-04-01"), QStringLiteral("6100"), -50, QString(), QVariant());
        f.store(4, 1, QStringLiteral("2025-12-31"), QStringLiteral("5020"), 70, QStringLiteral("1110"), 70);
        describe(1, QStringLiteral("水道代\"A\""), QString());
        describe(2, QStringLiteral("x' OR 1=1 --"), QString());
        describe(3, QString(), QStringLiteral("100%_充電"));
    }
    void describe(int sno, const QString& first, const QString& second) {
        f.unit.prepare(QStringLiteral("UPDATE denpyou1 SET tekiyou1 = :a, tekiyou2 = :b WHERE SNo = :s AND Sub_No = 1"))
            .bind(":a", first)
            .bind(":b", second)
            .bind(":s", sno)
            .run();
    }
    QStringList found(JournalSearchCriteria criteria) {
        if (!criteria.from.isValid()) criteria.from = QDate(2025, 1, 1);
        if (!criteria.to.isValid()) criteria.to = QDate(2025, 6, 30);
        QStringList lines;
        for (const JournalLine& line : searchJournal(f.unit, criteria))
            lines << QStringLiteral("%1/%2").arg(line.SNo).arg(line.Sub_No);
        return lines;
    }

    JournalFixture f;
};

TEST_F(JournalSearchTest, CriteriaCombine) {
    auto money = [](int yen) { return std::optional<Money>(Money::fromYen(yen)); };
    const struct {
        const char* name;
        JournalSearchCriteria criteria;
        QStringList lines;
    } cases[] = {
        {"nothing but the period", {}, {"1/1", "2/1", "3/1", "3/2"}},
        {"equal codes: either side", {.debitCode = "5020", .creditCode = "5020"}, {"1/1", "2/1"}},
        {"two codes: that pair", {.debitCode = "5020", .creditCode = "1110"}, {"1/1"}},
        {"debit code only", {.debitCode = "1110"}, {"2/1"}},
        {"credit code only", {.creditCode = "1120"}, {"3/1"}},
        {"description in the second line", {.description = "充電"}, {"3/1"}},
        {"code and description", {.debitCode = "5020", .creditCode = "5020", .description = "水道"}, {"1/1"}},
        {"amount range, both ends", {.amountFrom = money(100), .amountTo = money(250)}, {"1/1", "2/1"}},
        {"amount range without its upper bound", {.amountFrom = money(251)}, {"3/1"}},
        {"a negative amount", {.amountFrom = money(-100), .amountTo = money(0)}, {"3/2"}},
        {"an upper bound alone is no criterion", {.amountTo = money(100)}, {"1/1", "2/1", "3/1", "3/2"}},
        {"codes and amounts", {.debitCode = "6100", .amountFrom = money(900), .amountTo = money(900)}, {"3/1"}},
        {"the period, both ends", {.from = QDate(2025, 3, 1), .to = QDate(2025, 12, 31)}, {"2/1", "3/1", "3/2", "4/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.criteria), c.lines);
    }
}

TEST_F(JournalSearchTest, TypedTextIsMatchedAsText) {
    const struct {
        const char* typed;
        QStringList lines;
    } cases[] = {
        {"\"A\"", {"1/1"}},                         // double quotes
        {"x' OR 1=1 --", {"2/1"}},                  // a single quote and SQL
        {"' OR '1'='1", {}},       {"%", {"3/1"}},  // LIKE wildcards stand for themselves
        {"0%_", {"3/1"}},          {"_", {"3/1"}}, {"水道代\"", {"1/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(found({.description = QString::fromUtf8(c.typed)}), c.lines);
        EXPECT_EQ(found({.debitCode = QString::fromUtf8(c.typed)}), QStringList{});
    }
    // The condition holds no typed text, only parameters.
    SearchCondition condition = buildSearchCondition({.debitCode = "x'",
                                                      .creditCode = "\"y",
                                                      .description = "z'\"",
                                                      .from = QDate(2025, 1, 1),
                                                      .to = QDate(2025, 2, 1)});
    for (const char* typed : {"x'", "\"y", "z'"}) EXPECT_FALSE(condition.sql.contains(QString::fromLatin1(typed)));
    EXPECT_EQ(condition.parameters.size(), 5u);
}

TEST_F(JournalSearchTest, ACounterpartyIsFoundWhateverItsWidthAndKana) {
    f.store(5, 1, QStringLiteral("2025-05-10"), QStringLiteral("5020"), 3000, QStringLiteral("1110"), 3000);
    f.store(6, 1, QStringLiteral("2025-05-20"), QStringLiteral("5020"), 8000, QStringLiteral("1110"), 8000);
    f.store(7, 1, QStringLiteral("2025-06-10"), QStringLiteral("5020"), 3000, QStringLiteral("1110"), 3000);
    f.store(8, 1, QStringLiteral("2025-05-15"), QStringLiteral("5020"), 2500, QStringLiteral("1110"), 2500);
    describe(5, QStringLiteral("仕入 カ）ミドリ"), QString());
    describe(6, QStringLiteral("カ）ミドリ 5月分"), QString());
    describe(7, QString(), QStringLiteral("ｶ)ﾐﾄﾞﾘ"));
    describe(8, QStringLiteral("か）みどり　ＡＢＣ"), QString());
    auto money = [](int yen) { return std::optional<Money>(Money::fromYen(yen)); };
    const struct {
        const char* text;
        JournalSearchCriteria criteria;
        QStringList lines;
    } cases[] = {
        {"half-width, alone", {.counterparty = "ｶ)ﾐﾄﾞﾘ"}, {"5/1", "8/1", "6/1", "7/1"}},
        {"date, amount and half-width text",
         {.amountFrom = money(2000),
          .amountTo = money(5000),
          .from = QDate(2025, 5, 1),
          .to = QDate(2025, 5, 31),
          .counterparty = "ｶ)ﾐﾄﾞﾘ"},
         {"5/1", "8/1"}},
        {"hiragana finds katakana, blanks ignored", {.counterparty = "か） みどり"}, {"5/1", "8/1", "6/1", "7/1"}},
        {"full-width letters fold", {.counterparty = "abc"}, {"8/1"}},
        {"another name finds nothing", {.counterparty = "ｶ)ｱｵｲ"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(found(c.criteria), c.lines);
    }
}

TEST(EntryLines, InsertAndDeleteRenumberTheTwentyLines) {
    JournalFixture f;
    f.open();
    std::vector<EntryRow> rows = readEntryRows(f.master);
    for (int i = 0; i < 5; ++i) rows[i].debit.code = QStringLiteral("L%1").arg(i + 1);
    fillEntryRows(f.master, rows);
    auto codes = [&] {
        QStringList list;
        for (const EntryRow& row : readEntryRows(f.master))
            list << QStringLiteral("%1:%2:%3").arg(row.SNo).arg(row.Sub_No).arg(row.debit.code);
        return list.mid(0, 7) << QString::number(readEntryRows(f.master).size());
    };
    insertEntryLine(f.master, 9, 3);
    EXPECT_EQ(codes(), (QStringList{"9:1:L1", "9:2:L2", "9:3:", "9:4:L3", "9:5:L4", "9:6:L5", "9:7:", "20"}));
    deleteEntryLine(f.master, 9, 1);
    EXPECT_EQ(codes(), (QStringList{"9:1:L2", "9:2:", "9:3:L3", "9:4:L4", "9:5:L5", "9:6:", "9:7:", "20"}));
    EXPECT_EQ(readEntryRows(f.master).back().Sub_No, 20);

    EXPECT_FALSE(entryLineHasContent(f.master, 20));
    EXPECT_TRUE(entryLineHasContent(f.master, 1));
    rows = readEntryRows(f.master);
    rows[19].tekiyou2 = QStringLiteral("note");
    fillEntryRows(f.master, rows);
    EXPECT_TRUE(entryLineHasContent(f.master, 20));
}

TEST(EntryLines, LookUps) {
    JournalFixture f;
    f.unit.exec(QStringLiteral("UPDATE kamoku SET FlgD = 1, FlgF = 2 WHERE code = '1120'"));
    f.unit.exec(QStringLiteral(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '001', '北 銀行')"));
    std::optional<EntryAccount> bank = lookupEntryAccount(f.unit, QStringLiteral("1120"));
    ASSERT_TRUE(bank);
    EXPECT_TRUE(bank->isPosting());
    EXPECT_EQ(bank->FlgD, 1);
    EXPECT_EQ(bank->FlgF, QStringLiteral("2"));
    EXPECT_FALSE(lookupEntryAccount(f.unit, QStringLiteral("1000"))->isPosting());  // a heading
    EXPECT_FALSE(lookupEntryAccount(f.unit, QStringLiteral("112")));
    EXPECT_FALSE(lookupEntryAccount(f.unit, QString()));
    EXPECT_EQ(lookupSubAccountName(f.unit, QStringLiteral("1120"), QStringLiteral("001")), QStringLiteral("北 銀行"));
    EXPECT_FALSE(lookupSubAccountName(f.unit, QStringLiteral("1110"), QStringLiteral("001")));
}

}  // namespace
}  // namespace mdr::test

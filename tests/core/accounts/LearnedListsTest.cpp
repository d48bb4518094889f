// The learned debit and credit accounts and the learned descriptions: move to front, the
// 21-row limit, renumbering after deletion, the "／" rule and one transaction per change.

#include "accounts/ChartTemplates.h"
#include "accounts/LearnedLists.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace mdr;

namespace {

// "position:value" for every row, in position order.
template <typename Row, typename Value>
QStringList listed(const QVector<Row>& rows, Value value) {
    QStringList lines;
    // value picks the column to show, so one helper lists accounts by code and descriptions by
    // text.
    for (const Row& row : rows) lines << QStringLiteral("%1:%2").arg(row.position).arg(value(row));
    return lines;
}

// The lines `listed` gives for a renumbered list holding these values in this order.
QStringList numbered(const QStringList& values) {
    QStringList lines;
    // Positions start at 1 and run without gaps, the order that every change is expected to leave
    // behind.
    for (int i = 0; i < values.size(); ++i) lines << QStringLiteral("%1:%2").arg(i + 1).arg(values[i]);
    return lines;
}

// Splits on spaces and drops empty parts, so an empty text gives an empty list.
QStringList words(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

class LearnedListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test gets a new unit holding the chart of template 0, which supplies the account
        // names the lists show.
        dir.makeUnit(QStringLiteral("unit"), unit);
        loadChartTemplate(unit, dir.path(), 0);
    }

    QStringList debit() const {
        return listed(lists.debitAccounts(), [](const LearnedAccount& row) { return row.code; });
    }
    QStringList credit(const char* debitCode) const {
        return listed(lists.creditAccounts(QString::fromLatin1(debitCode)),
                      [](const LearnedAccount& row) { return row.code; });
    }
    QStringList described(const char* debitCode, const char* creditCode) const {
        return listed(lists.descriptions(QString::fromLatin1(debitCode), QString::fromLatin1(creditCode)),
                      [](const LearnedDescription& row) { return row.text; });
    }

    // Rows as left by older data: the given positions, not necessarily 1..n.
    void seedDebit(const QStringList& codes, QList<int> positions = {}) const {
        // The statement is prepared once and rebound for each row.
        Statement insert = unit.prepare(QStringLiteral("INSERT INTO WKTBL0 (renNo, code1) VALUES (:p, :c)"));
        for (int i = 0; i < codes.size(); ++i)
            insert.bind(":p", positions.isEmpty() ? i + 1 : positions[i]).bind(":c", codes[i]).run();
    }
    void seedCredit(const char* debitCode, const QStringList& codes) const {
        // Credit rows are stored under a debit code, so seeding one debit account leaves the lists
        // of the others alone.
        Statement insert = unit.prepare(QStringLiteral("INSERT INTO WKTBL1 (code1, renNo, code2) VALUES (:d, :p, :c)"));
        for (int i = 0; i < codes.size(); ++i)
            insert.bind(":d", QString::fromLatin1(debitCode)).bind(":p", i + 1).bind(":c", codes[i]).run();
    }
    void seedDescriptions(const char* debitCode, const char* creditCode, const QStringList& texts) const {
        Statement insert = unit.prepare(
            QStringLiteral("INSERT INTO TEKIYOU (code1, code2, RenNo, \"摘要名\") VALUES (:d, :c, :p, :t)"));
        for (int i = 0; i < texts.size(); ++i)
            insert.bind(":d", QString::fromLatin1(debitCode))
                .bind(":c", QString::fromLatin1(creditCode))
                .bind(":p", i + 1)
                .bind(":t", texts[i])
                .run();
    }

    test::TempProgramDir dir;
    Database unit;
    // Declared after unit, so unit is already constructed when lists receives it.
    LearnedLists lists{unit, 4};
};

struct RecordCase {
    const char* name;
    const char* before;    // codes at positions 1..n
    QList<int> positions;  // as stored before; empty for 1..n
    const char* code;      // recorded
    // What recordDebitAccount returns. Each case that expects false also expects the list to stay
    // unchanged.
    bool recorded;
    const char* after;  // codes at positions 1..n afterwards
};

}  // namespace

TEST_F(LearnedListsTest, RecordingADebitAccountMovesItToTheFront) {
    const RecordCase cases[] = {
        {"first use", "", {}, "1110", true, "1110"},
        {"used before, from the middle", "1110 1120 5200 6110 6120", {}, "5200", true, "5200 1110 1120 6110 6120"},
        {"used before, already first", "1110 1120 5200", {}, "1110", true, "1110 1120 5200"},
        {"used before, last", "1110 1120 5200", {}, "5200", true, "5200 1110 1120"},
        {"new", "1110 1120", {}, "6110", true, "6110 1110 1120"},
        {"gaps and a zero left by older data", "1120 1110 5200", {0, 4, 9}, "5200", true, "5200 1120 1110"},
        {"three characters", "1110 1120", {}, "111", false, "1110 1120"},
        {"five characters", "1110 1120", {}, "11200", false, "1110 1120"},
        {"empty", "1110 1120", {}, "", false, "1110 1120"},
    };
    // In the gaps case, 1120, 1110 and 5200 sit at positions 0, 4 and 9. Recording 5200 puts it
    // first, and the others follow in their stored order, renumbered 1 to 3.
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty WKTBL0.
        unit.exec(QStringLiteral("DELETE FROM WKTBL0"));
        seedDebit(words(c.before), c.positions);
        EXPECT_EQ(lists.recordDebitAccount(QString::fromLatin1(c.code)), c.recorded);
        EXPECT_EQ(debit(), numbered(words(c.after)));
    }
}

TEST_F(LearnedListsTest, DebitListKeepsTheTwentyOneMostRecent) {
    QStringList used;
    for (int i = 1; i <= 22; ++i) {
        // arg pads i to three digits with zeros after the 5, giving 5001 to 5022. prepend keeps
        // used in most-recent-first order, the order the list should hold.
        used.prepend(QStringLiteral("5%1").arg(i, 3, 10, QLatin1Char('0')));
        lists.recordDebitAccount(used.first());
    }
    // 5001, the account used longest ago, is gone; 5022 is first.
    EXPECT_EQ(debit(), numbered(used.mid(0, 21)));

    // A full list that records an account it holds loses nothing.
    lists.recordDebitAccount(QStringLiteral("5002"));
    // 5002 was last of the 21, so recording it moves it to the front and makes 5003 last, with no
    // row dropped.
    ASSERT_EQ(lists.debitAccounts().size(), 21);
    EXPECT_EQ(lists.debitAccounts().first().code, QStringLiteral("5002"));
    EXPECT_EQ(lists.debitAccounts().last().code, QStringLiteral("5003"));
}

TEST_F(LearnedListsTest, CreditAccountsAreLearnedPerDebitAccountWithoutLimit) {
    // Debit 1110 starts with 4110, 1120 and 6110; debit 6110 starts with 1110 and 2110.
    seedCredit("1110", words("4110 1120 6110"));
    seedCredit("6110", words("1110 2110"));

    // 6110 was last under debit 1110 and moves to the front.
    EXPECT_TRUE(lists.recordCreditAccount(QStringLiteral("1110"), QStringLiteral("6110")));
    EXPECT_EQ(credit("1110"), numbered(words("6110 4110 1120")));
    EXPECT_EQ(credit("6110"), numbered(words("1110 2110")));  // other debit account untouched

    EXPECT_TRUE(lists.recordCreditAccount(QStringLiteral("5200"), QStringLiteral("1110")));  // new group
    EXPECT_EQ(credit("5200"), numbered(words("1110")));
    // hasCreditAccounts is true only for a debit code that has credit rows.
    EXPECT_FALSE(lists.hasCreditAccounts(QStringLiteral("5210")));
    EXPECT_TRUE(lists.hasCreditAccounts(QStringLiteral("5200")));

    // Both codes must have four characters.
    EXPECT_FALSE(lists.recordCreditAccount(QStringLiteral("111"), QStringLiteral("6110")));
    EXPECT_FALSE(lists.recordCreditAccount(QStringLiteral("1110"), QString()));
    EXPECT_EQ(credit("1110"), numbered(words("6110 4110 1120")));

    // Thirty distinct codes, 6001 to 6030, are all kept, more than the 21 the debit list holds.
    for (int i = 1; i <= 30; ++i)
        lists.recordCreditAccount(QStringLiteral("7000"), QStringLiteral("6%1").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(lists.creditAccounts(QStringLiteral("7000")).size(), 30);
}

TEST_F(LearnedListsTest, AccountListsShowTheNamesFromTheChart) {
    // 9999 has no row in the chart of template 0.
    seedDebit(words("1110 9999"));
    const QVector<LearnedAccount> rows = lists.debitAccounts();
    ASSERT_EQ(rows.size(), 2);
    // The name is taken from the chart as it stands, full-width spaces included.
    EXPECT_EQ(rows[0].name, QStringLiteral("　　　現　　金"));
    EXPECT_TRUE(rows[1].name.isEmpty());  // not in the chart
}

TEST_F(LearnedListsTest, DeletionRenumbersTheRestInOrder) {
    seedDebit(words("1110 1120 5200 6110 6120"));
    // The argument is a position, not a code: position 2 holds 1120.
    lists.deleteDebitAccount(2);
    EXPECT_EQ(debit(), numbered(words("1110 5200 6110 6120")));
    lists.deleteDebitAccount(9);  // no such row
    EXPECT_EQ(debit(), numbered(words("1110 5200 6110 6120")));

    seedCredit("1110", words("4110 1120 6110"));
    seedCredit("6110", words("1110 2110"));
    // Deleting position 1 under debit 1110 removes 4110 there only.
    lists.deleteCreditAccount(QStringLiteral("1110"), 1);
    EXPECT_EQ(credit("1110"), numbered(words("1120 6110")));
    EXPECT_EQ(credit("6110"), numbered(words("1110 2110")));

    seedDescriptions("1110", "4110", words("売上 前受 雑収入"));
    seedDescriptions("1110", "1120", words("預入"));
    // Position 2 of the pair 1110/4110 holds 前受. The pair 1110/1120 is untouched.
    lists.deleteDescription(QStringLiteral("1110"), QStringLiteral("4110"), 2);
    EXPECT_EQ(described("1110", "4110"), numbered(words("売上 雑収入")));
    EXPECT_EQ(described("1110", "1120"), numbered(words("預入")));
}

TEST(LearnedDescriptionText, KeepsTheTextUpToTheFirstFullWidthSlash) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"水道代／６月分", "水道代／"},
        {"家賃", "家賃"},
        {"／６月分", "／"},
        {"電話代／携帯／５月", "電話代／"},
        {"電気代/6月分", "電気代/6月分"},  // a half-width slash is kept as text
        {"", ""},
    };
    // Text is kept up to and including the first full-width slash. Without one, the whole text is
    // kept.
    for (const auto& c : cases)
        EXPECT_EQ(descriptionToStore(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;

    // The stored text is at most 60 UTF-16 units, so 70 a's become 60.
    EXPECT_EQ(descriptionToStore(QString(70, QLatin1Char('a'))).size(), 60);
    // 𠮷 takes two UTF-16 units, at indexes 59 and 60. Cutting at 60 would split it, so the whole
    // character goes and 59 a's remain.
    const QString surrogateAt60 = QString(59, QLatin1Char('a')) + QString::fromUtf8("𠮷") + QStringLiteral("b");
    EXPECT_EQ(descriptionToStore(surrogateAt60), QString(59, QLatin1Char('a')));
}

TEST_F(LearnedListsTest, ChoosingANewDescriptionStoresItUpToTheSlashAtPositionOne) {
    seedDescriptions("6210", "1110", words("電気代 ガス代"));
    // nullopt means the text is not a stored row. Its stored form goes to position 1 and is
    // returned, while 電気代 and ガス代 move down to 2 and 3.
    EXPECT_EQ(lists.chooseDescription(QStringLiteral("6210"), QStringLiteral("1110"), std::nullopt,
                                      QStringLiteral("水道代／６月分")),
              QStringLiteral("水道代／"));
    EXPECT_EQ(described("6210", "1110"), numbered(words("水道代／ 電気代 ガス代")));
    EXPECT_TRUE(described("6210", "1120").isEmpty());  // another pair
}

TEST_F(LearnedListsTest, ChoosingAStoredDescriptionMovesItAndKeepsAnEdit) {
    seedDescriptions("6210", "1110", words("電気代 ガス代 水道代／ 灯油代"));
    // Position 3 holds 水道代／. Choosing it moves it first and shifts positions 1 and 2 down by one.
    lists.chooseDescription(QStringLiteral("6210"), QStringLiteral("1110"), 3, QStringLiteral("水道代／"));
    EXPECT_EQ(described("6210", "1110"), numbered(words("水道代／ 電気代 ガス代 灯油代")));

    // The row at position 3 was edited in the grid before Enter.
    lists.chooseDescription(QStringLiteral("6210"), QStringLiteral("1110"), 3, QStringLiteral("ガス代／７月分"));
    EXPECT_EQ(described("6210", "1110"), numbered(words("ガス代／ 水道代／ 電気代 灯油代")));

    // Nothing to learn from an empty text.
    EXPECT_TRUE(
        lists.chooseDescription(QStringLiteral("6210"), QStringLiteral("1110"), std::nullopt, QString()).isEmpty());
    // Even with a stored position, an empty text changes nothing and returns an empty string.
    EXPECT_TRUE(lists.chooseDescription(QStringLiteral("6210"), QStringLiteral("1110"), 2, QString()).isEmpty());
    EXPECT_EQ(described("6210", "1110"), numbered(words("ガス代／ 水道代／ 電気代 灯油代")));
}

TEST_F(LearnedListsTest, SavingADescriptionAppendsNewRowsAndEditsStoredOnes) {
    seedDescriptions("6210", "1110", words("電気代 ガス代"));
    const QString debitCode = QStringLiteral("6210");
    const QString creditCode = QStringLiteral("1110");
    // A new text is cut at the slash, appended at the end, and its position 3 is returned.
    EXPECT_EQ(lists.saveDescription(debitCode, creditCode, std::nullopt, QStringLiteral("灯油代／１月分")), 3);
    // A stored row is rewritten in place and keeps position 1.
    EXPECT_EQ(lists.saveDescription(debitCode, creditCode, 1, QStringLiteral("電気料金")), 1);
    EXPECT_EQ(lists.saveDescription(debitCode, creditCode, 2, QString()), 2);  // not emptied
    // Nothing is stored for an empty new text, so no position comes back.
    EXPECT_EQ(lists.saveDescription(debitCode, creditCode, std::nullopt, QString()), std::nullopt);
    EXPECT_EQ(described("6210", "1110"), numbered(words("電気料金 ガス代 灯油代／")));
}

TEST_F(LearnedListsTest, HalfWrittenRowsAreRemoved) {
    // 1110 at position 0 counts as half-written, and so does the credit row stored under an empty
    // debit code.
    seedDebit(words("1110 1120"), {0, 1});
    seedCredit("", words("4110"));
    seedCredit("1110", words("4110"));
    lists.removeHalfWrittenRows();
    EXPECT_EQ(debit(), QStringList{QStringLiteral("1:1120")});
    EXPECT_TRUE(credit("").isEmpty());
    // The complete credit row under 1110 survives.
    EXPECT_EQ(credit("1110"), numbered(words("4110")));
}

TEST_F(LearnedListsTest, AFailedChangeLeavesTheListAsItWas) {
    seedDebit(words("1110 1120 5200"));
    seedDescriptions("6210", "1110", words("電気代 ガス代"));
    // The database refuses to renumber a row to position 2, after the other rows have moved.
    unit.exec(
        QStringLiteral("CREATE TRIGGER refuse0 BEFORE UPDATE ON WKTBL0 WHEN NEW.renNo = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    unit.exec(
        QStringLiteral("CREATE TRIGGER refuse1 BEFORE UPDATE ON TEKIYOU WHEN NEW.RenNo = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Recording the new 6110 shifts 1110 from position 1 to 2, which the trigger refuses.
    EXPECT_THROW(lists.recordDebitAccount(QStringLiteral("6110")), DbError);
    // Deleting position 1 moves 1120 from 2 to 1, then tries to move 5200 from 3 to 2.
    EXPECT_THROW(lists.deleteDebitAccount(1), DbError);
    EXPECT_EQ(debit(), numbered(words("1110 1120 5200")));
    EXPECT_THROW(
        lists.chooseDescription(QStringLiteral("6210"), QStringLiteral("1110"), std::nullopt, QStringLiteral("水道代")),
        DbError);
    // The description list is unchanged, so the insert and the shifts were undone together.
    EXPECT_EQ(described("6210", "1110"), numbered(words("電気代 ガス代")));
    // No transaction is left open after the failures.
    EXPECT_FALSE(unit.inTransaction());
}

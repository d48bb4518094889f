// The consumption-tax worksheets: which sides count, the accumulation of each method by code
// and direction, the list rows, the scratch tables rewritten in one transaction, the range
// stored as the unit's period, and, on random journals, agreement with the balance
// computation's tax accounts (general) and of the class totals with the list (simplified).

#include "common/TextRoutines.h"
#include "core/engine/EngineFixture.h"
#include "store/Workspace.h"
#include "tax/SpecialNotationStore.h"
#include "tax/TaxWorksheet.h"
#include "tax/TaxWorksheetService.h"

#include <QRandomGenerator>

using namespace mdr;

namespace {

const QString kCash = QStringLiteral("1110");
const QString kInputTax = QStringLiteral("1410");
const QString kOutputTax = QStringLiteral("2240");
const QString kSales = QStringLiteral("4010");
const QString kPurchases = QStringLiteral("5020");
const QString kSupplies = QStringLiteral("6100");

class TaxWorksheetTest : public test::EngineFixture {
protected:
    Database master;

    void SetUp() override {
        openUnit(0);
        dir.openMaster(master);
        set(kSales, "FlgF", 1);
        set(kPurchases, "FlgF", 1);
        set(kSupplies, "FlgF", 1);
    }

    void general(int roundingMode, QDate from = QDate(2025, 1, 1), QDate to = QDate(2025, 12, 31)) {
        state.roundingMode = roundingMode;
        computeGeneralTaxWorksheet(master, unit, state, from, to);
    }
    void simplified() { computeSimplifiedTaxWorksheet(master, unit, QDate(2025, 1, 1), QDate(2025, 12, 31)); }

    // The row of an account in a summary; -1 when it has none.
    static int rowOf(const WorksheetGrid& grid, const QString& code) {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.value(row, QStringLiteral("code")).toString() == code) return row;
        return -1;
    }

    // "field=value ..." of the amounts of a summary row that are set, in column order.
    static QString amounts(const WorksheetGrid& grid, const QString& code) {
        const int row = rowOf(grid, code);
        if (row < 0) return QStringLiteral("no row");
        QStringList set;
        for (const WorksheetColumn& column : grid.columns)
            if (column.isMoney())
                if (const auto amount = grid.money(row, column.field))
                    set << column.field + QLatin1Char('=') + amount->toPlainString();
        return set.join(QLatin1Char(' '));
    }

    // The visible cells of a list row, plain, joined by "|".
    static QString listRow(const WorksheetGrid& grid, int row) {
        QStringList cells;
        for (int column : grid.visibleColumns()) cells << grid.plainText(row, column);
        return cells.join(QLatin1Char('|'));
    }
};

// ---- general method ------------------------------------------------------------------------

struct GeneralCase {
    const char* what;
    const char* debit;
    const char* credit;
    qlonglong amount;
    int code;  // on the side of the FlgF-1 account; -1 for NULL
    int roundingMode;
    const char* account;
    const char* summary;
    const char* paid;      // list row's 支払消費税, "" when empty
    const char* received;  // list row's 受取消費税
};

TEST_F(TaxWorksheetTest, GeneralAccumulatesEachCodeByDirection) {
    const GeneralCase cases[] = {
        {"purchase at 10%", "5020", "1110", 11000, 3, 1, "5020", "kin5=10000 kin6=1000", "1000", ""},
        {"sale at 8%", "1110", "4010", 1080, 2, 0, "4010", "kin2=1000 kin4=80", "", "80"},
        {"sales return at 8%", "4010", "1110", 1080, 2, 0, "4010", "kin2=-1000 kin4=-80", "", "-80"},
        {"sales return, transitional 80%", "4010", "1110", 1080, 6, 0, "4010", "kin8=-1016 kin10=-64", "", "-64"},
        {"purchase, transitional 80% at 10%", "5020", "1110", 1100, 7, 1, "5020", "kin11=1020 kin12=80", "80", ""},
        {"purchase, transitional 50% at 8%", "6100", "1110", 1080, 8, 1, "6100", "kin14=1040 kin15=40", "40", ""},
        {"sale, transitional 50% at 10%", "1110", "4010", 1100, 9, 1, "4010", "kin17=1050 kin19=50", "", "50"},
        {"purchase, transitional 70% at 8%", "6100", "1110", 108000, 13, 1, "6100", "kin20=102400 kin21=5600", "5600",
         ""},
        {"purchase, transitional 70% at 10%", "5020", "1110", 110000, 14, 1, "5020", "kin23=103000 kin24=7000", "7000",
         ""},
        {"purchase, transitional 30% at 8%", "6100", "1110", 108000, 15, 1, "6100", "kin26=105600 kin27=2400", "2400",
         ""},
        {"sale, transitional 30% at 10%", "1110", "4010", 110000, 16, 1, "4010", "kin29=107000 kin31=3000", "", "3000"},
        {"purchase returned", "1110", "5020", 1100, 3, 1, "5020", "kin5=-1000 kin6=-100", "-100", ""},
        {"5% shares the 8% columns", "5020", "1110", 1050, 1, 1, "5020", "kin2=1000 kin3=50", "50", ""},
        {"non-taxable, any direction", "4010", "1110", 500, 0, 1, "4010", "kin1=500", "", "0"},
        {"NULL counts as code 0", "5020", "1110", 700, -1, 1, "5020", "kin1=700", "0", ""},
        {"code without a column", "5020", "1110", 1100, 4, 1, "5020", "", "0", ""},
        {"code outside the tables", "1110", "4010", 1100, 25, 1, "4010", "", "", "0"},
        {"rounding up", "5020", "1110", 1001, 3, 2, "5020", "kin5=910 kin6=91", "91", ""},
    };
    for (const GeneralCase& c : cases) {
        SCOPED_TRACE(c.what);
        unit.exec(QStringLiteral("DELETE FROM denpyou1"));
        const QVariant code = c.code < 0 ? QVariant() : QVariant(c.code);
        const bool debitCounts = QString::fromLatin1(c.debit) == QLatin1String(c.account);
        test::LineExtras extras;
        (debitCounts ? extras.LflgS : extras.RflgS) = code;
        post(QStringLiteral("2025-06-01"), QString::fromLatin1(c.debit), QString::fromLatin1(c.credit), c.amount,
             extras);
        general(c.roundingMode);

        const WorksheetGrid summary = readGeneralSummary(master);
        ASSERT_EQ(summary.rowCount(), 1);  // cash (FlgF NULL) has no row
        EXPECT_EQ(amounts(summary, QString::fromLatin1(c.account)), QString::fromUtf8(c.summary));
        const WorksheetGrid list = readGeneralList(master, unit);
        ASSERT_EQ(list.rowCount(), 1);
        EXPECT_EQ(list.plainText(0, list.column(QStringLiteral("kin3"))), QString::fromLatin1(c.paid));
        EXPECT_EQ(list.plainText(0, list.column(QStringLiteral("kin4"))), QString::fromLatin1(c.received));
        EXPECT_EQ(list.value(0, debitCounts ? QStringLiteral("LflgS") : QStringLiteral("RflgS")).toString(),
                  c.code < 0 ? QString() : QString::number(c.code));
        EXPECT_TRUE(list.value(0, debitCounts ? QStringLiteral("RflgS") : QStringLiteral("LflgS")).isNull());
    }
}

TEST_F(TaxWorksheetTest, GeneralTakesOnlyFlgFOneAndKeepsBothSidesOfALine) {
    set(QStringLiteral("6040"), "FlgF", 2);  // taxable, but not for this worksheet
    set(QStringLiteral("6050"), "FlgF", 1);
    unit.exec(QStringLiteral("UPDATE kamoku SET FlgC = 5 WHERE code = '6050'"));
    post(QStringLiteral("2025-03-01"), QStringLiteral("6040"), kCash, 2200, {.LflgS = 3});
    // Both sides count: a purchase and a sale of one line make two list rows.
    post(QStringLiteral("2025-03-02"), kPurchases, kSales, 1100,
         {.tekiyou1 = QStringLiteral("交換　 取引"), .LflgS = 3, .RflgS = 3});
    // An account that is neither debit- nor credit-normal: a row and a list row, nothing else.
    post(QStringLiteral("2025-03-03"), QStringLiteral("6050"), kCash, 1100, {.LflgS = 3});
    general(kRoundDown);

    const WorksheetGrid summary = readGeneralSummary(master);
    ASSERT_EQ(summary.rowCount(), 3);
    EXPECT_EQ(summary.value(0, QStringLiteral("code")).toString(), kPurchases);  // in the order first made
    EXPECT_EQ(summary.value(0, QStringLiteral("kamoku")).toString(), QStringLiteral("仕入"));
    EXPECT_EQ(amounts(summary, kPurchases), "kin5=1000 kin6=100");
    EXPECT_EQ(amounts(summary, kSales), "kin5=1000 kin7=100");
    EXPECT_EQ(amounts(summary, QStringLiteral("6050")), "");
    EXPECT_EQ(rowOf(summary, QStringLiteral("6040")), -1);

    const WorksheetGrid list = readGeneralList(master, unit);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(listRow(list, 0), "2|1|2025-03-02|5020|仕入|交換取引|3|100|||0|");
    EXPECT_EQ(listRow(list, 1), "2|1|2025-03-02|4010|売上|交換取引|||3|100|0|");
    EXPECT_EQ(listRow(list, 2),
              "3|1|2025-03-03|6050|" + removeSpaces(column("6050", "科目名").toString()) + "||3||||0|");
    EXPECT_EQ(list.footerTexts().first(), "3");
    EXPECT_EQ(list.footerTexts()[list.visibleColumns().size() - 5], "100");  // the sum of 支払消費税
}

TEST_F(TaxWorksheetTest, GeneralListNamesTheSpecialNotationItem) {
    SpecialNotationStore(unit).seedIfEmpty();
    post(QStringLiteral("2025-03-01"), kSupplies, kCash, 1100, {.LflgS = 3});
    unit.exec(QStringLiteral("UPDATE denpyou1 SET FlgX = 2"));
    general(kRoundDown);
    const WorksheetGrid list = readGeneralList(master, unit);
    EXPECT_EQ(list.value(0, QStringLiteral("FlgX")).toInt(), 2);
    EXPECT_EQ(list.value(0, QStringLiteral("記載事項")).toString(), QStringLiteral("入場券等"));
}

TEST_F(TaxWorksheetTest, RangeIsInclusiveAndAnEmptyRangeLeavesEmptyTables) {
    post(QStringLiteral("2025-03-31"), kSupplies, kCash, 110, {.LflgS = 3});
    post(QStringLiteral("2025-04-01"), kSupplies, kCash, 220, {.LflgS = 3});
    post(QStringLiteral("2025-04-30"), kSupplies, kCash, 330, {.LflgS = 3});
    post(QStringLiteral("2025-05-01"), kSupplies, kCash, 440, {.LflgS = 3});
    general(kRoundDown, QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(amounts(readGeneralSummary(master), kSupplies), "kin5=500 kin6=50");
    // A range over the whole journal reads it straight through; a line without a date still
    // counts in no range.
    post(QStringLiteral("2025-06-01"), kSupplies, kCash, 5500, {.LflgS = 3});
    unit.exec(QStringLiteral("UPDATE denpyou1 SET hizuke = NULL WHERE Lkingaku = 5500"));
    general(kRoundDown, QDate(2025, 3, 31), QDate(2025, 5, 1));
    EXPECT_EQ(amounts(readGeneralSummary(master), kSupplies), "kin5=1000 kin6=100");
    EXPECT_EQ(readGeneralList(master, unit).rowCount(), 4);

    general(kRoundDown, QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_TRUE(master.tableExists(QStringLiteral("WTBL")));
    EXPECT_EQ(readGeneralSummary(master).rowCount(), 0);
    EXPECT_EQ(readGeneralList(master, unit).rowCount(), 0);
    EXPECT_EQ(readGeneralSummary(master).footerTexts().first(), "0");
}

TEST_F(TaxWorksheetTest, AFailedRunLeavesThePreviousTables) {
    post(QStringLiteral("2025-03-01"), kSupplies, kCash, 1100, {.LflgS = 3});
    general(kRoundDown);
    unit.exec(QStringLiteral("ALTER TABLE denpyou1 RENAME TO gone"));
    EXPECT_THROW(general(kRoundDown), DbError);
    EXPECT_FALSE(master.inTransaction());
    EXPECT_EQ(amounts(readGeneralSummary(master), kSupplies), "kin5=1000 kin6=100");
    EXPECT_EQ(readGeneralList(master, unit).rowCount(), 1);
}

// Under the tax-exclusive basis the balance computation moves the same tax into the two tax
// accounts, so the worksheet's paid and received tax must equal their balances.
TEST_F(TaxWorksheetTest, GeneralTaxEqualsTheComputationsTaxAccounts) {
    QRandomGenerator random(20250601);
    const QString taxed[] = {kSales, kPurchases, kSupplies};
    for (int i = 0; i < 400; ++i) {
        const QString account = taxed[random.bounded(3)];
        const bool onDebit = random.bounded(2) == 0;
        const int pick = random.bounded(14);  // 0..12, 13 for NULL
        const QVariant code = pick == 13 ? QVariant() : QVariant(pick);
        qlonglong amount = 1 + random.bounded(2000000);
        if (random.bounded(10) == 0) amount = -amount;
        test::LineExtras extras;
        (onDebit ? extras.LflgS : extras.RflgS) = code;
        const QString date = QDate(2025, 1, 1).addDays(random.bounded(365)).toString(Qt::ISODate);
        post(date, onDebit ? account : kCash, onDebit ? kCash : account, amount, extras);
    }
    for (int roundingMode : {kRoundHalfUp, kRoundDown, kRoundUp}) {
        SCOPED_TRACE(roundingMode);
        state.taxBasis = 1;
        state.roundingMode = roundingMode;
        calcYear();
        general(roundingMode);
        const WorksheetGrid summary = readGeneralSummary(master);
        Money paid, received;
        for (int first : {3, 6, 9, 12, 15, 18}) {
            paid += summary.sum(QStringLiteral("kin%1").arg(first));
            received += summary.sum(QStringLiteral("kin%1").arg(first + 1));
        }
        EXPECT_EQ(paid.toPlainString(), money(kInputTax, "残高合計"));
        EXPECT_EQ(received.toPlainString(), money(kOutputTax, "残高合計"));
        EXPECT_NE(paid, Money());
        const WorksheetGrid list = readGeneralList(master, unit);
        EXPECT_EQ(list.sum(QStringLiteral("kin3")), paid);
        EXPECT_EQ(list.sum(QStringLiteral("kin4")), received);
    }
}

// ---- simplified method ---------------------------------------------------------------------

struct SimplifiedCase {
    const char* what;
    bool credit;  // the sales account on the credit side
    qlonglong amount;
    int code;  // -1 for NULL
    const char* summary;
    const char* list;  // 税込|税抜|消費税|区分
};

TEST_F(TaxWorksheetTest, SimplifiedComputesEachClassAtItsRate) {
    const SimplifiedCase cases[] = {
        {"class 4 at 10%", true, 11000, 10, "kin0=11000 akin0=10000 bkin0=400 kin10=11000 akin10=10000 bkin10=400",
         "11000|10000|400|率60(10%)"},
        {"class 6 at 8%", true, 1080, 6, "kin0=1080 akin0=1000 bkin0=48 kin6=1080 akin6=1000 bkin6=48",
         "1080|1000|48|率40(8%)"},
        {"negative credit", true, -1100, 7, "kin0=-1100 akin0=-999 bkin0=-9 kin7=-1100 akin7=-999 bkin7=-9",
         "-1100|-999|-9|率90(10%)"},
        {"a debit subtracts", false, 1080, 1, "kin0=-1080 akin0=-1000 bkin0=-8 kin1=-1080 akin1=-1000 bkin1=-8",
         "-1080|-1000|-8|率90(8%)"},
        {"non-taxable", true, 1100, 0, "kin=1100 akin=1000 bkin=0", "1100|1000|0|非課税   "},
        {"NULL counts as code 0", true, 550, -1, "kin=550 akin=500 bkin=0", "550|500|0|非課税   "},
        {"code outside the tables", true, 1100, 25, "", "1100|1100|0|"},
    };
    for (const SimplifiedCase& c : cases) {
        SCOPED_TRACE(c.what);
        unit.exec(QStringLiteral("DELETE FROM denpyou1"));
        const QVariant code = c.code < 0 ? QVariant() : QVariant(c.code);
        test::LineExtras extras;
        (c.credit ? extras.RflgS : extras.LflgS) = code;
        post(QStringLiteral("2025-06-01"), c.credit ? kCash : kSales, c.credit ? kSales : kCash, c.amount, extras);
        simplified();

        const WorksheetGrid summary = readSimplifiedSummary(master);
        ASSERT_EQ(summary.rowCount(), 1);
        EXPECT_EQ(amounts(summary, kSales), QString::fromUtf8(c.summary));
        const WorksheetGrid list = readSimplifiedList(master);
        ASSERT_EQ(list.rowCount(), 1);
        QStringList figures;
        for (const char* field : {"kin1", "kin2", "kin3", "消費税区分"})
            figures << list.plainText(0, list.column(QString::fromUtf8(field)));
        EXPECT_EQ(figures.join(QLatin1Char('|')), QString::fromUtf8(c.list));
    }
}

TEST_F(TaxWorksheetTest, SimplifiedTakesSalesAccountsAndKeepsBothSidesOfALine) {
    set(kSales, "FlgF", 3);
    set(QStringLiteral("4020"), "FlgF", 9);
    set(kPurchases, "FlgF", 3);  // a purchase account with a class still does not count
    post(QStringLiteral("2025-02-01"), kPurchases, kCash, 5000, {.LflgS = 3});
    post(QStringLiteral("2025-02-02"), QStringLiteral("4020"), kSales, 1080,
         {.tekiyou1 = QStringLiteral("振替　分"), .LflgS = 9, .RflgS = 3});
    simplified();

    const WorksheetGrid summary = readSimplifiedSummary(master);
    ASSERT_EQ(summary.rowCount(), 2);
    EXPECT_EQ(summary.value(0, QStringLiteral("code")).toString(), QStringLiteral("4020"));
    EXPECT_EQ(amounts(summary, kSales), "kin0=1080 akin0=1000 bkin0=24 kin3=1080 akin3=1000 bkin3=24");
    EXPECT_EQ(amounts(summary, QStringLiteral("4020")),
              "kin0=-1080 akin0=-982 bkin0=-29 kin9=-1080 akin9=-982 bkin9=-29");

    const WorksheetGrid list = readSimplifiedList(master);  // by code, then date
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(listRow(list, 0), "2|1|4010|売上|振替　分|1080|1000|24|2025-02-02|率70(8%)");
    EXPECT_EQ(list.displayText(0, list.column(QStringLiteral("hizuke"))), "25/02/02");
    EXPECT_EQ(list.value(1, QStringLiteral("code")).toString(), QStringLiteral("4020"));
    EXPECT_EQ(list.value(1, QStringLiteral("SNo")).toInt(), 2);
}

TEST_F(TaxWorksheetTest, SimplifiedClassTotalsEqualTheSumOfTheList) {
    QRandomGenerator random(7);
    const QString sales[] = {kSales, QStringLiteral("4020")};
    set(QStringLiteral("4020"), "FlgF", 7);
    for (int i = 0; i < 300; ++i) {
        const QString account = sales[random.bounded(2)];
        const bool onCredit = random.bounded(5) != 0;
        const int pick = random.bounded(15);  // 0..12, 13 outside the tables, 14 NULL
        const QVariant code = pick == 14 ? QVariant() : QVariant(pick == 13 ? 30 : pick);
        qlonglong amount = 1 + random.bounded(3000000);
        if (random.bounded(8) == 0) amount = -amount;
        test::LineExtras extras;
        (onCredit ? extras.RflgS : extras.LflgS) = code;
        post(QStringLiteral("2025-07-01"), onCredit ? kCash : account, onCredit ? account : kCash, amount, extras);
    }
    simplified();
    const WorksheetGrid summary = readSimplifiedSummary(master);
    const WorksheetGrid list = readSimplifiedList(master);
    const char* const prefixes[] = {"kin", "akin", "bkin"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(prefixes[i]);
        const QString prefix = QString::fromLatin1(prefixes[i]);
        const QString listField = QStringLiteral("kin%1").arg(i + 1);
        Money classes, zero;
        for (int code = 1; code <= 12; ++code) {
            Money fromList;
            for (int row = 0; row < list.rowCount(); ++row)
                if (list.value(row, QStringLiteral("FlgS")).toInt() == code)
                    fromList += list.money(row, listField).value_or(Money());
            EXPECT_EQ(summary.sum(prefix + QString::number(code)), fromList) << code;
            classes += fromList;
        }
        EXPECT_EQ(summary.sum(prefix + QStringLiteral("0")), classes);
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.value(row, QStringLiteral("FlgS")).toInt() == 0)
                zero += list.money(row, listField).value_or(Money());
        EXPECT_EQ(summary.sum(prefix), zero);
    }
}

// ---- the screens' service ----------------------------------------------------------------

TEST_F(TaxWorksheetTest, ServiceStoresTheRangeAndReadsTheRoundingModeAfresh) {
    unit.close();
    master.close();
    Workspace workspace(dir.path());
    workspace.openMaster();
    workspace.state.unitDataPath = dir.path() + QStringLiteral("/unit/");
    workspace.openUnit();
    workspace.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1 WHERE code = '6100'"));
    workspace.unit.exec(QStringLiteral("UPDATE Head SET PM4 = 0"));
    workspace.state.roundingMode = kRoundDown;
    workspace.unit.exec(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, LflgS) "
                       "VALUES (1, 1, '2025-08-01', '6100', '1110', 108, 108, 2)"));

    TaxWorksheetService service(workspace, TaxWorksheetMethod::General);
    EXPECT_EQ(service.run(QDate(2025, 8, 1), QDate()).kind, Outcome::Kind::Error);  // nothing runs
    EXPECT_FALSE(workspace.master.tableExists(QStringLiteral("WTBL2")));

    ASSERT_TRUE(service.run(QDate(2025, 8, 1), QDate(2025, 8, 31)).ok());
    EXPECT_EQ(workspace.state.roundingMode, kRoundHalfUp);
    EXPECT_EQ(amounts(service.grid(0), kSupplies), "kin2=100 kin3=8");  // 108 − 100 + 0.5
    const AggregationPeriod stored = service.storedRange(QDate(2030, 1, 1));
    EXPECT_EQ(stored.from, QDate(2025, 8, 1));
    EXPECT_EQ(stored.to, QDate(2025, 8, 31));
    EXPECT_EQ(service.grid(1).rowCount(), 1);
    EXPECT_EQ(TaxWorksheetService::methodOf(kTaxModeNone), std::nullopt);
}

}  // namespace

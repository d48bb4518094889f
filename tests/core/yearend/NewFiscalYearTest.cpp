// The roll-over into a new fiscal year: the proposed closing date, the checks before it, what
// the new unit holds afterwards, the three numbering choices, the registration, and a failure
// at every step leaving the old unit and the registry as they were.

#include "yearend/NewFiscalYear.h"

#include "core/yearend/YearEndFixture.h"
#include "engine/BalanceEngine.h"
#include "journal/JournalHistory.h"
#include "maintenance/BackupService.h"
#include "yearend/OpeningBalances.h"

#include <QDir>
#include <QFileInfo>

#include <random>

using namespace mdr;

namespace {

TEST(RollOverChecks, ProposedClosingDateAndFolderCheck) {
    struct DateCase {
        QDate start, closing;
    } dates[] = {{QDate(2024, 1, 1), QDate(2024, 12, 31)},
                 {QDate(2024, 4, 1), QDate(2025, 3, 31)},
                 {QDate(2024, 3, 1), QDate(2025, 2, 28)},
                 {QDate(2023, 3, 1), QDate(2024, 2, 29)},
                 {QDate(), QDate()}};
    for (const DateCase& c : dates)
        EXPECT_EQ(NewFiscalYear::proposedClosingDate(c.start), c.closing) << c.start.toString().toStdString();

    struct PathCase {
        const char* folder;
        bool accepted;
    } paths[] = {{"data/2026", true}, {"C:\\mdr\\2026\\", true}, {"", false},
                 {"  ", false},       {"data*", false},          {"a;b", false},
                 {"<x>", false},      {"what?", false}};
    for (const PathCase& c : paths)
        EXPECT_EQ(NewFiscalYear::folderAcceptable(QString::fromUtf8(c.folder)), c.accepted) << c.folder;
}

class RollOver : public test::YearEndFixture {
protected:
    void TearDown() override {
        NewFiscalYear::setStepHook({});
        BackupService::setCopyHook({});
    }

    QString oldDatabase() const { return dir.file(QStringLiteral("units/2025/mdrE5Data.db")); }

    RollOverResult roll(const QString& folder, VoucherNumbering numbering = VoucherNumbering::ByDate,
                        QDate closing = QDate(2025, 12, 31)) {
        return NewFiscalYear(workspace).run({closing, QStringLiteral("令和8年度"), folder, numbering});
    }

    // SNo/Sub_No/date of every journal line in number order.
    static QStringList journal(const Database& db) {
        Statement query =
            db.prepare(QStringLiteral("SELECT SNo, Sub_No, hizuke, tekiyou1 FROM denpyou1 ORDER BY SNo, Sub_No"));
        QStringList lines;
        while (query.step())
            lines << QStringLiteral("%1/%2 %3 %4").arg(query.text(0), query.text(1), query.text(2), query.text(3));
        return lines;
    }

    QStringList registry() const {
        QStringList rows;
        for (const UnitRow& row : UnitRegistry(workspace.master).list()) rows << row.name + QLatin1Char('|') + row.path;
        return rows;
    }
};

TEST_F(RollOver, ARandomYearCarriesItsClosingBalancesAndResultsIntoTheNewUnit) {
    addSubAccount(QStringLiteral("1120"), QStringLiteral("001"), QStringLiteral("A銀行"));
    addSubAccount(QStringLiteral("1120"), QStringLiteral("002"), QStringLiteral("B銀行"));
    OpeningBalances opening(workspace);
    opening.setOpening(QStringLiteral("1110"), Money::fromYen(300000));
    opening.setSubAccountOpening(QStringLiteral("1120"), QStringLiteral("001"), Money::fromYen(150000));
    opening.sumSubAccounts(QStringLiteral("1120"));
    opening.setOpening(QStringLiteral("3010"), Money::fromYen(450000));
    opening.recompute();

    std::mt19937 random(20251231);
    const char* pairs[][2] = {{"1110", "4010"}, {"1210", "4010"}, {"1110", "1210"}, {"5020", "2020"},
                              {"2020", "1120"}, {"6100", "1110"}, {"6030", "1120"}, {"1420", "1110"}};
    int later = 0;
    for (int sno = 1; sno <= 80; ++sno) {
        const auto& pair = pairs[random() % std::size(pairs)];
        const QDate date = QDate(2025, 1, 1).addDays(static_cast<int>(random() % 420));
        if (date > QDate(2025, 12, 31)) ++later;
        const QString debit = QString::fromLatin1(pair[0]), credit = QString::fromLatin1(pair[1]);
        post(sno, 1, date.toString(Qt::ISODate), debit, credit, 1000 + static_cast<qlonglong>(random() % 90000),
             debit == QLatin1String("1120") ? QStringLiteral("001") : QString(),
             credit == QLatin1String("1120") ? QStringLiteral("002") : QString());
    }
    const QByteArray before = fileHash(oldDatabase());
    const QStringList oldJournal = journal(workspace.unit);

    const RollOverResult result = roll(QStringLiteral("units/2026"));
    ASSERT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
    EXPECT_EQ(result.outcome.message, QString::fromUtf8(kRollOverDone));
    EXPECT_EQ(result.unitCode, 1);
    EXPECT_EQ(result.folder, QStringLiteral("units/2026/"));
    EXPECT_EQ(fileHash(oldDatabase()), before) << "the old unit's database is only read";
    EXPECT_EQ(journal(workspace.unit), oldJournal);

    // What the closed year ends with, computed on the old unit for comparison.
    Database old;
    old.openExisting(oldDatabase());
    computeBalances(old, workspace.state, fiscalStart, fiscalStart, QDate(2025, 12, 31));

    select(1, QStringLiteral("令和8年度"));
    EXPECT_EQ(workspace.state.fiscalStart, QDate(2026, 1, 1));
    Statement accounts =
        old.prepare(QStringLiteral("SELECT code, FlgB, FlgE FROM kamoku WHERE FlgA = 0 ORDER BY code"));
    int compared = 0;
    while (accounts.step()) {
        const QString code = accounts.text(0);
        const int statement = accounts.integer(1), role = accounts.isNull(2) ? 0 : accounts.integer(2);
        const QString closing = value(old, code, "残高合計");
        if (statement == 1 && code != QLatin1String("3510") && role != 10) {
            EXPECT_EQ(value(code, "期首繰越"), closing) << code.toStdString();
            EXPECT_EQ(value(code, "残高合計"), QStringLiteral("-")) << code.toStdString();
            ++compared;
        } else if (statement == 2) {
            EXPECT_EQ(value(code, "当初予算"), closing) << code.toStdString();
            EXPECT_EQ(value(code, "残高合計"), QStringLiteral("-")) << code.toStdString();
        }
    }
    EXPECT_GT(compared, 20);
    // The profit line's amount lands on the line before it.
    const Money broughtForward = *Money::fromVariant(QVariant(value(old, QStringLiteral("3510"), "残高合計"))) +
                                 *Money::fromVariant(QVariant(value(old, QStringLiteral("3520"), "残高合計")));
    EXPECT_EQ(value(QStringLiteral("3510"), "期首繰越"), broughtForward.toPlainString());
    EXPECT_EQ(value(QStringLiteral("3520"), "期首繰越"), QStringLiteral("-"));
    EXPECT_EQ(value(QStringLiteral("1120/002"), "期首繰越"), value(old, QStringLiteral("1120/002"), "残高合計"));

    const SideTotals totals = OpeningBalances(workspace).recompute();
    ASSERT_TRUE(totals.debit && totals.credit);
    EXPECT_EQ(*totals.debit, *totals.credit) << "the opening balance sheet balances";

    const QStringList kept = journal(workspace.unit);
    ASSERT_EQ(kept.size(), later);
    for (int i = 0; i < kept.size(); ++i) {
        EXPECT_TRUE(kept[i].startsWith(QStringLiteral("%1/1 2026-").arg(i + 1))) << kept[i].toStdString();
        if (i > 0) {
            EXPECT_TRUE(kept[i - 1].section(QLatin1Char(' '), 1, 1) <= kept[i].section(QLatin1Char(' '), 1, 1))
                << "date order " << kept[i].toStdString();
        }
    }
}

class RollOverApril : public RollOver {
protected:
    RollOverApril() { fiscalStart = QDate(2024, 4, 1); }
};

TEST_F(RollOverApril, TheThreeNumberingChoices) {
    post(1, 1, QStringLiteral("2025-03-15"), QStringLiteral("1110"), QStringLiteral("4010"), 100);
    post(5, 1, QStringLiteral("2025-04-02"), QStringLiteral("1110"), QStringLiteral("4010"), 200);
    post(3, 1, QStringLiteral("2025-04-01"), QStringLiteral("1110"), QStringLiteral("4010"), 300);
    post(3, 2, QStringLiteral("2025-04-03"), QStringLiteral("1110"), QStringLiteral("4010"), 400);
    const QDate closing = NewFiscalYear::proposedClosingDate(NewFiscalYear(workspace).fiscalStart());
    ASSERT_EQ(closing, QDate(2025, 3, 31));

    struct Case {
        VoucherNumbering numbering;
        const char* folder;
        QStringList journal;
        QStringList history;  // what the new unit's history holds of the roll-over
    } cases[] = {
        {VoucherNumbering::ByDate,
         "units/by-date",
         {"1/1 2025-04-01 伝票3", "2/1 2025-04-02 伝票5", "3/1 2025-04-03 伝票3"},
         {"delete 1", "delete 5", "delete 3", "add -"}},
        {VoucherNumbering::KeepInputOrder,
         "units/input-order",
         {"1/1 2025-04-01 伝票3", "2/1 2025-04-03 伝票3", "3/1 2025-04-02 伝票5"},
         {"delete 1", "delete 5", "delete 3", "add -"}},
        {VoucherNumbering::Continue,
         "units/continue",
         {"3/1 2025-04-01 伝票3", "3/2 2025-04-03 伝票3", "5/1 2025-04-02 伝票5"},
         {"delete 1"}},
    };
    for (const Case& c : cases) {
        const RollOverResult result = roll(QString::fromLatin1(c.folder), c.numbering, closing);
        ASSERT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
        Database copy;
        copy.openExisting(dir.file(QString::fromLatin1(c.folder) + QStringLiteral("/mdrE5Data.db")));
        EXPECT_EQ(journal(copy), c.journal) << c.folder;
        EXPECT_EQ(readHead(copy).fiscalStart, QDate(2025, 4, 1));
        QStringList history;
        for (const HistoryRecord& record : readHistory(copy))
            if (record.operation == QLatin1String(kHistoryNewFiscalYear))
                history << record.kind + QLatin1Char(' ') +
                               (record.voucher ? QString::number(*record.voucher) : QStringLiteral("-"));
        EXPECT_EQ(history, c.history) << c.folder;
        EXPECT_TRUE(verifyHistory(copy).whole()) << c.folder;
    }
    EXPECT_EQ(journal(workspace.unit).size(), 4);
}

TEST_F(RollOver, ASecondRunAndAnExistingFolderAreRefused) {
    post(1, 1, QStringLiteral("2025-06-01"), QStringLiteral("1110"), QStringLiteral("4010"), 100);
    QDir().mkpath(dir.file(QStringLiteral("units/taken")));
    const QStringList units = registry();
    const RollOverResult taken = roll(QStringLiteral("units/taken"));
    EXPECT_EQ(taken.outcome.kind, Outcome::Kind::Warning);
    EXPECT_EQ(taken.outcome.message, QString::fromUtf8(kRollOverFolderExists));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("units/taken"))).isEmpty());
    EXPECT_EQ(registry(), units);
    EXPECT_EQ(roll(QStringLiteral("units/a;b")).outcome.message, QString::fromUtf8(kRollOverBadPath));

    ASSERT_TRUE(roll(QStringLiteral("units/2026")).outcome.ok());
    select(1, QStringLiteral("令和8年度"));
    NewFiscalYear again(workspace);
    EXPECT_TRUE(again.alreadyRolledOver(QDate(2025, 12, 31)));
    EXPECT_EQ(again.run({QDate(2025, 12, 31), QStringLiteral("x"), QStringLiteral("units/2027"), {}}).outcome.message,
              QString::fromUtf8(kRollOverAlreadyDone));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("units/2027"))));
}

TEST_F(RollOver, WithAFullListTheOldestRegistrationDropsOut) {
    post(1, 1, QStringLiteral("2025-06-01"), QStringLiteral("1110"), QStringLiteral("4010"), 100);
    UnitRegistry units(workspace.master);
    for (int code = 1; code < kMaxUnits; ++code)
        units.save({code, QStringLiteral("会計%1").arg(code), QStringLiteral("units/u%1/").arg(code)});
    const RollOverResult result = roll(QStringLiteral("units/2026"));
    ASSERT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
    EXPECT_EQ(result.unitCode, kMaxUnits - 1);
    const QStringList rows = registry();
    EXPECT_EQ(rows.first(), QStringLiteral("会計1|units/u1/"));
    EXPECT_EQ(rows[8], QStringLiteral("会計9|units/u9/"));
    EXPECT_EQ(rows.last(), QStringLiteral("令和8年度|units/2026/"));
}

TEST_F(RollOver, AFailureAtAnyStepLeavesEverythingAsItWas) {
    post(1, 1, QStringLiteral("2025-06-01"), QStringLiteral("1110"), QStringLiteral("4010"), 100);
    post(2, 1, QStringLiteral("2026-01-10"), QStringLiteral("6100"), QStringLiteral("1110"), 50);
    const QByteArray before = fileHash(oldDatabase());
    const QStringList units = registry();
    const QString target = QStringLiteral("made/deeper/2026");

    auto expectUntouched = [&](const std::string& what) {
        EXPECT_EQ(fileHash(oldDatabase()), before) << what;
        EXPECT_EQ(registry(), units) << what;
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("made")))) << what << ": folders made on the way";
    };

    for (RollOverStep step :
         {RollOverStep::Copy, RollOverStep::Compute, RollOverStep::CarryForward, RollOverStep::Vouchers,
          RollOverStep::FiscalStart, RollOverStep::Check, RollOverStep::Move, RollOverStep::Register}) {
        NewFiscalYear::setStepHook([step](RollOverStep now) {
            if (now == step) throw DbError(QStringLiteral("x"), QStringLiteral("step"), QStringLiteral("injected"));
        });
        const RollOverResult result = roll(target);
        const std::string name = "step " + std::to_string(static_cast<int>(step));
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error) << name;
        EXPECT_EQ(result.outcome.message, QString::fromUtf8(kRollOverFailed)) << name;
        EXPECT_EQ(result.unitCode, -1) << name;
        expectUntouched(name);
    }
    NewFiscalYear::setStepHook({});

    // A copy that arrives damaged is caught by the check after copying.
    BackupService::setCopyHook([](const QString& copied) {
        QFile file(copied + QStringLiteral("mdrE5Data.db"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(4096);
        file.write(QByteArray(4096, '\x55'));
    });
    const RollOverResult damaged = roll(target);
    EXPECT_EQ(damaged.outcome.kind, Outcome::Kind::Error);
    EXPECT_TRUE(damaged.outcome.message.startsWith(QString::fromUtf8(kRollOverFailed) + QLatin1Char('\n')))
        << damaged.outcome.message.toStdString();
    expectUntouched("damaged copy");
    BackupService::setCopyHook({});

    // Nothing left behind stands in the way of the run that succeeds.
    const RollOverResult result = roll(target);
    ASSERT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
    EXPECT_EQ(
        QDir(dir.file(QStringLiteral("made/deeper"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("2026")});
    EXPECT_EQ(fileHash(oldDatabase()), before);
}

}  // namespace

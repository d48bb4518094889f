#include "LargeJournal.h"

#include "accounts/ChartTemplates.h"
#include "store/AppState.h"
#include "store/Database.h"
#include "store/MakeTable.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"

#include <QDate>
#include <QDir>

#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <vector>

namespace mdr::bench {

QString largeJournalUnitFolder(const QString& folder) { return QDir(folder).filePath(QStringLiteral("unit")) + '/'; }

int createLargeJournal(const QString& folder, int lines, unsigned seed) {
    QDir().mkpath(largeJournalUnitFolder(folder));
    Database master;
    master.open(QDir(folder).filePath(QString::fromLatin1(kMasterDatabaseFile)));
    createHeadM(master);
    createMasterTables(master);

    Database unit;
    unit.open(largeJournalUnitFolder(folder) + QString::fromLatin1(kUnitDatabaseFile));
    createOrUpgradeUnitTables(unit);
    loadChartTemplate(unit, folder, 0);
    ensureHeadRow(unit);
    const QDate start(2025, 1, 1);
    setFiscalStart(unit, start);
    unit.exec(QStringLiteral("UPDATE Head SET PM5 = 0"));
    unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1 WHERE code IN ('4010', '5020', '6100')"));

    std::vector<QString> accounts;
    Statement codes = unit.prepare(QStringLiteral("SELECT code FROM kamoku WHERE FlgA = 0 AND code < '9000'"));
    while (codes.step()) accounts.push_back(codes.text(0));
    const QString descriptions[] = {QStringLiteral("仕入／東京商事"), QStringLiteral("売上／大阪物産"),
                                    QStringLiteral("電気代"), QStringLiteral("家賃　５月分"), QString()};

    std::mt19937 random(seed);
    auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    // Plan the voucher sizes first so the dates can spread evenly over the year.
    std::vector<int> sizes;
    for (int left = lines; left > 0;) {
        int size = std::min(left, 1 + pick(6));
        sizes.push_back(size);
        left -= size;
    }

    unit.exec(QStringLiteral("PRAGMA synchronous = OFF"));  // this connection only, while filling
    Transaction transaction(unit);
    Statement insert = unit.prepare(QStringLiteral(
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, "
        "tekiyou2, LflgS, RflgS, FlgV, FlgW, cnect, FlgX) "
        "VALUES (:s, :n, :d, :l, :r, '', '', :la, :ra, :t1, '', :ls, :rs, 0, 0, 0, 0)"));
    const int vouchers = static_cast<int>(sizes.size());
    for (int v = 0; v < vouchers; ++v) {
        const QDate date = start.addDays(static_cast<qint64>(v) * 365 / vouchers);
        for (int n = 1; n <= sizes[v]; ++n) {
            const qlonglong amount = 1 + pick(1000000);
            insert.bind(":s", v + 1)
                .bind(":n", n)
                .bind(":d", date)
                .bind(":l", accounts[pick(static_cast<int>(accounts.size()))])
                .bind(":r", accounts[pick(static_cast<int>(accounts.size()))])
                .bind(":la", amount)
                .bind(":ra", amount)
                .bind(":t1", descriptions[pick(5)])
                .bind(":ls", pick(3) == 0 ? QVariant(3) : QVariant())
                .bind(":rs", QVariant());
            insert.run();
        }
    }
    transaction.commit();
    unit.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return vouchers;
}

int createRealisticJournal(const QString& folder, int lines, DescriptionVariety variety, unsigned seed) {
    const int vouchers = createLargeJournal(folder, lines, seed);
    {
        Database master;
        master.open(QDir(folder).filePath(QString::fromLatin1(kMasterDatabaseFile)));
        UnitRegistry registry(master);
        registry.ensureRows();
        registry.save(UnitRow{0, QStringLiteral("令和7年度"), QStringLiteral("unit/")});
    }

    Database unit;
    unit.open(largeJournalUnitFolder(folder) + QString::fromLatin1(kUnitDatabaseFile));
    unit.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    Transaction transaction(unit);
    std::vector<QString> accounts;
    Statement codes =
        unit.prepare(QStringLiteral("SELECT code FROM kamoku WHERE FlgA = 0 AND code < '9000' ORDER BY code"));
    while (codes.step()) accounts.push_back(codes.text(0));
    // Descriptions: one of 2,400 customers, suppliers and expenses, each booked on its own pair of
    // accounts, then "／" and the voucher number; or no two alike (on the accounts as generated).
    if (variety == DescriptionVariety::Usual) {
        unit.exec(QStringLiteral("CREATE TEMP TABLE posting (i INTEGER PRIMARY KEY, code TEXT)"));
        unit.exec(
            QStringLiteral("INSERT INTO posting (i, code) SELECT row_number() OVER (ORDER BY code) - 1, code "
                           "FROM kamoku WHERE FlgA = 0 AND code < '9000'"));
        const int count = static_cast<int>(accounts.size());
        unit.prepare(QStringLiteral(
                         "UPDATE denpyou1 SET "
                         "Lcode = (SELECT code FROM posting WHERE i = ((SNo * 31 + Sub_No * 17) % 2400) % :n), "
                         "Rcode = (SELECT code FROM posting WHERE i = ((SNo * 31 + Sub_No * 17) % 2400 * 7 + 1) % :n), "
                         "tekiyou1 = CASE (SNo * 31 + Sub_No * 17) % 4 WHEN 0 THEN '仕入' WHEN 1 THEN '売上' "
                         "WHEN 2 THEN '経費' ELSE '振替' END || printf('%04d', (SNo * 31 + Sub_No * 17) % 2400) "
                         "|| '／' || SNo"))
            .bind(":n", count)
            .run();
        unit.exec(QStringLiteral("DROP TABLE temp.posting"));
    } else {
        unit.exec(QStringLiteral("UPDATE denpyou1 SET tekiyou1 = '請求No.' || rowid"));
    }
    // Seven accounts spread over the chart, each with three to five sub-accounts.
    const size_t step = std::max<size_t>(1, accounts.size() / 7);
    Statement sub = unit.prepare(QStringLiteral(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\", \"期首繰越\") VALUES (:k, :h, :n, :o)"));
    for (size_t i = 0; i < 7 && i * step < accounts.size(); ++i) {
        const QString& code = accounts[i * step];
        const int count = 3 + static_cast<int>(i % 3);
        unit.prepare(QStringLiteral("UPDATE kamoku SET FlgD = 1 WHERE code = :k")).bind(":k", code).run();
        for (int h = 1; h <= count; ++h)
            sub.bind(":k", code)
                .bind(":h", QStringLiteral("%1").arg(h, 3, 10, QLatin1Char('0')))
                .bind(":n", QStringLiteral("補助%1").arg(h))
                .bind(":o", h == 1 ? QVariant() : QVariant(h * 10000))
                .run();
        for (const char* side : {"L", "R"})
            unit.prepare(QStringLiteral("UPDATE denpyou1 SET %1Hcode = printf('%03d', 1 + (SNo + Sub_No) % :n) "
                                        "WHERE %1code = :k")
                             .arg(QLatin1String(side)))
                .bind(":n", count)
                .bind(":k", code)
                .run();
    }
    unit.exec(QStringLiteral("UPDATE denpyou1 SET FlgU = CASE WHEN SNo % 100 = 0 THEN 1 ELSE 0 END"));
    // One voucher in fifty was entered late, with a date ten days before its neighbours.
    unit.exec(
        QStringLiteral("UPDATE denpyou1 SET hizuke = max('2025-01-01', date(hizuke, '-10 days')) "
                       "WHERE SNo % 50 = 0"));
    transaction.commit();
    unit.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return vouchers;
}

std::int64_t bareJournalChecksum = 0;

std::int64_t bareJournalPass(const Database& unit) {
    static std::int64_t sums[10000][2];
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(unit.handle(),
                       "SELECT hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, LflgS, RflgS, "
                       "FlgU FROM denpyou1",
                       -1, &stmt, nullptr);
    auto codeOf = [&](int column) {
        const unsigned char* text = sqlite3_column_text(stmt, column);
        if (!text || sqlite3_column_bytes(stmt, column) != 4) return 0;
        return (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    };
    std::int64_t lines = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sums[codeOf(1)][0] += sqlite3_column_int64(stmt, 5);
        sums[codeOf(2)][1] += sqlite3_column_int64(stmt, 6);
        ++lines;
    }
    sqlite3_finalize(stmt);
    bareJournalChecksum = sums[1110][0] + sums[1110][1];  // the sums stay part of the work
    return lines;
}

}  // namespace mdr::bench

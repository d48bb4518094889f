#include "LargeJournal.h"

#include "accounts/ChartTemplates.h"
#include "store/AppState.h"
#include "store/Database.h"
#include "store/MakeTable.h"
#include "store/UnitSettings.h"

#include <QDate>
#include <QDir>

#include <sqlite3.h>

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

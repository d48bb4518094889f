// The yardstick of the whole-process benchmarks: the least a program can do to compute the
// balances of a unit. It opens the unit database with the SQLite C API, reads every journal
// line once (the columns the balance computation reads) adding the two amounts into an array
// by account code, and writes the sums back into the chart in one transaction.
//
//   bare_calc UNIT_DATABASE

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>

namespace {

int codeOf(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text || sqlite3_column_bytes(stmt, column) != 4) return 0;
    return (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
}

bool run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bare_calc UNIT_DATABASE\n", stderr);
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    static std::int64_t sums[10000][2];
    static bool used[10000];
    sqlite3_stmt* stmt = nullptr;
    run(db, "BEGIN IMMEDIATE");
    sqlite3_prepare_v2(db,
                       "SELECT hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, LflgS, RflgS, "
                       "FlgU FROM denpyou1",
                       -1, &stmt, nullptr);
    std::int64_t lines = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int debit = codeOf(stmt, 1), credit = codeOf(stmt, 2);
        sums[debit][0] += sqlite3_column_int64(stmt, 5);
        sums[credit][1] += sqlite3_column_int64(stmt, 6);
        used[debit] = used[credit] = true;
        ++lines;
    }
    sqlite3_finalize(stmt);

    sqlite3_prepare_v2(db, "UPDATE kamoku SET \"借方\" = ?1, \"貸方\" = ?2 WHERE code = printf('%04d', ?3)", -1, &stmt,
                       nullptr);
    for (int code = 1000; code < 10000; ++code) {
        if (!used[code]) continue;
        sqlite3_bind_int64(stmt, 1, sums[code][0]);
        sqlite3_bind_int64(stmt, 2, sums[code][1]);
        sqlite3_bind_int(stmt, 3, code);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    const bool committed = run(db, "COMMIT");
    sqlite3_close(db);
    if (!committed) return 1;
    return lines > 0 ? 0 : 1;
}

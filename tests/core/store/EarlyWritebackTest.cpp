// Handing a database file's changed pages to the disk ahead of the commit: it finds the
// connection's own file, and the transaction goes on and commits as ever.

#include "store/EarlyWriteback.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(EarlyWriteback, FindsTheConnectionsFileAndLeavesTheTransactionAsItWas) {
    test::TempProgramDir dir;
    Database db;
    dir.openMaster(db);
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    {
        Transaction transaction(db);
        EarlyWriteback writeback(db);
        EXPECT_TRUE(writeback.found());
        for (int i = 0; i < 3; ++i) {
            db.exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(i));
            writeback.start();
        }
        transaction.commit();
    }
    {
        Transaction abandoned(db);
        EarlyWriteback writeback(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (9)"));
        writeback.start();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(a) FROM t")).toString(), QStringLiteral("0,1,2"));

    Database memory;
    memory.open(QStringLiteral(":memory:"));
    EarlyWriteback none(memory);
    EXPECT_FALSE(none.found());
    none.start();
}

}  // namespace
}  // namespace mdr

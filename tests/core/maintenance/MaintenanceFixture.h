#pragma once
// A program folder with one registered, selected unit holding a few vouchers, a note file and a
// subfolder: what the backup, repair and table copy work on.

#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace mdr::test {

class MaintenanceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.openMaster();
        workspace.state.companyName = QStringLiteral("ミドリ商店");
        UnitRegistry registry(workspace.master);
        registry.ensureRows();
        registry.save({0, QStringLiteral("令和7年度"), QStringLiteral("units/2025/")});
        select(0, QStringLiteral("令和7年度"));
        workspace.unit.exec(QStringLiteral(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1) VALUES "
            "(1, 1, '2025-04-01', '5110', '1110', 1000, 1000, '仕入'),"
            "(2, 1, '2025-04-02', '6100', '1110', 250.5, 250.5, '水道代')"));
        writeFile(QStringLiteral("units/2025/Memo1.rih"), "memo");
        QDir().mkpath(dir.file(QStringLiteral("units/2025/sub")));
        writeFile(QStringLiteral("units/2025/sub/note.txt"), "note");
    }

    // Selects the registered unit at `index` as the main menu does.
    void select(int index, const QString& name) {
        QVector<UnitRow> rows = UnitRegistry(workspace.master).list();
        for (int i = 0; i < rows.size() && i < kUnitListSize; ++i) workspace.state.unitPathList[i] = rows[i].path;
        Outcome outcome = selectUnit(workspace, index, name, [this] {
            beginInitialSettings(workspace.unit, QDate(2025, 1, 1));
            finishInitialSettings(workspace.unit, workspace.master, {}, workspace.state);
        });
        ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    }

    void writeFile(const QString& relative, const QByteArray& bytes) const {
        QFile file(dir.file(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Every row of a table, one text line each, in rowid order.
    static QStringList rows(const Database& db, const QString& table) {
        Statement statement = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(table)));
        QStringList lines;
        while (statement.step()) {
            QStringList fields;
            for (int i = 0; i < statement.columnCount(); ++i) fields << statement.value(i).toString();
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    }

    // Overwrites one page of a database file with garbage.
    static void damagePage(const QString& file, int page) {
        Database db;
        db.openExisting(file);
        const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        db.close();
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
        ASSERT_TRUE(raw.seek(pageSize * (page - 1)));
        raw.write(QByteArray(static_cast<int>(pageSize), '\x55'));
    }

    TempProgramDir dir;
    Workspace workspace{dir.path()};
};

}  // namespace mdr::test

/*
 * Sets up one unit for the year-end tests: SetUp opens the master database, registers unit 0 under
 * units/2025/, selects it the way the main menu does and then loads chart template 0 into the
 * opened unit, so every test starts from the same chart with empty balances. The helpers then work
 * on that unit's rows directly: set and value address a kamoku row by its code, or a hojokamoku
 * row by "code/sub". addSubAccount also flags the parent account, post writes voucher lines into
 * denpyou1, and fileHash lets a test check whether a file's bytes changed.
 */
#pragma once
// A program folder with one registered, selected unit on the built-in chart for sole
// proprietors: what the opening balances, previous-year figures and year-end work on.

#include "accounts/ChartTemplates.h"
#include "common/Money.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

namespace mdr::test {

class YearEndFixture : public ::testing::Test {
protected:
    // The order matters: the registry needs the opened master, selection needs the registered row,
    // and the chart template can only be loaded into the unit database that selection opened.
    void SetUp() override {
        workspace.openMaster();
        UnitRegistry registry(workspace.master);
        registry.ensureRows();
        registry.save({0, QStringLiteral("令和7年度"), QStringLiteral("units/2025/")});
        select(0, QStringLiteral("令和7年度"), fiscalStart);
        loadChartTemplate(workspace.unit, workspace.state.programDir, 0);
    }

    // Selects the registered unit at `index` as the main menu does; a new unit gets `start`.
    void select(int index, const QString& name, QDate start = QDate(2025, 1, 1)) {
        QVector<UnitRow> rows = UnitRegistry(workspace.master).list();
        // Copies the registered paths into state.unitPathList, capped at kUnitListSize, so that
        // selectUnit finds the same list the menu would have filled in.
        for (int i = 0; i < rows.size() && i < kUnitListSize; ++i) workspace.state.unitPathList[i] = rows[i].path;
        // For a new unit the callback runs three steps in order: begin the initial settings, store
        // the fiscal start, then finish, which writes to both the unit and the master and updates
        // the workspace state.
        Outcome outcome = selectUnit(workspace, index, name, [&] {
            beginInitialSettings(workspace.unit, start);
            setFiscalStart(workspace.unit, start);
            finishInitialSettings(workspace.unit, workspace.master, {}, workspace.state);
        });
        // ASSERT inside a helper only ends this helper, so a failed selection shows up as a fatal
        // failure reported from SetUp.
        ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    }

    // Binds the value as given, so passing an empty QVariant writes NULL; for a table other than
    // kamoku the row is matched on kamoku_CD || '/' || hojo_CD, so code must look like "1120/001".
    void set(const QString& code, const char* column, const QVariant& value, const char* table = "kamoku") const {
        const bool account = QLatin1String(table) == QLatin1String("kamoku");
        Statement update = workspace.unit.prepare(
            QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3 = :c")
                .arg(QString::fromLatin1(table), quoteIdentifier(QString::fromUtf8(column)),
                     account ? QStringLiteral("code") : QStringLiteral("kamoku_CD || '/' || hojo_CD")));
        update.bind(":v", value).bind(":c", code).run();
    }

    // A column of a kamoku row ("code") or a hojokamoku row ("code/sub") as plain text; NULL is "-".
    static QString value(const Database& db, const QString& code, const char* column) {
        // A slash in the code chooses the hojokamoku row, e.g. "1120/001" matches kamoku_CD 1120
        // and hojo_CD 001.
        const bool account = !code.contains(QLatin1Char('/'));
        Statement row =
            db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c")
                           .arg(quoteIdentifier(QString::fromUtf8(column)),
                                account ? QStringLiteral("kamoku") : QStringLiteral("hojokamoku"),
                                account ? QStringLiteral("code") : QStringLiteral("kamoku_CD || '/' || hojo_CD")));
        row.bind(":c", code);
        // A missing row returns a readable "no row <code>" string, so a test fails with a clear
        // mismatch instead of reading an empty result.
        if (!row.step()) return QStringLiteral("no row ") + code;
        if (row.isNull(0)) return QStringLiteral("-");
        // Numeric values go through Money, so 1200 stored in any numeric form prints as "1200";
        // anything Money cannot read is returned as its text.
        if (std::optional<Money> money = Money::fromVariant(row.value(0))) return money->toPlainString();
        return row.text(0);
    }
    QString value(const QString& code, const char* column) const { return value(workspace.unit, code, column); }

    // Inserts only the code, sub code and name, then sets the parent's FlgD to 1, which is what
    // marks an account as fed by its sub-accounts in the tests.
    void addSubAccount(const QString& code, const QString& sub, const QString& name) const {
        Statement insert = workspace.unit.prepare(
            QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES (:c, :h, :n)"));
        insert.bind(":c", code).bind(":h", sub).bind(":n", name).run();
        set(code, "FlgD", 1);
    }

    // One voucher line; a voucher of several lines passes the same number.
    void post(int sno, int line, const QString& date, const QString& debit, const QString& credit, qlonglong amount,
              const QString& debitSub = {}, const QString& creditSub = {}) const {
        // Writes the same amount to Lkingaku and Rkingaku, sets FlgU to 0, and uses the
        // description "伝票<SNo>".
        Statement insert = workspace.unit.prepare(QStringLiteral(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, "
            "FlgU) VALUES (:s, :l, :d, :lc, :rc, :lh, :rh, :a, :a, :t, 0)"));
        // Empty sub-account codes are bound as NULL rather than as an empty string.
        auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        insert.bind(":s", sno).bind(":l", line).bind(":d", date).bind(":lc", debit).bind(":rc", credit);
        insert.bind(":lh", orNull(debitSub)).bind(":rh", orNull(creditSub)).bind(":a", amount);
        insert.bind(":t", QStringLiteral("伝票%1").arg(sno)).run();
    }

    static QByteArray fileHash(const QString& path) {
        QFile file(path);
        // An unreadable or missing file gives an empty hash, which differs from the hash of any
        // readable file.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Used by SetUp as the start date of the new unit's fiscal year.
    QDate fiscalStart{2025, 1, 1};
    TempProgramDir dir;
    // Declared after dir, so dir is constructed first and its path exists when the workspace is
    // built.
    Workspace workspace{dir.path()};
};

}  // namespace mdr::test

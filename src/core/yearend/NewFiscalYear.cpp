#include "yearend/NewFiscalYear.h"

#include "common/Folders.h"
#include "common/Log.h"
#include "engine/BalanceEngine.h"
#include "journal/JournalColumns.h"
#include "journal/JournalHistory.h"
#include "maintenance/BackupService.h"
#include "maintenance/DatabaseCopy.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace mdr {

namespace {

constexpr char kMasterSchema[] = "yearend_master";
constexpr char kNumbersTable[] = "yearend_numbers";

NewFiscalYear::StepHook& stepHook() {
    static NewFiscalYear::StepHook hook;
    return hook;
}

void begin(RollOverStep step) {
    if (stepHook()) stepHook()(step);
}

// A failure on the way, with the plain reason the user is told (may be empty).
struct StepFailed : std::runtime_error {
    StepFailed(const QString& technical, QString plain)
        : std::runtime_error(technical.toStdString()), reason(std::move(plain)) {}
    QString reason;
};

QString withoutTrailingSeparators(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// The folders of `folder`'s ancestry that do not exist yet, outermost first.
QStringList missingAncestors(const QString& folder) {
    QStringList missing;
    QString path = QFileInfo(folder).absolutePath();
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path) break;
        path = parent;
    }
    return missing;
}

// The master database attached to the copy for as long as it lives, by its absolute file name
// as a bound parameter. Made outside a transaction.
class AttachedMaster {
public:
    AttachedMaster(const Database& db, const QString& file) : db_(db) {
        Statement attach = db_.prepare(QStringLiteral("ATTACH DATABASE :file AS %1").arg(QLatin1String(kMasterSchema)));
        attach.bind(":file", file).run();
    }
    ~AttachedMaster() {
        try {
            db_.exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(kMasterSchema)));
        } catch (const DbError&) {
            // Closing the connection ends the attachment as well.
        }
    }
    AttachedMaster(const AttachedMaster&) = delete;
    AttachedMaster& operator=(const AttachedMaster&) = delete;

private:
    const Database& db_;
};

const char* const kBalanceColumns =
    "\"前残高\" = NULL, \"借方\" = NULL, \"貸方\" = NULL, \"残高\" = NULL, "
    "\"残高合計\" = NULL, \"差異\" = NULL, \"比\" = NULL";

// The closing balances become the next year's opening balances and previous-year figures.
void carryForward(const Database& db) {
    const QString clear = QString::fromUtf8(kBalanceColumns);
    db.exec(QStringLiteral("UPDATE kamoku SET \"期首繰越\" = \"残高合計\", %1 WHERE FlgB = 1").arg(clear));
    // The profit line's amount goes to the line before it; the memo line carries nothing.
    struct Line {
        qint64 rowId;
        int flgE;
        std::optional<Money> opening;
    };
    std::vector<Line> lines;
    {
        Statement query =
            db.prepare(QStringLiteral("SELECT rowid, FlgE, \"期首繰越\" FROM kamoku ORDER BY FlgC, FlgB, code"));
        while (query.step())
            lines.push_back(
                {query.int64(0), query.isNull(1) ? -1 : query.integer(1), Money::fromVariant(query.value(2))});
    }
    Statement store = db.prepare(QStringLiteral("UPDATE kamoku SET \"期首繰越\" = :v WHERE rowid = :id"));
    auto write = [&](const Line& line) {
        store.bind(":v", line.opening ? line.opening->toVariant() : QVariant()).bind(":id", line.rowId).run();
    };
    Statement flgB = db.prepare(QStringLiteral("SELECT FlgB FROM kamoku WHERE rowid = :id"));
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (line.flgE != engine::kBalanceSheetProfit && line.flgE != engine::kProfitMemo) continue;
        flgB.bind(":id", line.rowId);
        const bool balanceSheet = flgB.step() && flgB.integer(0) == engine::kBalanceSheet;
        flgB.reset();
        if (!balanceSheet) continue;
        if (line.flgE == engine::kBalanceSheetProfit && i > 0 && line.opening) {
            Line& previous = lines[i - 1];
            previous.opening = previous.opening.value_or(Money()) + *line.opening;
            write(previous);
        }
        line.opening.reset();
        write(line);
    }
    db.exec(QStringLiteral("UPDATE hojokamoku SET \"期首繰越\" = \"残高合計\", \"予算\" = NULL, %1 "
                           "WHERE kamoku_CD IN (SELECT code FROM kamoku WHERE FlgB = 1)")
                .arg(clear));
    db.exec(QStringLiteral("UPDATE kamoku SET \"当初予算\" = \"残高合計\", \"補正額１\" = NULL, \"補正額２\" = NULL, "
                           "\"補正額３\" = NULL, \"補正額４\" = NULL, \"補正額５\" = NULL, \"予算\" = NULL, "
                           "\"予算増減額\" = NULL, \"期首繰越\" = NULL, %1 WHERE FlgB IN (2, 3)")
                .arg(clear));
    db.exec(QStringLiteral("UPDATE hojokamoku SET \"予算\" = NULL, \"期首繰越\" = NULL, %1 "
                           "WHERE kamoku_CD IN (SELECT code FROM kamoku WHERE FlgB IN (2, 3))")
                .arg(clear));
}

// Removes the closed year's vouchers and numbers the rest. Renumbering goes through the
// scratch table tmpDenpyo of the attached master database.
void keepLaterVouchers(const Database& db, QDate closingDate, VoucherNumbering numbering) {
    if (numbering == VoucherNumbering::Continue) {
        Statement remove = db.prepare(QStringLiteral("DELETE FROM main.denpyou1 WHERE hizuke <= :d"));
        remove.bind(":d", closingDate).run();
        return;
    }
    const std::vector<JournalColumn> columns = journalColumns(db);
    const std::vector<JournalColumn> scratchColumns =
        journalColumns(db, QStringLiteral("tmpDenpyo"), QString::fromLatin1(kMasterSchema));
    QStringList names, scratchNames;
    for (const JournalColumn& column : columns) names << column.name.toLower();
    for (const JournalColumn& column : scratchColumns) scratchNames << column.name.toLower();
    if (names.isEmpty() || names != scratchNames)
        throw DbError(db.path(), QStringLiteral("tmpDenpyo"), QStringLiteral("tmpDenpyo does not match denpyou1"));

    const QString numbers = QStringLiteral("temp.%1").arg(QLatin1String(kNumbersTable));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(numbers));
    db.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, n INTEGER, m INTEGER)").arg(numbers));
    {
        const QString order = numbering == VoucherNumbering::ByDate ? QStringLiteral("hizuke, SNo, Sub_No")
                                                                    : QStringLiteral("SNo, Sub_No");
        Statement read = db.prepare(
            QStringLiteral("SELECT rowid, quote(SNo), quote(hizuke) FROM main.denpyou1 WHERE hizuke > :d ORDER BY %1")
                .arg(order));
        read.bind(":d", closingDate);
        Statement number = db.prepare(QStringLiteral("INSERT INTO %1 (id, n, m) VALUES (:id, :n, :m)").arg(numbers));
        qint64 voucher = 0, line = 0;
        QString previousSNo, previousDate;
        while (read.step()) {
            const QString sno = read.text(1), date = read.text(2);
            if (voucher == 0 || sno != previousSNo || date != previousDate) {
                ++voucher;
                line = 1;
                previousSNo = sno;
                previousDate = date;
            } else {
                ++line;
            }
            number.bind(":id", read.int64(0)).bind(":n", voucher).bind(":m", line).run();
        }
    }
    QStringList list, selected;
    for (const JournalColumn& column : columns) {
        const QString quoted = quoteIdentifier(column.name);
        list << quoted;
        if (column.name.compare(QLatin1String("SNo"), Qt::CaseInsensitive) == 0)
            selected << QStringLiteral("n.n");
        else if (column.name.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) == 0)
            selected << QStringLiteral("n.m");
        else
            selected << QStringLiteral("d.") + quoted;
    }
    const QString scratch = QStringLiteral("%1.tmpDenpyo").arg(QLatin1String(kMasterSchema));
    const QString columnList = list.join(QStringLiteral(", "));
    db.exec(QStringLiteral("DELETE FROM %1").arg(scratch));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM main.denpyou1 AS d JOIN %4 AS n ON n.id = d.rowid")
                .arg(scratch, columnList, selected.join(QStringLiteral(", ")), numbers));
    db.exec(QStringLiteral("DELETE FROM main.denpyou1"));
    db.exec(QStringLiteral("INSERT INTO main.denpyou1 (%1) SELECT %1 FROM %2").arg(columnList, scratch));
    db.exec(QStringLiteral("DELETE FROM %1").arg(scratch));
    db.exec(QStringLiteral("DROP TABLE %1").arg(numbers));
}

// The new unit takes the row after the last registered one; with a full list the oldest
// registration drops out first. Returns the row's code.
int registerUnit(const Database& master, const QString& name, const QString& folder) {
    UnitRegistry registry(master);
    registry.ensureRows();
    Transaction transaction(master);
    QVector<UnitRow> rows = registry.list();
    if (rows.isEmpty()) throw DbError(master.path(), QStringLiteral("BUMON"), QStringLiteral("no rows"));
    if (!rows.last().path.trimmed().isEmpty()) {
        for (int i = 0; i + 1 < rows.size(); ++i) {
            rows[i].name = rows[i + 1].name;
            rows[i].path = rows[i + 1].path;
        }
        rows.last().name.clear();
        rows.last().path.clear();
        for (const UnitRow& row : rows) registry.save(row);
    }
    int free = 0;
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].path.trimmed().isEmpty()) free = i + 1;
    rows[free].name = name;
    rows[free].path = folder;
    registry.save(rows[free]);
    transaction.commit();
    return rows[free].code;
}

RollOverResult stopped(Outcome outcome) { return {std::move(outcome), -1, {}}; }

Outcome failedWith(const QString& reason) {
    return Outcome::error(QString::fromUtf8(kRollOverFailed) +
                          (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
}

}  // namespace

NewFiscalYear::NewFiscalYear(Workspace& workspace) : workspace_(workspace) {}

void NewFiscalYear::setStepHook(StepHook hook) { stepHook() = std::move(hook); }

QString NewFiscalYear::currentName() const {
    return workspace_.unit.scalar(QStringLiteral("SELECT \"施設名\" FROM Head LIMIT 1")).toString();
}

QString NewFiscalYear::currentFolder() const { return workspace_.state.unitDataPath; }

QDate NewFiscalYear::fiscalStart() const { return readHead(workspace_.unit).fiscalStart; }

QDate NewFiscalYear::proposedClosingDate(QDate start) {
    if (!start.isValid()) return {};
    if (start.month() == 1) return QDate(start.year(), 12, 31);
    return QDate(start.year() + 1, start.month(), 1).addDays(-1);
}

bool NewFiscalYear::folderAcceptable(const QString& folder) {
    if (folder.trimmed().isEmpty()) return false;
    for (QChar c : folder)
        if (QStringLiteral("*;<>?").contains(c)) return false;
    return true;
}

bool NewFiscalYear::alreadyRolledOver(QDate closingDate) const {
    Statement count = workspace_.unit.prepare(QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE hizuke <= :d"));
    count.bind(":d", closingDate);
    return count.step() && count.int64(0) == 0;
}

RollOverResult NewFiscalYear::run(const RollOverRequest& request, const RollOverProgress& progress) const {
    if (alreadyRolledOver(request.closingDate))
        return stopped(Outcome::warning(QString::fromUtf8(kRollOverAlreadyDone)));
    if (!folderAcceptable(request.folder)) return stopped(Outcome::warning(QString::fromUtf8(kRollOverBadPath)));
    const QString registered = withTrailingSeparator(normalizeSeparators(request.folder.trimmed()));
    const QString target =
        withoutTrailingSeparators(QDir::cleanPath(resolveFolder(workspace_.state.programDir, registered)));
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return stopped(Outcome::warning(QString::fromUtf8(kRollOverFolderExists)));

    // Folders made on the way, so that a failure can take them away again.
    const QStringList madeParents = missingAncestors(target);
    bool moved = false;
    auto undo = [&] {
        if (moved) QDir(target).removeRecursively();
        for (auto it = madeParents.rbegin(); it != madeParents.rend(); ++it) QDir().rmdir(*it);
    };

    try {
        const QString parent = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(parent))
            throw StepFailed(QStringLiteral("cannot make ") + parent, QString::fromUtf8(kBackupTargetNotWritable));
        QTemporaryDir work(parent + QStringLiteral("/.newyear-XXXXXX"));
        if (!work.isValid())
            throw StepFailed(QStringLiteral("no temporary folder in ") + parent,
                             QString::fromUtf8(kBackupTargetNotWritable));

        // The copy, checked file by file.
        begin(RollOverStep::Copy);
        const BackupResult copied = BackupService(workspace_).run(work.path(), work.path(), progress);
        if (!copied.outcome.ok()) {
            const QString reason = copied.outcome.message.section(QLatin1Char('\n'), 1);
            throw StepFailed(copied.outcome.message, reason);
        }
        const QString copyFolder = copied.writtenFolder;
        const QString copyFile = copyFolder + QString::fromLatin1(kUnitDatabaseFile);

        {
            Database copy;
            copy.openExisting(copyFile);
            AttachedMaster attached(copy, QFileInfo(workspace_.masterPath()).absoluteFilePath());
            JournalHistory::attach(copy);
            Transaction transaction(copy);
            HistoryScope history(copy, kHistoryNewFiscalYear, true);

            begin(RollOverStep::Compute);
            const HeadSettings head = readHead(copy);
            AppState state = workspace_.state;
            state.taxBasis = head.taxBasis;
            state.roundingMode = head.rounding;
            state.adjustmentMode = 0;  // every voucher of the year counts
            computeBalances(copy, state, head.fiscalStart, head.fiscalStart, request.closingDate);

            begin(RollOverStep::CarryForward);
            carryForward(copy);

            begin(RollOverStep::Vouchers);
            keepLaterVouchers(copy, request.closingDate, request.numbering);

            begin(RollOverStep::FiscalStart);
            Statement start = copy.prepare(QStringLiteral("UPDATE Head SET \"会計期首\" = :d"));
            start.bind(":d", head.fiscalStart.addYears(1)).run();
            transaction.commit();
        }

        begin(RollOverStep::Check);
        const QStringList problems = integrityProblems(copyFile);
        if (!problems.isEmpty())
            throw StepFailed(problems.join(QLatin1Char(' ')),
                             QString::fromUtf8(kBackupCopyDamaged).arg(QString::fromLatin1(kUnitDatabaseFile)));

        begin(RollOverStep::Move);
        if (!QDir().rename(withoutTrailingSeparators(copyFolder), target))
            throw StepFailed(QStringLiteral("cannot move the copy to ") + target,
                             QString::fromUtf8(kBackupTargetNotWritable));
        moved = true;

        begin(RollOverStep::Register);
        const int code = registerUnit(workspace_.master, request.unitName, registered);
        return {Outcome::information(QString::fromUtf8(kRollOverDone)), code, registered};
    } catch (const StepFailed& failure) {
        undo();
        Log::write(QStringLiteral("new fiscal year: ") + QString::fromStdString(failure.what()));
        return stopped(failedWith(failure.reason));
    } catch (const DbError& error) {
        undo();
        Log::write(QStringLiteral("new fiscal year: ") + QString::fromStdString(error.what()));
        return stopped(failedWith(error.plainReason()));
    } catch (const std::exception& error) {
        undo();
        Log::write(QStringLiteral("new fiscal year: ") + QString::fromStdString(error.what()));
        return stopped(failedWith({}));
    }
}

}  // namespace mdr

#pragma once
// "破損ファイルの修復": rebuilds the indexes of the unit database and of the master database,
// then checks both with PRAGMA integrity_check and says in plain words what it found.

#include "common/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace mdr {

class Workspace;

inline constexpr char kRepairDone[] = "データ修復及びインデックスの再構築が終わりました。";
inline constexpr char kRepairSound[] = "%1：異常はありません。";
inline constexpr char kRepairDamaged[] =
    "%1：破損が見つかりました（%2 件）。障害が生じる前にバックアップをしたデータで復旧させてください。";
inline constexpr char kRepairUnreadable[] =
    "%1：データベースとして読めません。障害が生じる前にバックアップをしたデータで復旧させてください。";

// Asked when the unit chosen in the menu cannot be read because its database is damaged.
inline constexpr char kOfferRepair[] =
    "選択した会計のデータファイルが破損しています。\n破損ファイルの修復を実行しますか？";

class DbError;
// The failure says the database is damaged or is no database at all.
bool isDamagedDatabase(const DbError& error);

// What the check found in one database.
struct IntegrityReport {
    QString database;      // the file name, e.g. "mdrE5Data.db"
    bool readable = true;  // false when the check itself could not run
    QStringList problems;  // the lines of PRAGMA integrity_check other than "ok"
    bool sound() const { return readable && problems.isEmpty(); }
    QString plainWords() const;
};

struct RepairResult {
    // Information when every database is sound, a warning otherwise; the message holds the
    // final text and one line per database.
    Outcome outcome;
    QVector<IntegrityReport> reports;
};

class RepairService {
public:
    explicit RepairService(Workspace& workspace);

    // Unit database first (when one is open), then the master database. A table that is
    // missing or cannot be reindexed is passed over, as is the unit database when none is open.
    RepairResult run() const;
    // The same for the unit whose folder was last chosen but could not be opened for use: its
    // database is opened for the repair alone and closed again.
    RepairResult runOnChosenUnit() const;

private:
    static Outcome summarize(const QVector<IntegrityReport>& reports);

    Workspace& workspace_;
};

}  // namespace mdr

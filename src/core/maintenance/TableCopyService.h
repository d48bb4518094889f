#pragma once
// "データファイルコピー": replaces one table of the selected unit's database by the same table
// of another database file, creating it from that file's definition when the unit lacks it.
// The table name must be one of the other file's tables; the whole copy is one transaction, so
// a failed copy leaves the unit's table as it was.

#include "common/Outcome.h"

#include <QString>
#include <QStringList>

namespace mdr {

class Workspace;

// Asked before a table is replaced (the screen's Yes/No, the CLI's --yes).
inline constexpr char kTableCopyQuestion[] =
    "テーブル \"%1\" の全ての行を、コピー元のデータベースの行で置き換えます。よろしいですか？";
inline constexpr char kChooseTable[] = "コピーするテーブルを選択してください。";
inline constexpr char kTableCopied[] = "テーブル \"%1\" のコピーが完了しました。";
inline constexpr char kTableCopySourceUnreadable[] = "コピー元のデータベースを開けません。";
inline constexpr char kTableNotInSource[] = "コピー元のデータベースにテーブル \"%1\" がありません。";
inline constexpr char kTableCopyFailed[] = "テーブル \"%1\" をコピーできませんでした。テーブルは元のままです。";

class TableCopyService {
public:
    explicit TableCopyService(Workspace& workspace);

    // The names of the tables of another database file, in the order of its catalogue. Throws
    // DbError when the file cannot be read as a database.
    QStringList tablesOf(const QString& file) const;

    // Copies the table of the file over the unit's table of the same name.
    Outcome copyTable(const QString& file, const QString& table) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

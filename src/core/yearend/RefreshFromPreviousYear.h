#pragma once
// Refresh of the selected unit's opening balances and previous-year figures from an older
// unit's database: the closing balances of its balance-sheet accounts and sub-accounts become
// the opening balances here, those of its profit and loss accounts the previous-year figures.
// The older database is only read; the three updates run in one transaction.

#include "common/Outcome.h"

#include <QString>

namespace mdr {

class Workspace;

inline constexpr char kRefreshNotice[] =
    "前年度会計のフォルダを指定してください。\n念のため前年度の決算書を実行してからこの処理を実行してください。\n"
    "繰り返して実行しても構いませんが、\nデータのバックアップコピーを行ってから実行してください。";
inline constexpr char kRefreshNoPath[] = "データパス名が設定されていないので、実行できません。";
inline constexpr char kRefreshDone[] = "データのコピーが完了しました。";
// Followed by the reason.
inline constexpr char kRefreshError[] = "エラーが発生しました: ";
// Our own reason when the older unit's database is not there.
inline constexpr char kRefreshNoDatabase[] = "前年度会計のデータベースが見つかりません。";
inline constexpr char kRefreshNotADatabase[] = "前年度会計のデータベースを読めません。";

class RefreshFromPreviousYear {
public:
    explicit RefreshFromPreviousYear(Workspace& workspace);

    // The older unit's database for what the field holds: a folder gives its unit database, a
    // database file chosen with the browse button is taken as it is. Relative paths lie under
    // the program folder. Empty for an empty field.
    QString databaseFile(const QString& folderOrFile) const;
    // The refresh; Information kRefreshDone, or the error with its reason.
    Outcome run(const QString& folderOrFile) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

#pragma once
// Backup of the selected unit's data folder into a new, time-stamped folder under a base folder
// the user chooses. Databases are copied with SQLite's online backup API, other files byte for
// byte; the copy is checked (every file there with its size and contents, every copied database
// sound) before success is reported. A backup folder is restored by registering the copied unit
// folder as a unit.

#include "common/Outcome.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace mdr {

class Workspace;

inline constexpr char kBackupDone[] = "データのバックアップは終わりました。";
inline constexpr char kBackupWhere[] = "保存先は　%1　のフォルダの中です。";
inline constexpr char kBackupPathRefused[] = "保存先のデータパス名が正しくないので、確かめてください。";
inline constexpr char kBackupFailed[] = "データのバックアップが出来ませんでした。";
inline constexpr char kBackupTargetNotWritable[] = "保存先のフォルダを作成できないか、書き込めません。";
inline constexpr char kBackupTargetInsideSource[] = "保存先がデータフォルダの中にあります。";
inline constexpr char kBackupSourceMissing[] = "データフォルダが見つかりません。";
inline constexpr char kBackupFileNotCopied[] = "コピーできなかったファイルがあります: %1";
inline constexpr char kBackupCopyDiffers[] = "コピーしたファイルが元のファイルと一致しません: %1";
inline constexpr char kBackupCopyDamaged[] = "コピーしたデータベースが壊れています: %1";
// The folder proposed under the home folder while no base folder has been chosen.
inline constexpr char kBackupDefaultFolderName[] = "青色申告ミドリ5保存";

using CopyProgress = std::function<void(qint64 done, qint64 total)>;

struct BackupResult {
    Outcome outcome;
    // The unit folder as it arrived in the target (target/<unit folder name>/); empty on failure.
    QString writtenFolder;
};

class BackupService {
public:
    explicit BackupService(Workspace& workspace);

    // The selected unit's data folder as the screen shows it (ending in "/").
    QString sourceFolder() const;
    // The base folder chosen last time (HeadM.PathName2), or the proposal when none was.
    QString storedBaseFolder() const;
    void storeBaseFolder(const QString& baseFolder) const;

    // The base folder without its trailing separator, then "/" and the time as
    // 2025年03月05日14時07分; empty for an empty base folder.
    static QString targetFolder(const QString& baseFolder, const QDateTime& now);
    // The path check before copying: a drive letter without a root, a target shorter than 2
    // characters and a base folder shorter than 2 characters are refused.
    static bool pathAcceptable(const QString& baseFolder, const QString& target);

    // Checks the paths, copies the unit folder into the target and checks the copy. A relative
    // target lies under the program folder.
    BackupResult run(const QString& baseFolder, const QString& target, const CopyProgress& progress = {}) const;

    // Test seam: called with the copied unit folder after copying and before the check.
    using CopyHook = std::function<void(const QString& copiedFolder)>;
    static void setCopyHook(CopyHook hook);

private:
    Workspace& workspace_;
};

}  // namespace mdr

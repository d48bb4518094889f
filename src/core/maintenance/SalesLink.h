#pragma once
// "ケヤキ販売管理システムとの連携": imports the journal lines of one company and fiscal year from
// the sales product's tables (its folder + "/Dat", KanriMaster and SiwakeMeisai, in the previous
// release's table format) as voucher lines, keeps each pair linked through cnect and the sales
// line's 会計伝票番号, and applies later changes and deletions made on the sales side. The voucher
// side is written in one transaction; the sales tables only after it committed, and only with
// changes checked beforehand.

#include "common/Outcome.h"

#include <QString>
#include <QVector>

#include <functional>

namespace mdr {

class Workspace;

inline constexpr char kSalesLinkAccessRefused[] = "ケヤキ販売管理システムのデータにアクセスできません。";
inline constexpr char kSalesLinkQuestion[] = "実行してもよろしいでしょうか。";
inline constexpr char kSalesLinkDefaultFolder[] = "C:\\Program Files\\販売管理システム";
inline constexpr char kSalesLinkNoCompany[] = "会社区分マスターの会社を選択してください。";
inline constexpr char kSalesLinkUnreadable[] = "ケヤキ販売管理システムのデータを読めません。";
inline constexpr char kSalesLinkNotWritten[] = "仕訳は取り込みましたが、販売管理側に書き戻せなかった行があります。";

struct SalesCompany {
    QString code;  // 会社コード
    QString name;  // 会社名１
};

struct SalesLinkCounts {
    int deleted = 0;    // 削除仕訳
    int entered = 0;    // 入力仕訳
    int corrected = 0;  // 修正仕訳
};

struct SalesLinkResult {
    Outcome outcome;
    SalesLinkCounts counts;
};

class SalesLink {
public:
    enum class Mode { Normal = 0, Unconditional = 1 };

    explicit SalesLink(Workspace& workspace);

    // The product folder kept in the unit's Head.PathName1, or the proposal when none is.
    QString storedFolder() const;
    void storeFolder(const QString& folder) const;

    // The companies of KanriMaster in the folder's "Dat"; empty when the tables are not there or
    // cannot be read.
    QVector<SalesCompany> companies(const QString& productFolder) const;

    // A folder under "Program Files" is refused unless the program's file name holds "_AD.".
    static bool accessRefused(const QString& productFolder, const QString& programFileName);

    using Progress = std::function<void(int done, int total)>;
    SalesLinkResult run(const QString& productFolder, const QString& companyCode, Mode mode,
                        const Progress& progress = {}) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

#pragma once
// The roll-over into a new fiscal year: the selected unit's folder is copied, and in the copy
// the closing year's balances are computed and carried forward as the next year's opening
// balances and previous-year figures, the closed year's vouchers are removed (the rest
// renumbered as chosen), the fiscal start advances by one year and the copy is registered
// as a new unit.
//
// The work is done on a copy in a temporary folder beside the new folder, checked after
// copying, and moved into place only when every step succeeded; the year-end steps on the copy
// run in one transaction. A failure at any step leaves the old unit as it was (its database is
// only ever read), registers nothing and removes what was made.

#include "common/Outcome.h"

#include <QDate>
#include <QString>

#include <functional>

namespace mdr {

class Workspace;

inline constexpr char kRollOverAlreadyDone[] = "既に新年度更新処理が実行されていますので、この処理は中止します。";
inline constexpr char kRollOverQuestion[] = "新年度更新処理を実行しますが、実行してもよろしいでしょうか？";
inline constexpr char kRollOverBadPath[] = "データパス名に誤りがありますので、訂正してください。";
inline constexpr char kRollOverFolderExists[] = "同名のデータフォルダが既に存在しますので、実行できません。";
// Our own texts: the success and a failure on the way.
inline constexpr char kRollOverDone[] = "新年度更新処理が終わりました。";
inline constexpr char kRollOverFailed[] =
    "新年度更新処理ができませんでした。前年度の会計は元のままで、新しいデータフォルダは作成されていません。";

// How the remaining vouchers are numbered ("更新処理後の伝票番号").
enum class VoucherNumbering {
    ByDate = 0,          // 日付順に並び替えてリナンバリング(従来方式)
    KeepInputOrder = 1,  // 入力順を変えないでリナンバリング
    Continue = 2,        // 通年番号（そのまま番号を継続）
};

struct RollOverRequest {
    QDate closingDate;  // the last day of the closed year
    QString unitName;   // 会計名 of the new unit
    QString folder;     // データパス名: the new folder, relative ones under the program folder
    VoucherNumbering numbering = VoucherNumbering::ByDate;
};

struct RollOverResult {
    Outcome outcome;
    int unitCode = -1;  // the BUMON row that holds the new unit
    QString folder;     // the new unit's folder as registered, ending in "/"
};

// The steps of the roll-over, for the test seam.
enum class RollOverStep { Copy, Compute, CarryForward, Vouchers, FiscalStart, Check, Move, Register };

using RollOverProgress = std::function<void(qint64 done, qint64 total)>;

class NewFiscalYear {
public:
    explicit NewFiscalYear(Workspace& workspace);

    // The current unit's name (Head.施設名) and folder, as "前年度" shows them.
    QString currentName() const;
    QString currentFolder() const;
    QDate fiscalStart() const;
    // The closing date proposed for a fiscal start: 31 December of the same year for a start in
    // January, otherwise the last day of the month before the start month one year later.
    static QDate proposedClosingDate(QDate fiscalStart);
    // The path check: not empty and none of * ; < > ? in it.
    static bool folderAcceptable(const QString& folder);

    // The guard against a second run: true when the unit holds no voucher dated on or before
    // the closing date.
    bool alreadyRolledOver(QDate closingDate) const;
    // Everything after the question: the guard, the path checks, the copy and the year-end
    // steps. Progress counts the files copied.
    RollOverResult run(const RollOverRequest& request, const RollOverProgress& progress = {}) const;

    // Test seam: called as each step begins; a throw there fails that step.
    using StepHook = std::function<void(RollOverStep)>;
    static void setStepHook(StepHook hook);

private:
    Workspace& workspace_;
};

}  // namespace mdr

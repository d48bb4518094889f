#pragma once
// Index labels for a ledger binder: the names of the chosen accounts, each printed on one tab
// label of a 42-label A4 sheet.

#include "common/Outcome.h"
#include "store/Database.h"

#include <QStringList>

#include <optional>

namespace mdr {

inline constexpr char kIndexNoGroup[] = "印刷する科目の種類を選んでください。";
inline constexpr char kIndexFontNotNumber[] = "フォント数には数字を入力してください。";
inline constexpr double kIndexDefaultFontSize = 8;

struct IndexLabelChoices {
    bool assets = true;       // 資産科目: FlgB 1, FlgC 0
    bool liabilities = true;  // 負債科目: FlgB 1, FlgC 1
    bool income = true;       // 収入科目: FlgB 2, FlgC 1
    bool expenses = true;     // 支出科目: FlgB 2, FlgC 0
    bool usedOnly = true;     // 使用科目のみ: accounts with a movement or a balance
};

// The names, with every blank removed, of the ordinary accounts (FlgA 0, not the tax
// summary rows of FlgG 101..299) of the ticked groups in code order. Refuses with
// kIndexNoGroup (a warning) when no group is ticked.
Outcome indexLabelNames(const Database& unit, const IndexLabelChoices& choices, QStringList& names);

// The font size as typed; nullopt when it is not a positive number.
std::optional<double> indexFontSize(const QString& typed);

}  // namespace mdr

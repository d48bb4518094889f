#pragma once
// Sub-accounts of one account (hojokamoku): the code rule and the rows as the sub-account
// editor reads and writes them.

#include "common/Outcome.h"
#include "store/Database.h"

#include <QList>
#include <QString>

#include <optional>

namespace mdr {

inline constexpr char kSubAccountCodeTaken[] = "同じ補助科目コードが既に登録されています。";

struct SubAccountRow {
    qint64 rowId = 0;     // 0 while the row is not stored
    QString accountCode;  // kamoku_CD, the parent account
    QString code;         // hojo_CD; empty while the row has no valid code
    QString name;         // 補助科目名, up to 20 characters
    bool operator==(const SubAccountRow&) const = default;
};

// The code rule: the code stays when it has exactly three characters and, compared as text,
// lies from "001" to "999"; anything else comes back empty ("1", "01" and "000" are emptied,
// "005" and "00A" stay).
QString checkedSubAccountCode(const QString& code);

// The sub-accounts of one account in code order.
QList<SubAccountRow> loadSubAccounts(const Database& unit, const QString& accountCode);

// Writes the row (an insert when rowId is 0, which then receives the new rowid). A row whose
// code does not pass the code rule is not written: the outcome is a silent refusal (no
// message). A code the account already uses for another sub-account is refused with
// kSubAccountCodeTaken. The name is cut to 20 characters.
Outcome saveSubAccount(const Database& unit, SubAccountRow& row);
void deleteSubAccount(const Database& unit, qint64 rowId);

class Workspace;

// The sub-accounts of the open unit, for the sub-account editor (a workspace converts to it).
class SubAccountBook {
public:
    SubAccountBook(const Workspace& workspace);
    QList<SubAccountRow> load(const QString& accountCode) const { return loadSubAccounts(unit_, accountCode); }
    Outcome save(SubAccountRow& row) const { return saveSubAccount(unit_, row); }
    void remove(qint64 rowId) const { deleteSubAccount(unit_, rowId); }

private:
    const Database& unit_;
};

}  // namespace mdr

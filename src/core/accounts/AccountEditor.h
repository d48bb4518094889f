#pragma once
// The rules of the account editor: the fields of a kamoku row with their limits, what a key
// does to the flags of rows that are not posting accounts, the check before a row is written,
// the rows without a code, and the editor's CSV file.

#include "accounts/CsvTableLoader.h"
#include "accounts/CsvTableWriter.h"
#include "common/Outcome.h"
#include "store/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mdr {

// The editor's columns, in the order the grid shows them.
enum class AccountField { Code, Name, FlgA, FlgB, FlgC, FlgE, FlgD, FlgF };
inline constexpr int kAccountFieldCount = 8;

inline constexpr char kAccountCodeMessage[] = "科目コードが不備です。科目コードの桁数などを確認してください。";
inline constexpr char kAccountCodeTaken[] = "同じ科目コードが既に登録されています。";
// The editor's own CSV file in the unit's folder.
inline constexpr char kAccountCsvFile[] = "kamoku.CSV";

// One kamoku row as the editor holds it. An empty code or name stands for NULL.
struct AccountRow {
    qint64 rowId = 0;  // 0 while the row is not stored
    QString code;
    QString name;
    std::optional<int> flgA, flgB, flgC, flgD, flgE, flgF;

    std::optional<int>& flag(AccountField field);
    std::optional<int> flag(AccountField field) const;
    // A posting account: FlgA is 0. Headings, totals and blank lines (NULL) are not.
    bool isPosting() const { return flgA == 0; }
    bool operator==(const AccountRow&) const = default;
};

// The range a flag column accepts (FlgA 0-5, FlgB 1-3, FlgC 0-1, FlgE 1-50, FlgD 1-1,
// FlgF 1-12); nullopt for the code and the name.
struct FieldLimit {
    int low;
    int high;
};
std::optional<FieldLimit> fieldLimit(AccountField field);
// Characters a text column takes: code 5 (the column's width; the length is checked before
// saving), name 40. 0 for the flags.
int fieldMaxLength(AccountField field);

// Typed text of a flag column: empty is NULL; a whole number within the field's limits is
// taken; anything else is refused with the range message and leaves `value` as it was.
Outcome parseFlag(AccountField field, const QString& text, std::optional<int>& value);

// A key typed into `field` of a row being edited. On a row that is not a posting account a
// key in the 消費税 column clears FlgF and a key in the 補助科目 column clears FlgD, and the key
// goes no further: only posting accounts carry a tax hint or the sub-account flag. True when
// the rule took the key.
bool applyKeyRule(AccountRow& row, AccountField field);

// The check before a row is written: the code must have exactly `codeLength` characters.
Outcome checkBeforeSave(const AccountRow& row, int codeLength);

// kamoku in code order (rows without a code first), each with its rowid.
QList<AccountRow> loadAccounts(const Database& unit);
std::optional<AccountRow> loadAccount(const Database& unit, qint64 rowId);

// Writes the row (an insert when rowId is 0, which then receives the new rowid) after
// checkBeforeSave. A code another row already holds is refused with kAccountCodeTaken. The
// name is cut to 40 characters. Columns the editor does not show are left as they are.
Outcome saveAccount(const Database& unit, AccountRow& row, int codeLength);
void deleteAccount(const Database& unit, qint64 rowId);
// Deletes the rows whose code is NULL (left by a CSV file); the editor does it when it closes.
// Returns the number of rows deleted.
int deleteAccountsWithoutCode(const Database& unit);

// The editor's CSV file: code, 科目名, FlgA, FlgB, FlgC, FlgD, FlgE, FlgF under the header
// "科目コード","科目名","FlgA","FlgB","FlgC","補助科目","小科目","消費税". Note that FlgD comes
// before FlgE here, unlike the template files.
const QList<CsvField>& accountCsvFields();
// Writes kamoku in code order into `file`, replacing it (the caller asks first).
Outcome exportAccountsCsv(const Database& unit, const QString& file);
// Replaces every row of kamoku by the lines of `file` (loadCsvIntoTable, mode 0), in one
// transaction. Rows without a code stay until deleteAccountsWithoutCode.
CsvLoadResult importAccountsCsv(const Database& unit, const QString& file);
// importAccountsCsv() followed by deleteAccountsWithoutCode() (what closing the editor does), in
// one transaction: the import as a whole session.
CsvLoadResult replaceChartFromCsv(const Database& unit, const QString& file);

class Workspace;

// The chart of accounts of the open unit, for the account editor.
class ChartBook {
public:
    explicit ChartBook(const Workspace& workspace);

    QList<AccountRow> load() const { return loadAccounts(unit_); }
    std::optional<AccountRow> load(qint64 rowId) const { return loadAccount(unit_, rowId); }
    // Saves with the unit's account code length.
    Outcome save(AccountRow& row) const;
    void remove(qint64 rowId) const { deleteAccount(unit_, rowId); }
    int removeRowsWithoutCode() const { return deleteAccountsWithoutCode(unit_); }
    // The unit's folder, where the chart's CSV file lives.
    QString folder() const;
    Outcome exportCsv(const QString& file) const { return exportAccountsCsv(unit_, file); }
    CsvLoadResult replaceFromCsv(const QString& file) const { return replaceChartFromCsv(unit_, file); }

private:
    const Workspace& workspace_;
    const Database& unit_;
};

}  // namespace mdr

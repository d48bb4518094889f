#pragma once
// The learned lists of a unit that speed up typing a voucher line: the debit accounts used
// last (WKTBL0), the credit accounts used with each debit account (WKTBL1) and the descriptions
// used with each debit/credit pair (TEKIYOU). Each list, or each group of a list, is kept in
// most-recently-used order: position 1 is the entry used last, and positions always run
// 1, 2, 3, ... without gaps after a change.
//
// Every change runs in one transaction of the unit connection. A database failure throws
// DbError and leaves the lists as they were.

#include "store/Database.h"

#include <QString>
#include <QVector>

#include <optional>

namespace mdr {

// Recording into WKTBL0 keeps it at this many rows: appending to a full list first drops
// its last row, the one used longest ago.
inline constexpr int kLearnedDebitLimit = 21;

// Width of TEKIYOU.摘要名 in characters.
inline constexpr int kLearnedDescriptionLength = 60;

// The form in which a description is learned: the text up to and including its first
// full-width slash "／" ("水道代／６月分" is learned as "水道代／"), the whole text when it has
// none, then cut to kLearnedDescriptionLength characters. (afterSlash in TextRoutines is the
// opposite cut: what follows the slash.)
QString descriptionToStore(const QString& text);

// One row of WKTBL0, or of one debit account's group in WKTBL1.
struct LearnedAccount {
    int position = 0;  // renNo
    QString code;      // code1 in WKTBL0, code2 in WKTBL1
    QString name;      // kamoku.科目名 of the code as stored (blanks kept); empty when the code is not in kamoku
};

// One row of one pair's group in TEKIYOU.
struct LearnedDescription {
    int position = 0;  // RenNo
    QString text;      // 摘要名
};

class Workspace;

class LearnedLists {
public:
    // unit: the selected unit's database (unit). accountCodeLength: accountCodeLength;
    // only codes of exactly this length are recorded.
    explicit LearnedLists(const Database& unit, int accountCodeLength = 4)
        : unit_(unit), codeLength_(accountCodeLength) {}
    // The open unit of the workspace, with its account code length.
    explicit LearnedLists(const Workspace& workspace);

    // --- learned debit accounts (WKTBL0) ---

    // The list in position order, with the account names.
    QVector<LearnedAccount> debitAccounts() const;
    bool hasDebitAccounts() const;
    // Moves the account to position 1, or adds it there (dropping the last row first when the
    // list already holds kLearnedDebitLimit rows or more); the others keep their order.
    // Called when the debit code field of the entry grid loses the focus with the debit account
    // last taken.
    // False, and nothing changes, when the code does not have exactly accountCodeLength characters.
    bool recordDebitAccount(const QString& debitCode) const;
    // Deletes the row at `position` and renumbers the rest 1, 2, 3, ... in their order.
    void deleteDebitAccount(int position) const;

    // --- learned credit accounts per debit account (WKTBL1) ---

    // The group of the debit account in position order, with the credit accounts' names.
    QVector<LearnedAccount> creditAccounts(const QString& debitCode) const;
    bool hasCreditAccounts(const QString& debitCode) const;
    // Moves the credit account to position 1 of the debit account's group, or adds it there
    // (no size limit). Called when the credit code field loses the focus with the account pair
    // last taken. False, and nothing changes, unless both codes have
    // exactly accountCodeLength characters.
    bool recordCreditAccount(const QString& debitCode, const QString& creditCode) const;
    // Deletes the row at `position` of the debit account's group and renumbers the group.
    void deleteCreditAccount(const QString& debitCode, int position) const;

    // --- learned descriptions per account pair (TEKIYOU) ---

    // The pair's group in position order.
    QVector<LearnedDescription> descriptions(const QString& debitCode, const QString& creditCode) const;
    // Saves a row of the pair's group as the description picker's grid does when the cursor
    // leaves it: the row at `position` gets the text, or, without a position, a new row is
    // added at the end of the group. The text is stored as descriptionToStore gives it.
    // Returns the row's position; nothing is stored for a new row whose stored text would be
    // empty (std::nullopt then).
    std::optional<int> saveDescription(const QString& debitCode, const QString& creditCode, std::optional<int> position,
                                       const QString& text) const;
    // The choice of a description: saves the row as saveDescription does and moves it to
    // position 1 of the pair's group; the others keep their order. Returns the text as stored;
    // an empty stored text records nothing and returns an empty text.
    QString chooseDescription(const QString& debitCode, const QString& creditCode, std::optional<int> position,
                              const QString& text) const;
    // Deletes the row at `position` of the pair's group and renumbers the group.
    void deleteDescription(const QString& debitCode, const QString& creditCode, int position) const;

    // Removes rows left half-written: WKTBL0 rows at position 0 and WKTBL1 rows whose debit
    // code is empty. The entry screen runs it on every key press.
    void removeHalfWrittenRows() const;

private:
    bool hasCodeLength(const QString& code) const { return code.size() == codeLength_; }

    const Database& unit_;
    int codeLength_;
};

}  // namespace mdr

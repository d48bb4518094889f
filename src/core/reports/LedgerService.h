#pragma once
// The general ledger of the open unit as its screen, its print and the command-line tool use
// it: the rules of a build read from the unit's period and the program-wide values, the
// build itself in one read transaction, and the heading names of an account.

#include "reports/Ledger.h"
#include "reports/LedgerIndexLabels.h"

namespace mdr {

class Workspace;

// The four heading names of an account (kamokumei), blanks removed.
struct LedgerHeadings {
    QString top, middle, title, smallItem;
};

// The title of a printed listing: "総勘定元帳　【" + the four heading names of the account and,
// when given, the sub-account's name (the listing on screen gives it always, empty for an
// account ledger), separated by "/", + "】".
QString ledgerPrintTitle(const LedgerHeadings& headings, const std::optional<QString>& subName);

// The heading names of an account; all empty when the code does not exist.
LedgerHeadings readLedgerHeadings(const Database& unit, const QString& code);

// The rules of a build: Head.自期日 and 至期日 with the adjustment mode, tax basis and rounding.
LedgerRules readLedgerRules(const Database& unit, int adjustmentMode, int taxBasis, int roundingMode);

class LedgerService {
public:
    explicit LedgerService(Workspace& workspace);

    LedgerRules rules() const;
    Ledger build(const LedgerRequest& request) const;
    LedgerHeadings headings(const QString& accountCode) const;
    // 科目名 of an account as stored; empty when there is none.
    QString accountName(const QString& code) const;
    bool accountExists(const QString& code) const;
    // The accounts an index-label sheet prints, see indexLabelNames().
    Outcome indexLabels(const IndexLabelChoices& choices, QStringList& names) const;
    QString unitName() const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

/*
 * Serves the general ledger over the workspace's open unit. Build rules come from the unit's Head
 * period plus the adjustment, tax and rounding values in the workspace's AppState. Building and
 * index labels are handed to free functions, and account names and headings are looked up in
 * kamoku. The free functions take a Database directly, so they can be used without a
 * LedgerService; each member only passes workspace_.unit or workspace_.state through.
 */
#include "reports/LedgerService.h"

#include "common/TextRoutines.h"
#include "store/Workspace.h"

namespace mdr {

QString ledgerPrintTitle(const LedgerHeadings& headings, const std::optional<QString>& subName) {
    QStringList parts{headings.top, headings.middle, headings.title, headings.smallItem};
    // Empty headings still add their separators: headings "A", "", "", "" give "…【A///".
    QString title = QStringLiteral("総勘定元帳　【") + parts.join(QLatin1Char('/'));
    if (subName) title += QLatin1Char('/') + removeSpaces(*subName);
    return title + QStringLiteral("】");
}

LedgerHeadings readLedgerHeadings(const Database& unit, const QString& code) {
    AppState names;
    // Only the heading-name fields of this scratch AppState are read back; the rest of it is
    // discarded.
    lookupAccountHeadings(unit, code, names);
    return {names.topHeadingName, names.midHeadingName, names.accountTitleName, names.smallItemName};
}

LedgerRules readLedgerRules(const Database& unit, int adjustmentMode, int taxBasis, int roundingMode) {
    LedgerRules rules;
    Statement head = unit.prepare(QStringLiteral("SELECT \"自期日\", \"至期日\" FROM Head LIMIT 1"));
    // When Head has no row, from and to keep LedgerRules' default values.
    if (head.step()) {
        rules.from = head.date(0);
        rules.to = head.date(1);
    }
    rules.adjustmentMode = adjustmentMode;
    rules.taxBasis = taxBasis;
    rules.roundingMode = roundingMode;
    return rules;
}

LedgerService::LedgerService(Workspace& workspace) : workspace_(workspace) {}

// The period is read again on every call, so a change to Head is seen by the next build.
LedgerRules LedgerService::rules() const {
    const AppState& state = workspace_.state;
    return readLedgerRules(workspace_.unit, state.adjustmentMode, state.taxBasis, state.roundingMode);
}

Ledger LedgerService::build(const LedgerRequest& request) const {
    return buildLedger(workspace_.unit, rules(), request);
}

LedgerHeadings LedgerService::headings(const QString& accountCode) const {
    return readLedgerHeadings(workspace_.unit, accountCode);
}

QString LedgerService::accountName(const QString& code) const {
    Statement row = workspace_.unit.prepare(QStringLiteral("SELECT \"科目名\" FROM kamoku WHERE code = :c"));
    row.bind(":c", code);
    // Returned as stored, blanks kept, unlike the heading names.
    return row.step() ? row.text(0) : QString();
}

bool LedgerService::accountExists(const QString& code) const {
    Statement row = workspace_.unit.prepare(QStringLiteral("SELECT 1 FROM kamoku WHERE code = :c"));
    row.bind(":c", code);
    return row.step();
}

Outcome LedgerService::indexLabels(const IndexLabelChoices& choices, QStringList& names) const {
    return indexLabelNames(workspace_.unit, choices, names);
}

QString LedgerService::unitName() const { return workspace_.state.unitName; }

}  // namespace mdr

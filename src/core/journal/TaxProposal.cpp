#include "journal/TaxProposal.h"

#include "tax/TaxCategories.h"

namespace mdr {

QString startingTaxCategory(int taxMode, QDate today, QDate rateChangeDate) {
    if (taxMode != kTaxModeGeneral) return {};
    return today < rateChangeDate ? QStringLiteral("2") : QStringLiteral("3");
}

TaxProposal proposeTaxCategory(const QString& accountTaxFlag, const QString& category, const QString& lastDebitCode,
                               const QString& lastCreditCode, int taxMode, const QString& defaultCategory) {
    if (accountTaxFlag.isEmpty()) return {QString(), false};
    if (!category.isEmpty() || lastDebitCode == lastCreditCode) return {category, true};
    return {taxMode == kTaxModeGeneral ? defaultCategory : accountTaxFlag, true};
}

}  // namespace mdr

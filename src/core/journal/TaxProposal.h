#pragma once
// The tax category the entry screen proposes for a side of a voucher line. The screen records
// categories only; it computes no tax.

#include <QDate>
#include <QString>

namespace mdr {

// The defaultTaxCategory the entry screen starts with when it is shown: under the general
// method "2" before the rate change date and "3" from it on; empty under the other methods.
QString startingTaxCategory(int taxMode, QDate today, QDate rateChangeDate);

struct TaxProposal {
    QString category;      // the side's category after the proposal (empty = NULL)
    bool toCategoryField;  // the cursor goes to the category field; otherwise it skips it
};

// The amount of one side was confirmed with Enter. accountTaxFlag is the side's LflgF/RflgF,
// category its LflgS/RflgS; lastDebitCode and lastCreditCode are the codes last entered or
// confirmed in the two code fields.
//  - account without a tax flag: the category becomes empty and the field is skipped;
//  - otherwise an empty category, when the two codes differ, becomes defaultCategory under the
//    general method and the account's own tax flag under the others; a filled one is kept.
TaxProposal proposeTaxCategory(const QString& accountTaxFlag, const QString& category, const QString& lastDebitCode,
                               const QString& lastCreditCode, int taxMode, const QString& defaultCategory);

}  // namespace mdr

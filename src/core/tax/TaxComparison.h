#pragma once
// The comparison of the tax payable for a period of the general worksheet: the general method,
// the simplified method at the unit's main business class, and the 2割/3割 special measures
// where the period and the unit's kind allow them. The lowest is marked; whether the unit may
// use each method (base-period sales, elections filed) is the user's to confirm.

#include "common/Money.h"
#include "store/Database.h"
#include "tax/TaxRules.h"

#include <QDate>
#include <QString>

#include <vector>

namespace mdr {

inline constexpr char kComparisonTitle[] = "納付税額の比較";
inline constexpr char kComparisonGeneral[] = "本則課税";
inline constexpr char kComparisonSimplified[] = "簡易課税（第%1種事業 みなし仕入率%2%）";
inline constexpr char kComparisonSpecial20[] = "2割特例";
inline constexpr char kComparisonSpecial30[] = "3割特例";
inline constexpr char kComparisonLowestMark[] = "◎";
inline constexpr char kComparisonNote[] =
    "基準期間の課税売上高や届出の有無など、各方法の適用要件はご自身でご確認ください。";

inline constexpr int kDefaultBusinessClass = 5;

struct TaxPayableOption {
    QString caption;
    Money payable;
    bool lowest = false;
};

struct TaxComparison {
    QDate from, to;
    Money outputTax;  // tax received on sales, returns deducted
    Money inputTax;   // deductible tax paid on purchases, returns deducted
    int businessClass = kDefaultBusinessClass;
    TaxEntity entity = TaxEntity::Individual;
    std::vector<TaxPayableOption> options;  // general, simplified, then the special measures allowed
    QString note;
};

// The payable of each method, in whole yen truncated toward zero: general = output − input;
// simplified = output × (1 − deemed rate of businessClass); 2割 = output × 20 %; 3割 = output ×
// 30 %, the special measures only when a rule for the entity is valid on a day of from..to.
// Every option with the lowest payable is marked.
TaxComparison compareTaxPayable(Money outputTax, Money inputTax, QDate from, QDate to, TaxEntity entity,
                                int businessClass, const TaxRules& rules);

// The unit's main business class for the simplified method (Head.PM11): 1..6, default 5.
int mainBusinessClass(const Database& unit);
// Stores the class; throws std::out_of_range outside 1..6.
void setMainBusinessClass(const Database& unit, int businessClass);
// The unit's kind as its chart tells it: a corporation's chart holds 資本金, an individual's
// 元入金.
TaxEntity unitEntity(const Database& unit);

}  // namespace mdr

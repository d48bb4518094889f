/*
 * Computes the payable under each tax method for a period and marks the lowest. Also reads and
 * writes the unit's main business class, and tells the unit's kind from its chart. The general
 * option is always produced; the others are added only where TaxRules::overlapping finds an
 * enacted rule.
 */
#include "tax/TaxComparison.h"

#include <stdexcept>

namespace mdr {

namespace {

// amount × percent / 100, whole yen truncated toward zero.
Money percentOf(Money amount, int percent) {
    // Widened to 128 bits before the multiply so a large amount times percent cannot overflow. The
    // division by kScale truncates toward zero, so 30% of 100,005 yen gives 30,001.
    const __int128 units = static_cast<__int128>(amount.units()) * percent / 100;
    const std::int64_t yen = static_cast<std::int64_t>(units / Money::kScale);
    return Money::fromYen(yen);
}

Money truncatedYen(Money amount) { return Money::fromYen(amount.units() / Money::kScale); }

}  // namespace

TaxComparison compareTaxPayable(Money outputTax, Money inputTax, QDate from, QDate to, TaxEntity entity,
                                int businessClass, const TaxRules& rules) {
    TaxComparison result;
    result.from = from;
    result.to = to;
    result.outputTax = outputTax;
    result.inputTax = inputTax;
    result.businessClass = businessClass;
    result.entity = entity;
    result.note = QString::fromUtf8(kComparisonNote);

    // General comes first and is always present, so options.front() below never meets an empty
    // vector.
    result.options.push_back({QString::fromUtf8(kComparisonGeneral), truncatedYen(outputTax - inputTax)});

    // The key carries the class, for example simplified-deemed-5. At a deemed rate of 60 the
    // payable is 40% of the output tax.
    const QString deemedKey = QString::fromLatin1(kRuleDeemedPrefix) + QString::number(businessClass);
    if (const auto deemed = rules.overlapping(deemedKey, from, to, entity))
        result.options.push_back({QString::fromUtf8(kComparisonSimplified).arg(businessClass).arg(deemed->percent),
                                  percentOf(outputTax, 100 - deemed->percent)});
    if (const auto special = rules.overlapping(QString::fromLatin1(kRuleSpecial20), from, to, entity))
        result.options.push_back({QString::fromUtf8(kComparisonSpecial20), percentOf(outputTax, special->percent)});
    if (const auto special = rules.overlapping(QString::fromLatin1(kRuleSpecial30), from, to, entity))
        result.options.push_back({QString::fromUtf8(kComparisonSpecial30), percentOf(outputTax, special->percent)});

    Money lowest = result.options.front().payable;
    for (const TaxPayableOption& option : result.options)
        if (option.payable < lowest) lowest = option.payable;
    // Ties are all marked: payables of 50,000, 40,000 and 40,000 mark the second and third.
    for (TaxPayableOption& option : result.options) option.lowest = option.payable == lowest;
    return result;
}

int mainBusinessClass(const Database& unit) {
    bool ok = false;
    const int value = unit.scalar(QStringLiteral("SELECT PM11 FROM Head LIMIT 1")).toInt(&ok);
    // A non-numeric PM11, or one outside 1..6, gives the default 5.
    return ok && value >= 1 && value <= 6 ? value : kDefaultBusinessClass;
}

void setMainBusinessClass(const Database& unit, int businessClass) {
    if (businessClass < 1 || businessClass > 6) throw std::out_of_range("business class outside 1..6");
    Statement store = unit.prepare(QStringLiteral("UPDATE Head SET PM11 = :class"));
    // The UPDATE has no WHERE, so every Head row takes the class.
    store.bind(":class", businessClass).run();
}

TaxEntity unitEntity(const Database& unit) {
    const QVariant found = unit.scalar(QStringLiteral(
        "SELECT 1 FROM kamoku WHERE replace(replace(\"科目名\", ' ', ''), '　', '') = '資本金' LIMIT 1"));
    return found.isValid() && !found.isNull() ? TaxEntity::Corporation : TaxEntity::Individual;
}

}  // namespace mdr

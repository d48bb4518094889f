#pragma once
// Consumption-tax rules that change by date (rates, the deductible share of purchases from
// suppliers who issue no qualified invoices, the 2割/3割 special measures, the deemed purchase
// rates of the simplified method). They are data: a rule file shipped with the program
// (tax-rules.csv), one rule a line with its validity, value, entity type and source.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace mdr {

// Keys of the rule file.
inline constexpr char kRuleStandardRate[] = "standard-rate";
inline constexpr char kRuleReducedRate[] = "reduced-rate";
inline constexpr char kRuleUnregisteredShare[] = "unregistered-purchase-share";
inline constexpr char kRuleSpecial20[] = "special-20";
inline constexpr char kRuleSpecial30[] = "special-30";
inline constexpr char kRuleDeemedPrefix[] = "simplified-deemed-";  // + business class 1..6

enum class TaxEntity { Any, Individual, Corporation };

struct TaxRule {
    QString key;
    QDate validFrom;
    QDate validTo;  // invalid: open-ended
    int percent = 0;
    TaxEntity entity = TaxEntity::Any;
    bool enacted = true;  // a rule announced but not yet law is listed, never applied
    QString source;

    bool validOn(QDate date) const;
    // True when the rule is valid on any day of from..to.
    bool overlaps(QDate from, QDate to) const;
    // A rule for Any applies to both kinds; a rule for one kind only to that kind.
    bool appliesTo(TaxEntity kind) const;
};

class TaxRules {
public:
    TaxRules() = default;
    explicit TaxRules(std::vector<TaxRule> rules) : rules_(std::move(rules)) {}

    // Parses the rule file's text; throws std::runtime_error naming the line of a malformed rule.
    static TaxRules parse(const QString& text);
    // Reads and parses a rule file; throws std::runtime_error when it cannot be read.
    static TaxRules load(const QString& path);
    // The rule file of the installed program (share/mdre5 next to the program's bin folder; in
    // a build tree, the file of the sources).
    static QString installedPath();
    // The installed rules, loaded once on first use.
    static const TaxRules& installed();

    const std::vector<TaxRule>& rules() const { return rules_; }
    // The enacted rules valid on date, in file order.
    std::vector<TaxRule> inForce(QDate date) const;
    // The value of an enacted rule valid on date for kind; nullopt when none is.
    std::optional<int> percentOn(const QString& key, QDate date, TaxEntity kind = TaxEntity::Any) const;
    // The first enacted rule of key valid on any day of from..to for kind.
    std::optional<TaxRule> overlapping(const QString& key, QDate from, QDate to, TaxEntity kind) const;

private:
    std::vector<TaxRule> rules_;
};

QString taxEntityName(TaxEntity entity);

}  // namespace mdr

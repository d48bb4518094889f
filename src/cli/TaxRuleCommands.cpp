// mdrE5cli tax-rules: the consumption-tax rules of the rule file shipped with the program; with
// --date, only the enacted rules in force on that day.

#include "cli/Commands.h"

#include "tax/TaxRules.h"

namespace mdr::cli {

namespace {

QString dateText(QDate date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); }

int runTaxRules(const QString&, QStringList words) {
    Args args(words);
    const TaxRules& rules = TaxRules::installed();
    std::vector<TaxRule> listed = rules.rules();
    if (args.has(QStringLiteral("date"))) {
        const QDate date = QDate::fromString(args.option(QStringLiteral("date")), Qt::ISODate);
        if (!date.isValid()) throw UsageError("--date must be a date YYYY-MM-DD");
        listed = rules.inForce(date);
    }
    printRow({QStringLiteral("rule"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("value"),
              QStringLiteral("entity"), QStringLiteral("enacted"), QStringLiteral("source")});
    for (const TaxRule& rule : listed)
        printRow({rule.key, dateText(rule.validFrom), dateText(rule.validTo), QString::number(rule.percent) + '%',
                  taxEntityName(rule.entity), rule.enacted ? QStringLiteral("yes") : QStringLiteral("no"),
                  rule.source});
    return kDone;
}

const CommandGroup taxRulesGroup{"tax-rules",
                                 "  tax-rules [--date DATE]             the consumption-tax rules shipped with the\n"
                                 "                                       program; with --date, the enacted rules in\n"
                                 "                                       force on that day\n",
                                 runTaxRules};

}  // namespace

}  // namespace mdr::cli

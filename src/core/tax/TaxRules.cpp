/*
 * Parses the comma-separated rule file into TaxRule records and answers lookups by key, date and
 * entity. Lookups scan rules_ in file order and return the first enacted match, so where two rules
 * of a key overlap, the earlier line wins. installed() loads the file found by installedPath()
 * once and keeps it for the program's life.
 */
#include "tax/TaxRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace mdr {

namespace {

// A line is split on every comma, and fields from the seventh on are joined back into the source,
// so a source such as "Act, art. 5" survives.
constexpr int kFieldCount = 7;  // the source, last, may hold commas

QDate parseDate(const QString& text, int lineNo, bool allowEmpty) {
    // An empty validTo becomes an invalid QDate, which the rule treats as open-ended; an empty
    // validFrom is refused.
    if (text.isEmpty() && allowEmpty) return QDate();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw std::runtime_error("tax rules, line " + std::to_string(lineNo) + ": bad date '" + text.toStdString() +
                                 "'");
    return date;
}

TaxEntity parseEntity(const QString& text, int lineNo) {
    if (text == QLatin1String("any")) return TaxEntity::Any;
    if (text == QLatin1String("individual")) return TaxEntity::Individual;
    if (text == QLatin1String("corporation")) return TaxEntity::Corporation;
    throw std::runtime_error("tax rules, line " + std::to_string(lineNo) + ": bad entity '" + text.toStdString() + "'");
}

}  // namespace

bool TaxRule::validOn(QDate date) const {
    return date.isValid() && date >= validFrom && (!validTo.isValid() || date <= validTo);
}

bool TaxRule::overlaps(QDate from, QDate to) const {
    // Plain interval intersection: an invalid or reversed period overlaps nothing. An open-ended
    // rule overlaps any period ending on or after its first day.
    if (!from.isValid() || !to.isValid() || to < from) return false;
    return to >= validFrom && (!validTo.isValid() || from <= validTo);
}

bool TaxRule::appliesTo(TaxEntity kind) const { return entity == TaxEntity::Any || entity == kind; }

TaxRules TaxRules::parse(const QString& text) {
    std::vector<TaxRule> rules;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        // Counted over every raw line, blanks and comments included, so an error names the line as
        // it is in the file. A header line starting with "rule," is skipped.
        const int lineNo = index + 1;
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("rule,"))) continue;
        QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < kFieldCount)
            throw std::runtime_error("tax rules, line " + std::to_string(lineNo) + ": expected 7 fields");
        // Taken before the fields are trimmed; the joined text is trimmed once when it is stored.
        const QString source = fields.mid(kFieldCount - 1).join(QLatin1Char(','));
        for (QString& field : fields) field = field.trimmed();
        TaxRule rule;
        rule.key = fields[0];
        rule.validFrom = parseDate(fields[1], lineNo, false);
        rule.validTo = parseDate(fields[2], lineNo, true);
        bool ok = false;
        rule.percent = fields[3].toInt(&ok);
        if (!ok || rule.percent < 0 || rule.percent > 100)
            throw std::runtime_error("tax rules, line " + std::to_string(lineNo) + ": bad value");
        rule.entity = parseEntity(fields[4], lineNo);
        if (fields[5] != QLatin1String("yes") && fields[5] != QLatin1String("no"))
            throw std::runtime_error("tax rules, line " + std::to_string(lineNo) + ": enacted must be yes or no");
        rule.enacted = fields[5] == QLatin1String("yes");
        rule.source = source.trimmed();
        // A rule whose end lies before its start is refused here, so validOn and overlaps never
        // see one.
        if (rule.key.isEmpty() || (rule.validTo.isValid() && rule.validTo < rule.validFrom))
            throw std::runtime_error("tax rules, line " + std::to_string(lineNo) + ": bad rule");
        rules.push_back(std::move(rule));
    }
    return TaxRules(std::move(rules));
}

TaxRules TaxRules::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the tax rules: " + path.toStdString());
    return parse(QString::fromUtf8(file.readAll()));
}

QString TaxRules::installedPath() {
    QStringList candidates;
    candidates << QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/mdre5/tax-rules.csv"));
#ifdef MDR_SOURCE_TAX_RULES
    candidates << QStringLiteral(MDR_SOURCE_TAX_RULES);
#endif
    candidates << QStringLiteral("/usr/share/mdre5/tax-rules.csv");
    for (const QString& path : candidates)
        if (QFileInfo::exists(path)) return path;
    // When no candidate exists, the first is returned anyway, so load fails with that path in its
    // message.
    return candidates.first();
}

const TaxRules& TaxRules::installed() {
    // A function-local static, so the file is read once. If load throws, the exception reaches the
    // caller and the next call tries again.
    static const TaxRules rules = load(installedPath());
    return rules;
}

std::vector<TaxRule> TaxRules::inForce(QDate date) const {
    std::vector<TaxRule> result;
    for (const TaxRule& rule : rules_)
        if (rule.enacted && rule.validOn(date)) result.push_back(rule);
    return result;
}

std::optional<int> TaxRules::percentOn(const QString& key, QDate date, TaxEntity kind) const {
    for (const TaxRule& rule : rules_)
        if (rule.enacted && rule.key == key && rule.appliesTo(kind) && rule.validOn(date)) return rule.percent;
    return std::nullopt;
}

std::optional<TaxRule> TaxRules::overlapping(const QString& key, QDate from, QDate to, TaxEntity kind) const {
    for (const TaxRule& rule : rules_)
        if (rule.enacted && rule.key == key && rule.appliesTo(kind) && rule.overlaps(from, to)) return rule;
    return std::nullopt;
}

QString taxEntityName(TaxEntity entity) {
    switch (entity) {
        case TaxEntity::Individual:
            return QStringLiteral("individual");
        case TaxEntity::Corporation:
            return QStringLiteral("corporation");
        default:
            // Any falls here, giving the same words parseEntity accepts.
            return QStringLiteral("any");
    }
}

}  // namespace mdr

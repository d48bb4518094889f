#include "journal/JournalSearch.h"

#include "common/TextRoutines.h"

namespace mdr {

namespace {

// Same columns and joins as the journal list.
constexpr char kSelectLines[] =
    "SELECT d.SNo, d.Sub_No, d.hizuke, d.Lcode, k1.\"科目名\", d.Lkingaku, d.Rcode, k2.\"科目名\", d.Rkingaku, "
    "d.tekiyou1, d.tekiyou2, d.cnect, d.LHcode, h1.\"補助科目名\", d.RHcode, h2.\"補助科目名\" "
    "FROM denpyou1 d "
    "LEFT JOIN kamoku k1 ON k1.code = d.Lcode "
    "LEFT JOIN kamoku k2 ON k2.code = d.Rcode "
    "LEFT JOIN hojokamoku h1 ON h1.kamoku_CD = d.Lcode AND h1.hojo_CD = d.LHcode "
    "LEFT JOIN hojokamoku h2 ON h2.kamoku_CD = d.Rcode AND h2.hojo_CD = d.RHcode ";

JournalLine readLine(const Statement& rows, bool removeBlanks) {
    auto name = [&](int column) { return removeBlanks ? removeSpaces(rows.text(column)) : rows.text(column); };
    JournalLine line;
    line.SNo = rows.integer(0);
    line.Sub_No = rows.integer(1);
    line.hizuke = rows.date(2);
    line.Lcode = rows.text(3);
    line.Lkamoku = name(4);
    line.Lkingaku = Money::fromVariant(rows.value(5));
    line.Rcode = rows.text(6);
    line.Rkamoku = name(7);
    line.Rkingaku = Money::fromVariant(rows.value(8));
    line.tekiyou1 = rows.text(9);
    line.tekiyou2 = rows.text(10);
    if (!rows.isNull(11)) line.cnect = rows.integer(11);
    line.LHcode = rows.text(12);
    line.LHkamoku = rows.text(13);
    line.RHcode = rows.text(14);
    line.RHkamoku = rows.text(15);
    return line;
}

}  // namespace

QString searchFold(const QString& text) {
    QString folded = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString result;
    result.reserve(folded.size());
    for (QChar c : folded) {
        if (c.isSpace()) continue;
        const char16_t code = c.unicode();
        // Hiragana ぁ..ゖ and the iteration marks ゝゞ share their offset to katakana.
        if ((code >= 0x3041 && code <= 0x3096) || code == 0x309D || code == 0x309E) c = QChar(char16_t(code + 0x60));
        result += c;
    }
    return result;
}

QString containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

SearchCondition buildSearchCondition(const JournalSearchCriteria& criteria) {
    SearchCondition condition;
    QString& sql = condition.sql;
    auto parameter = [&](const QVariant& value) {
        QString name = QStringLiteral(":PM%1").arg(condition.parameters.size() + 1);
        condition.parameters.emplace_back(name, value);
        return name;
    };

    // 1. Account codes.
    const bool debit = !criteria.debitCode.isEmpty();
    const bool credit = !criteria.creditCode.isEmpty();
    if (debit && credit && criteria.debitCode == criteria.creditCode) {
        const QString code = parameter(criteria.debitCode);
        sql = QStringLiteral("(d.Lcode = %1 or d.Rcode = %1)").arg(code);
    } else if (debit && credit) {
        sql = QStringLiteral("d.Lcode = %1 and d.Rcode = %2")
                  .arg(parameter(criteria.debitCode), parameter(criteria.creditCode));
    } else if (debit) {
        sql = QStringLiteral("d.Lcode = %1").arg(parameter(criteria.debitCode));
    } else if (credit) {
        sql = QStringLiteral("d.Rcode = %1").arg(parameter(criteria.creditCode));
    }

    // 2. Description.
    if (!criteria.description.isEmpty()) {
        const QString pattern = parameter(containsPattern(criteria.description));
        if (!sql.isEmpty()) sql += QStringLiteral(" and ");
        sql += QStringLiteral("(d.tekiyou1 Like %1 ESCAPE '\\' or d.tekiyou2 Like %1 ESCAPE '\\')").arg(pattern);
    }

    // 3. Amount range.
    if (criteria.amountFrom) {
        const QString from = parameter(criteria.amountFrom->toVariant());
        QString within;
        if (criteria.amountTo) {
            const QString to = parameter(criteria.amountTo->toVariant());
            within =
                QStringLiteral("((d.Lkingaku >= %1 and d.Lkingaku <= %2) or (d.Rkingaku >= %1 and d.Rkingaku <= %2))")
                    .arg(from, to);
        } else {
            within = QStringLiteral("(d.Lkingaku >= %1 or d.Rkingaku >= %1)").arg(from);
        }
        sql = sql.isEmpty() ? within : QStringLiteral("(%1) and %2").arg(sql, within);
    }

    // 4. Date range.
    const QString from = parameter(criteria.from);
    const QString to = parameter(criteria.to);
    const QString period = QStringLiteral("d.hizuke >= %1 and d.hizuke <= %2").arg(from, to);
    sql = sql.isEmpty() ? period : QStringLiteral("%1 and %2").arg(sql, period);
    return condition;
}

std::vector<JournalLine> searchJournal(const Database& unit, const JournalSearchCriteria& criteria) {
    const SearchCondition condition = buildSearchCondition(criteria);
    Statement rows = unit.prepare(QString::fromUtf8(kSelectLines) + QStringLiteral("WHERE ") + condition.sql +
                                  QStringLiteral(" Order By d.hizuke, d.SNo, d.Sub_No"));
    for (const auto& [name, value] : condition.parameters) rows.bind(name.toUtf8().constData(), value);
    const QString counterparty = searchFold(criteria.counterparty);
    std::vector<JournalLine> lines;
    while (rows.step()) {
        JournalLine line = readLine(rows, false);
        if (!counterparty.isEmpty() && !searchFold(line.tekiyou1).contains(counterparty) &&
            !searchFold(line.tekiyou2).contains(counterparty))
            continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

void forEachJournalLineByDate(const Database& unit, const std::function<void(const JournalLine&)>& visit) {
    Statement rows =
        unit.prepare(QString::fromUtf8(kSelectLines) + QStringLiteral("ORDER BY d.hizuke, d.SNo, d.Sub_No"));
    while (rows.step()) visit(readLine(rows, true));
}

}  // namespace mdr

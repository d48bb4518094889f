/*
 * Parses, converts and prints Money values, all held as integer counts of 1/10000 yen. Text goes
 * through parse, which builds the count digit by digit and then applies the kMaxAmountYen bound.
 * Database values come in through fromVariant and go out through toVariant. format and
 * toPlainString turn the count back into text.
 */
#include "common/Money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace mdr {

std::optional<Money> Money::parse(const QString& input) {
    QString text = input.trimmed();
    // Commas are dropped wherever they stand, so their grouping is never checked.
    text.remove(QLatin1Char(','));
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool seenDigit = false, seenPoint = false;
    // About 9.2e13: a whole part no larger than this keeps whole * 10 + digit, and later whole *
    // kScale, inside 64 bits.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / kScale / 10;
    for (; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        // QChar::isDigit also accepts the digits of other scripts, all of which lie above '9'; the
        // second test keeps ASCII digits only.
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
        int digit = c.unicode() - '0';
        seenDigit = true;
        if (seenPoint) {
            // At most four decimals are kept; extra zero decimals, as in "1.50000", are still
            // accepted.
            if (fractionDigits < 4) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (digit != 0) {
                return std::nullopt;  // finer than the four decimals a MONEY value keeps
            }
        } else {
            if (whole > limit) return std::nullopt;
            whole = whole * 10 + digit;
        }
    }
    // Text with no digit at all, such as "-" or ".", is refused.
    if (!seenDigit) return std::nullopt;
    while (fractionDigits < 4) {
        fraction *= 10;
        ++fractionDigits;
    }
    // Worked example: "12.5" gives whole 12 and fraction 5, padded to 5000, so units is 125000.
    std::int64_t units = whole * kScale + fraction;
    const Money amount(negative ? -units : units);
    if (!amount.withinLimit()) return std::nullopt;
    return amount;
}

bool Money::exceedsLimit(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?[0-9,]+(\.[0-9]*)?\s*$)"));
    // True only when parse fails and the text still has the shape of a number; thirteen digits of
    // yen, such as "1,000,000,000,000", give true.
    return !parse(text) && number.match(text).hasMatch();
}

std::optional<Money> Money::checkedAdd(Money a, Money b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.units_, b.units_, &sum)) return std::nullopt;
    return Money(sum);
}

std::optional<Money> Money::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Integer values are taken as whole yen; this branch and the real one do not apply the
            // kMaxAmountYen bound that parse applies to text.
            return fromYen(value.toLongLong());
        case QMetaType::Double: {
            // A stored real carries at most four decimals; round to the nearest unit.
            double scaled = std::round(value.toDouble() * kScale);
            // 9.2e18 lies below the int64 maximum, so the cast cannot overflow.
            if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18) return std::nullopt;
            return Money(static_cast<std::int64_t>(scaled));
        }
        default:
            return parse(value.toString());
    }
}

std::int64_t Money::roundedYen() const {
    std::int64_t whole = units_ / kScale;
    std::int64_t rest = units_ % kScale;
    // Division truncates toward zero and the remainder keeps the sign: 25000 units give 2 rest
    // 5000 and round up to 3; -25000 give -2 rest -5000 and round to -3.
    if (rest * 2 >= kScale)
        ++whole;
    else if (rest * 2 <= -kScale)
        --whole;
    return whole;
}

QVariant Money::toVariant() const {
    if (isWhole()) return QVariant(static_cast<qlonglong>(units_ / kScale));
    return QVariant(toDouble());
}

QString Money::format(bool zeroAsEmpty) const {
    std::int64_t yen = roundedYen();
    if (yen == 0 && zeroAsEmpty) return QString();
    QString digits = QString::number(yen < 0 ? -yen : yen);
    // Commas go in from the right, every three digits: 1234567 becomes "1,234,567".
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3) digits.insert(pos, QLatin1Char(','));
    return yen < 0 ? QLatin1Char('-') + digits : digits;
}

QString Money::toPlainString() const {
    if (isWhole()) return QString::number(units_ / kScale);
    std::int64_t absolute = units_ < 0 ? -units_ : units_;
    QString fraction = QStringLiteral("%1").arg(absolute % kScale, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    // The sign is added apart from the digits, because -0.5 yen has a whole part of 0, which would
    // print without a minus.
    return (units_ < 0 ? QStringLiteral("-") : QString()) + QString::number(absolute / kScale) + QLatin1Char('.') +
           fraction;
}

}  // namespace mdr

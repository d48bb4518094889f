/*
 * Turns report values into text for each kind a Format can hold. Amounts are converted to Money by
 * toMoney, then rounded by roundTo into a sign, a whole part and fixed decimal digits. They are
 * then written either directly (Kind::Number) or through a numeric picture, which splitSections
 * splits into sections and PictureSection parses and prints. Dates go through toDate and the
 * era-date helpers. apply is the single entry point and falls back to the plain text of any value
 * that the chosen kind cannot read.
 */
#include "Format.h"

#include "common/EraDates.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cstdint>

namespace mdr::print {

namespace {

// Only called with exponents 0 to 4, so the product cannot overflow.
std::int64_t powerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// An amount rounded half away from zero to `decimals` places (0..4): the whole part and the
// decimal digits, both without sign, and the sign.
struct Rounded {
    bool negative = false;
    std::int64_t whole = 0;
    QString fraction;  // exactly `decimals` digits
    // An empty fraction counts as all zeros.
    bool isZero() const { return whole == 0 && fraction.count(QLatin1Char('0')) == fraction.size(); }
};

// Works in the Money's integer units, which the arithmetic treats as ten-thousandths. E.g. units
// 12345 at two decimals: step 100, count 123, remainder 45 (90 < 100, no round-up), giving whole 1
// and fraction "23". Units -12350 round up to 124, giving -1.24.
Rounded roundTo(Money amount, int decimals) {
    const int kept = qBound(0, decimals, 4);
    const std::int64_t step = powerOfTen(4 - kept);
    std::int64_t units = amount.units();
    Rounded result;
    result.negative = units < 0;
    std::int64_t magnitude = units < 0 ? -units : units;
    std::int64_t count = magnitude / step;
    // Applied to the magnitude, so halves round away from zero for both signs.
    if ((magnitude % step) * 2 >= step) ++count;
    const std::int64_t scale = powerOfTen(kept);
    result.whole = count / scale;
    if (kept > 0) result.fraction = QStringLiteral("%1").arg(count % scale, kept, 10, QLatin1Char('0'));
    // Places beyond a Money's four decimals are always zero.
    if (decimals > 4) result.fraction += QString(decimals - 4, QLatin1Char('0'));
    // A value that rounds to zero loses its sign: units -40 at two decimals give whole 0 and
    // fraction "00", printed without "-".
    if (result.isZero()) result.negative = false;
    return result;
}

// Inserts a comma every three digits from the right and expects digits only, with no sign:
// "1234567" becomes "1,234,567".
QString withSeparators(QString digits) {
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3) digits.insert(pos, QLatin1Char(','));
    return digits;
}

// One section of a numeric picture.
struct PictureSection {
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    // Counts the '0' placeholders before the point; '#' there adds nothing.
    int minimumWholeDigits = 0;
    bool separators = false;
    // '0' after the point is a required decimal and '#' an optional one; decimals() is their sum
    // and decides the rounding.
    int requiredDecimals = 0;
    int optionalDecimals = 0;

    int decimals() const { return requiredDecimals + optionalDecimals; }

    // Quoted text up to the matching quote, or to the end, is copied as a literal. Literals go to
    // the prefix until a digit placeholder or '.' has been seen, and to the suffix after that.
    // After the point, ',' and a second '.' are copied as literals.
    static PictureSection parse(const QString& text) {
        PictureSection section;
        bool inDecimals = false;
        auto literal = [&section](const QString& piece) {
            if (section.hasDigits)
                section.suffix += piece;
            else
                section.prefix += piece;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                qsizetype end = text.indexOf(c, i + 1);
                if (end < 0) end = text.size();
                literal(text.mid(i + 1, end - i - 1));
                i = end;
            } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                section.hasDigits = true;
                if (inDecimals) {
                    if (c == QLatin1Char('0'))
                        ++section.requiredDecimals;
                    else
                        ++section.optionalDecimals;
                } else if (c == QLatin1Char('0')) {
                    ++section.minimumWholeDigits;
                }
            } else if (c == QLatin1Char(',') && !inDecimals) {
                section.separators = true;
            } else if (c == QLatin1Char('.') && !inDecimals) {
                inDecimals = true;
                section.hasDigits = true;
            } else {
                literal(QString(c));
            }
        }
        return section;
    }

    // The whole part is left out when it is 0 and no '0' placeholder asks for it. Decimal zeros
    // are trimmed down to the required count. E.g. "#.##" prints 0.5 as ".5", and "0.00" prints
    // 1.5 as "1.50".
    QString print(const Rounded& value) const {
        if (!hasDigits) return prefix + suffix;
        QString whole;
        if (value.whole != 0 || minimumWholeDigits > 0) {
            whole = QString::number(value.whole);
            if (whole.size() < minimumWholeDigits)
                whole.prepend(QString(minimumWholeDigits - whole.size(), QLatin1Char('0')));
            if (separators) whole = withSeparators(whole);
        }
        QString fraction = value.fraction;
        while (fraction.size() > requiredDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
        return prefix + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction) + suffix;
    }
};

// Splits on ';' outside quotes and keeps the quote characters for parse. The result always has at
// least one section, which may be empty.
QStringList splitSections(const QString& picture) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Money is written without separators and a date as ISO text.
QString plainText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    if (value.metaType() == QMetaType::fromType<Money>()) return value.value<Money>().toPlainString();
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

}  // namespace

// Dates and date-times are never read as amounts; every other type is left to Money::fromVariant.
std::optional<Money> toMoney(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Money>()) return value.value<Money>();
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) return std::nullopt;
    return Money::fromVariant(value);
}

QDate toDate(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate();
        case QMetaType::QDateTime:
            return value.toDateTime().date();
        case QMetaType::QString:
            // Only the first ten characters are read, so a date-time text still gives its date.
            return QDate::fromString(value.toString().left(10), Qt::ISODate);
        default:
            return QDate();
    }
}

// E.g. "%2.0n" gives separators and no decimals, "%f" two decimals, "%5d" a whole number. More
// than four decimals is allowed; roundTo pads them with zeros. A text the pattern does not match
// leaves the kind Plain.
Format Format::number(const QString& printfStyle) {
    static const QRegularExpression kPattern(QStringLiteral("^%-?\\d*(?:\\.(\\d+))?([nNfFdD])$"));
    Format format;
    format.pattern_ = printfStyle;
    const QRegularExpressionMatch match = kPattern.match(printfStyle);
    if (!match.hasMatch()) return format;  // not a number format: the value's own text
    format.kind_ = Kind::Number;
    // Lower-casing makes N, F and D act like n, f and d.
    const QChar type = match.captured(2).at(0).toLower();
    format.separators_ = type == QLatin1Char('n');
    if (type == QLatin1Char('d'))
        format.decimals_ = 0;
    else
        format.decimals_ = match.captured(1).isEmpty() ? 2 : match.captured(1).toInt();
    return format;
}

Format Format::picture(const QString& picture) {
    Format format;
    format.kind_ = Kind::Picture;
    format.pattern_ = picture;
    return format;
}

Format Format::date(const QString& picture) {
    Format format;
    format.kind_ = Kind::Date;
    format.pattern_ = picture;
    return format;
}

Format Format::headingDate(int calendarMode, int kubun) {
    Format format;
    format.kind_ = Kind::HeadingDate;
    format.calendarMode_ = calendarMode;
    format.kubun_ = kubun;
    return format;
}

QString Format::apply(const QVariant& value) const {
    // A null value prints nothing in every kind, before any format is tried.
    if (!value.isValid() || value.isNull()) return QString();
    switch (kind_) {
        case Kind::Plain:
            return plainText(value);
        case Kind::Number: {
            const std::optional<Money> amount = toMoney(value);
            if (!amount) return plainText(value);
            const Rounded rounded = roundTo(*amount, decimals_);
            if (rounded.isZero() && zeroEmpty_) return QString();
            QString whole = QString::number(rounded.whole);
            if (separators_) whole = withSeparators(whole);
            return (rounded.negative ? QStringLiteral("-") : QString()) + whole +
                   (rounded.fraction.isEmpty() ? QString() : QLatin1Char('.') + rounded.fraction);
        }
        // The positive section's rounding decides zero and sign, so a negative value that rounds
        // to zero there takes the zero path. E.g. "0.0" prints -0.04 as "0.0". The zero section is
        // printed with a zero at no decimals.
        case Kind::Picture: {
            const std::optional<Money> amount = toMoney(value);
            if (!amount) return plainText(value);
            const QStringList sections = splitSections(pattern_);
            const PictureSection positive = PictureSection::parse(sections.at(0));
            const Rounded asPositive = roundTo(*amount, positive.decimals());
            if (asPositive.isZero()) {
                if (zeroEmpty_) return QString();
                if (sections.size() >= 3 && !sections.at(2).isEmpty())
                    return PictureSection::parse(sections.at(2)).print(roundTo(Money(), 0));
                return positive.print(asPositive);
            }
            if (!asPositive.negative) return positive.print(asPositive);
            if (sections.size() >= 2 && !sections.at(1).isEmpty()) {
                const PictureSection negative = PictureSection::parse(sections.at(1));
                return negative.print(roundTo(*amount, negative.decimals()));
            }
            // Without a negative section, "-" goes before the positive text unless that text is
            // empty.
            const QString text = positive.print(asPositive);
            return text.isEmpty() ? text : QLatin1Char('-') + text;
        }
        case Kind::Date: {
            const QDate date = toDate(value);
            // A value that gives no valid date is printed as its plain text; the same holds for
            // heading dates.
            return date.isValid() ? formatDatePicture(pattern_, date) : plainText(value);
        }
        case Kind::HeadingDate: {
            const QDate date = toDate(value);
            return date.isValid() ? displayDate(calendarMode_, kubun_, date) : plainText(value);
        }
    }
    return QString();
}

}  // namespace mdr::print

/*
 * Turns dates into the printed Japanese-era or Western forms. japaneseEra asks ICU's Japanese
 * calendar, in UTC, for the era name and the year of the era. formatDatePicture walks a picture
 * string, copies quoted text and replaces runs of g, e, y, m and d; it asks for the era at most
 * once per call, and only when the picture uses g or e. displayDate formats a date at once with
 * fixed pictures. headDatePictures only returns pictures for formatting elsewhere.
 */
#include "common/EraDates.h"

#include <QDateTime>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace mdr {

namespace {

QString fromIcu(const icu::UnicodeString& text) {
    // ICU keeps text as UTF-16 code units, as QString does, so the buffer is taken as QChar units
    // of the same length.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

UDate toUDate(QDate date) {
    // Noon UTC keeps the calendar day whatever the zone ICU uses.
    return static_cast<UDate>(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
}

}  // namespace

EraYear japaneseEra(QDate date) {
    EraYear result;
    if (!date.isValid()) return result;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale("ja_JP@calendar=japanese");
    // The "GGGG" pattern asks ICU for the era in its full name form rather than an abbreviation.
    icu::SimpleDateFormat format(icu::UnicodeString("GGGG", -1, US_INV), locale, status);
    if (U_FAILURE(status)) return result;
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    // The formatter and the calendar both work in UTC, matching the noon-UTC instant from toUDate,
    // so both read the same calendar day.
    format.setTimeZone(*utc);
    icu::UnicodeString era;
    format.format(toUDate(date), era);
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(utc->clone(), locale, status));
    if (U_FAILURE(status)) return result;
    calendar->setTime(toUDate(date), status);
    // In the Japanese calendar UCAL_YEAR is the year within the era, not the Gregorian year; on
    // any ICU failure the result stays with an empty name and year 0.
    int year = calendar->get(UCAL_YEAR, status);
    if (U_FAILURE(status)) return result;
    result.eraName = fromIcu(era);
    result.year = year;
    return result;
}

QString formatDatePicture(const QString& picture, QDate date) {
    if (!date.isValid()) return QString();
    QString out;
    EraYear era;
    bool eraKnown = false;
    auto needEra = [&]() {
        if (!eraKnown) {
            era = japaneseEra(date);
            eraKnown = true;
        }
    };
    // Counts the run of letter c from position i, ignoring case, so in "ggee" the g run is 2 and
    // then the e run is 2.
    auto run = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        while (i + n < picture.size() && picture.at(i + n).toLower() == c) ++n;
        return n;
    };
    for (qsizetype i = 0; i < picture.size();) {
        QChar c = picture.at(i);
        // A quote copies everything up to the matching quote, or to the end of the picture when
        // none follows: in "gg''ee' 年度" the pair '' copies nothing, and the lone quote copies "
        // 年度".
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = picture.indexOf(c, i + 1);
            if (end < 0) end = picture.size();
            out += picture.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        QChar lower = c.toLower();
        qsizetype n = run(i, lower);
        if (lower == QLatin1Char('g')) {
            needEra();
            // A run of g of any length adds the era name once.
            out += era.eraName;
        } else if (lower == QLatin1Char('e')) {
            needEra();
            out += n >= 2 ? QStringLiteral("%1").arg(era.year, 2, 10, QLatin1Char('0')) : QString::number(era.year);
        } else if (lower == QLatin1Char('y')) {
            // Three or more y give the full year; one or two give the last two digits, padded, so
            // 2025 prints as "25".
            out += n >= 3 ? QString::number(date.year())
                          : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (lower == QLatin1Char('m')) {
            out += n >= 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'))
                          : QString::number(date.month());
        } else if (lower == QLatin1Char('d')) {
            out += n >= 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
        } else {
            // Any other character is copied as it stands, with its whole run.
            out += picture.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString displayDate(int calendarMode, int kubun, QDate date) {
    static const char* const kEra[] = {"ggee\"年\"mm\"月\"dd\"日現在\"", "ggee\"年\"mm\"月\"dd\"日より\"",
                                       "ggee\"年\"mm\"月\"dd\"日まで\""};
    static const char* const kWestern[] = {"yyyy\"年\"mm\"月\"dd\"日現在\"", "yyyy\"年\"mm\"月\"dd\"日より\"",
                                           "yyyy\"年\"mm\"月\"dd\"日まで\""};
    // kubun indexes the three-entry picture arrays, so values outside 0..2 are turned away first.
    if (kubun < 0 || kubun > 2) return QString();
    if (calendarMode == 0) return formatDatePicture(QString::fromUtf8(kEra[kubun]), date);
    if (calendarMode == 1) return formatDatePicture(QString::fromUtf8(kWestern[kubun]), date);
    return QString();
}

HeadDatePictures headDatePictures(int calendarMode, int p) {
    HeadDatePictures pictures;
    if (calendarMode == 0) {
        pictures.fiscalStart = QStringLiteral("gg''ee' 年度");
        pictures.periodFrom = QStringLiteral("gg''ee'年'mm'月'dd'日から'");
        pictures.periodTo =
            p == 1 ? QStringLiteral("gg''ee'年'mm'月'dd'日現在'") : QStringLiteral("gg''ee'年'mm'月'dd'日まで'");
    } else {
        pictures.fiscalStart = QStringLiteral("yyyy' 年度");
        pictures.periodFrom = QStringLiteral("yyyy'年'mm'月'dd'日から'");
        pictures.periodTo =
            p == 1 ? QStringLiteral("yyyy'年'mm'月'dd'日現在'") : QStringLiteral("yyyy'年'mm'月'dd'日まで'");
    }
    return pictures;
}

}  // namespace mdr

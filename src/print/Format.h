#pragma once
// How a report cell turns a value into text: numbers in the printf style of the books
// ("%2.0n"), numeric pictures ("#,#;△#,#", "#,###"), dates by picture or as a heading date.
//
// Values may be mdr::Money (in a QVariant), integers, reals, numeric text, QDate or ISO date
// text. A value the format cannot read (text that is no number, no date) is printed as it is;
// a null value prints nothing.

#include "common/Money.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace mdr::print {

class Format {
public:
    enum class Kind { Plain, Number, Picture, Date, HeadingDate };

    // The value's own text: Money without separators, dates as yyyy-mm-dd.
    Format() = default;

    // "%W.Dn": thousands separators and D decimals (2 when no ".D"); "%W.Df" the same without
    // separators; "%Wd" a whole number. The width W is not padded: a cell aligns its text.
    // Rounded half away from zero; at most four decimals are significant (a Money's precision).
    // A value that rounds to zero prints without a sign.
    static Format number(const QString& printfStyle);

    // Numeric picture of up to three sections "positive;negative;zero". In a section '0' is a
    // digit always printed, '#' a digit printed when significant, ',' asks for thousands
    // separators, '.' starts the decimals; quoted text and any other character is copied (text
    // before the first digit in front of the number, the rest after it). A negative value
    // takes the second section without a sign, or the first with "-" when there is none; zero
    // takes the third section when there is one. So "#,#" prints zero as nothing and
    // "#,#;△#,#" prints -1234 as "△1,234".
    static Format picture(const QString& picture);

    // A date by a picture of formatDatePicture ("yyyy-mm-dd", ggee"年"mm"月"dd"日").
    static Format date(const QString& picture);

    // A heading date as displayDate writes it: kubun 0 "…現在", 1 "…より", 2 "…まで", in the calendar
    // mode of the unit (0 era, 1 Western).
    static Format headingDate(int calendarMode, int kubun);

    // Zero prints nothing (numbers and pictures).
    Format& zeroAsEmpty(bool on = true) {
        zeroEmpty_ = on;
        return *this;
    }

    Kind kind() const { return kind_; }
    QString apply(const QVariant& value) const;

private:
    Kind kind_ = Kind::Plain;
    QString pattern_;
    int decimals_ = 0;
    bool separators_ = false;
    int calendarMode_ = 0;
    int kubun_ = 0;
    bool zeroEmpty_ = false;
};

// A value as an exact amount: Money itself, integers, reals, numeric text; nullopt otherwise.
std::optional<Money> toMoney(const QVariant& value);

// A value as a date: QDate, QDateTime, or text "yyyy-mm-dd"; an invalid date otherwise.
QDate toDate(const QVariant& value);

}  // namespace mdr::print

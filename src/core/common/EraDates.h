#pragma once
// Dates as the books print them: Japanese era (令和07年…) or Western years, from format
// pictures where "gg" is the era name, "e"/"ee" the year of the era, "yyyy"/"yy" the year,
// "m"/"mm" and "d"/"dd" month and day, and text in single or double quotes is copied.

#include <QDate>
#include <QString>

namespace mdr {

struct EraYear {
    QString eraName;  // e.g. 令和
    int year = 0;     // year within the era, 1 for the first year
};

// Era of a date from ICU's Japanese calendar.
EraYear japaneseEra(QDate date);

// Formats a date with a picture as described above; an invalid date gives empty text.
QString formatDatePicture(const QString& picture, QDate date);

// Heading text "as at / from / until" a date (kubun 0, 1, 2) in the calendar mode
// (0 era, 1 Western); empty for any other kubun or mode.
QString displayDate(int calendarMode, int kubun, QDate date);

// Display pictures of the unit's fiscal start and period dates for reports.
struct HeadDatePictures {
    QString fiscalStart;  // 会計期首
    QString periodFrom;   // 自期日
    QString periodTo;     // 至期日
};

// calendarMode is Head.PM2; p = 1 words the end date "現在" (as at), otherwise "まで".
HeadDatePictures headDatePictures(int calendarMode, int p);

}  // namespace mdr

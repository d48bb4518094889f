#pragma once
// Journal lines with the names of their accounts, as the journal list of the entry screen
// shows them.

#include "common/Money.h"
#include "store/Database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace mdr {

struct JournalLine {
    int SNo = 0;
    int Sub_No = 0;
    QDate hizuke;
    QString Lcode, Lkamoku;  // account name without blanks
    std::optional<Money> Lkingaku;
    QString Rcode, Rkamoku;
    std::optional<Money> Rkingaku;
    QString tekiyou1, tekiyou2;
    std::optional<int> cnect;
    QString LHcode, LHkamoku, RHcode, RHkamoku;
};

// Every line of the journal in number order (SNo, Sub_No), or, with a date range, the lines
// dated within it, both ends included, in date order (hizuke, SNo, Sub_No).
void forEachJournalLine(const Database& unit, std::optional<std::pair<QDate, QDate>> period,
                        const std::function<void(const JournalLine&)>& visit);

}  // namespace mdr

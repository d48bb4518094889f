#pragma once
// What the printed reports read: rows of named values computed once by core, and the unit's
// heading data that every report of the journal prints.

#include "store/Database.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

#include <array>

namespace mdr {

// One map of named values per printed row; the names are the columns the report reads.
// Amounts are mdr::Money, dates QDate, flags and numbers qlonglong, NULL an invalid QVariant.
using ReportRows = QVector<QVariantMap>;

// The heading data of the unit's Head row.
struct ReportHeading {
    QString companyName;           // 法人名
    QString facilityName;          // 施設名
    std::array<QString, 5> seals;  // 職印１..職印５, the captions over the seal boxes
};

ReportHeading readReportHeading(const Database& unit);

}  // namespace mdr

#pragma once
// Program-wide values: which unit is open, its settings and the tax tables. One object,
// owned by the data module and handed to whoever needs it.

#include <QDate>
#include <QString>

#include <array>

namespace mdr {

inline constexpr char kProductId[] = "mdrE5";
inline constexpr char kUnitDatabaseFile[] = "mdrE5Data.db";
inline constexpr char kMasterDatabaseFile[] = "HM.db";
inline constexpr int kTaxCodeCount = 21;  // category codes 0..20
inline constexpr int kUnitListSize = 21;

struct AppState {
    QString programDir;       // working folder at start, without trailing separator
    QString programBaseName;  // executable name without extension
    QString companyName;      // HeadM.法人名
    int selectedUnitIndex = -1;
    std::array<QString, kUnitListSize> unitPathList;
    QString unitDataPath;  // folder of the selected unit, ending in "/"
    QString unitName;
    int calendarMode = 0;  // 0 era dates, 1 Western years
    QDate fiscalStart;
    int taxMode = 0;       // 0 general, 1 none, 2 simplified
    int taxBasis = 0;      // 0 tax-inclusive, 1 tax-exclusive
    int roundingMode = 0;  // 0 half up, 1 down, 2 up
    int accountCodeLength = 4;
    int adjustmentMode = 0;
    std::array<QString, kTaxCodeCount> taxLabels;
    QDate rateChangeDate;
    QString topHeadingName, midHeadingName, accountTitleName, smallItemName;
    bool passwordChecked = false;

    bool unitSelected() const { return selectedUnitIndex != -1; }
};

}  // namespace mdr

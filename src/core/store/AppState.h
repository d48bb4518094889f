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
    QString ProgramDir;        // working folder at start, without trailing separator
    QString ProgramBaseName;   // executable name without extension
    QString CompanyName;       // HeadM.法人名
    int SelectedUnitIndex = -1;
    std::array<QString, kUnitListSize> UnitPathList;
    QString UnitDataPath;      // folder of the selected unit, ending in "/"
    QString UnitName;
    int CalendarMode = 0;      // 0 era dates, 1 Western years
    QDate FiscalStart;
    int TaxMode = 0;           // 0 general, 1 none, 2 simplified
    int TaxBasis = 0;          // 0 tax-inclusive, 1 tax-exclusive
    int RoundingMode = 0;      // 0 half up, 1 down, 2 up
    int AccountCodeLength = 4;
    int AdjustmentMode = 0;
    std::array<QString, kTaxCodeCount> TaxLabels;
    std::array<double, kTaxCodeCount> TaxRates{};
    std::array<double, kTaxCodeCount> SimplifiedRates{};
    QDate RateChangeDate;
    QString PickedDebitCode, PickedDebitName, PickedCreditCode, PickedCreditName, PickedTekiyou;
    QString TopHeadingName, MidHeadingName, AccountTitleName, SmallItemName;
    int NewEntryMode = 0;
    bool PasswordChecked = false;

    bool unitSelected() const { return SelectedUnitIndex != -1; }
};

} // namespace mdr

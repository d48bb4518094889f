#pragma once
// The print of a consumption-tax worksheet: its summary, then its list, on A4 landscape, each
// with the worksheet's title, the range and the facility name over it and a line of totals
// (the row count and each amount column's sum) under it. A grid too wide for the page is
// printed in blocks of amount columns, each block with the code and name columns in front.

#include "ReportParts.h"
#include "engine/Period.h"
#include "tax/TaxComparison.h"
#include "tax/TaxWorksheet.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

inline constexpr char kGeneralWorksheetTitle[] = "消費税計算資料（本則課税）";
inline constexpr char kSimplifiedWorksheetTitle[] = "消費税計算資料（簡易課税）";

// The pages of both grids, numbered "n / N" through the whole print, then the comparison of
// the tax payable when one is given. Empty grids print their captions and a count of 0.
LaidOutReport taxWorksheetPages(TaxWorksheetMethod method, const WorksheetGrid& summary, const WorksheetGrid& list,
                                const AggregationPeriod& range, const ReportHeading& heading,
                                const TaxComparison* comparison = nullptr);

// The screen's and the CLI's service: prints grids computed over `range` with the unit's
// heading data.
class TaxWorksheetPrinter {
public:
    explicit TaxWorksheetPrinter(Workspace& workspace);
    PrintResult print(TaxWorksheetMethod method, const WorksheetGrid& summary, const WorksheetGrid& list,
                      const AggregationPeriod& range, const TaxComparison* comparison = nullptr) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print

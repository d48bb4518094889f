#pragma once
// The print of the blue-return statement (青色申告決算書, 一般用): four A4 portrait pages drawn as
// the tax office's form lays them out, boxed lines with their numbers and captions and the
// amounts right-aligned: 損益計算書; 月別売上（収入）金額及び仕入金額 with the computation of the
// deduction; 減価償却費の計算 with 利子割引料 and 地代家賃 by payee; 貸借対照表（資産負債調） with
// 製造原価の計算.

#include "ReportParts.h"
#include "reports/BlueReturn.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

inline constexpr char kBlueReturnTitle[] = "所得税青色申告決算書（一般用）";

// "令和７年分" for 2025; the Western year for a year before the era.
QString blueReturnYearText(int year);
// ① … ㊿ for 1 … 50; the number itself beyond.
QString circledNumber(int number);

// The four pages; the proprietor comes with the form.
LaidOutReport blueReturnPages(const BlueReturnForm& form);

// The screen's and the CLI's service.
class BlueReturnPrinter {
public:
    explicit BlueReturnPrinter(Workspace& workspace);
    PrintResult print(const BlueReturnForm& form) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print

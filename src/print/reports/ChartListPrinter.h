#pragma once
// The account editor's two lists of the open unit's chart.

#include "ReportParts.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

class ChartListPrinter {
public:
    explicit ChartListPrinter(Workspace& workspace);

    PrintResult accountList() const;
    PrintResult subAccountList() const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print

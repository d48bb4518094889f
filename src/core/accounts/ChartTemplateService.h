#pragma once
// The chart templates for the open unit: loading one into its empty chart, and reading the
// template files of the template folder for viewing.

#include "common/Outcome.h"

#include <QString>

#include <optional>

namespace mdr {

class Workspace;

class ChartTemplateService {
public:
    explicit ChartTemplateService(Workspace& workspace);

    // See loadTemplateIntoEmptyChart().
    Outcome loadIntoEmptyChart(int templateIndex);
    // See templateFileText().
    std::optional<QString> fileText(int templateIndex) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

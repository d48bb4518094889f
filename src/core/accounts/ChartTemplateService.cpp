#include "accounts/ChartTemplateService.h"

#include "accounts/ChartTemplates.h"
#include "store/Workspace.h"

namespace mdr {

ChartTemplateService::ChartTemplateService(Workspace& workspace) : workspace_(workspace) {}

Outcome ChartTemplateService::loadIntoEmptyChart(int templateIndex) {
    return loadTemplateIntoEmptyChart(workspace_.unit, workspace_.state.programDir, templateIndex);
}

std::optional<QString> ChartTemplateService::fileText(int templateIndex) const {
    return templateFileText(workspace_.state.programDir, templateIndex);
}

}  // namespace mdr

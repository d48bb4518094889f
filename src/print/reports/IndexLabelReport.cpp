#include "IndexLabelReport.h"

namespace mdr::print {

namespace {
constexpr double kLabelHeight = 38;
constexpr double kLabelWidth = 33;
constexpr double kHalf = kLabelHeight / 2;
}  // namespace

ReportDefinition indexLabelReport(double fontSize) {
    ReportDefinition report;
    report.name = QStringLiteral("Index");
    // The sheet's first column sits at the paper's left edge.
    report.page = {Paper::A4, Orientation::Portrait, {0, 15.5, 0, 10}};
    Band& label = report.detail;
    label.height = kLabelHeight;
    label.columns = kIndexLabelColumns;
    label.columnWidth = kIndexLabelPitch;
    label << Cell::field({1, 1, kLabelWidth - 2, kHalf - 2}, QStringLiteral("name")).center().size(fontSize).shrink();
    label << Cell::field({1, kHalf + 1, kLabelWidth - 2, kHalf - 2}, QStringLiteral("name"))
                 .center()
                 .size(fontSize)
                 .shrink();
    return report;
}

ReportRows indexLabelRows(const QStringList& names) {
    ReportRows rows;
    for (const QString& name : names) rows.push_back({{QStringLiteral("name"), name}});
    return rows;
}

PrintResult runIndexLabelPrint(const Database& unit, const IndexLabelChoices& choices, double fontSize) {
    QStringList names;
    const Outcome outcome = indexLabelNames(unit, choices, names);
    if (!outcome.ok()) return {outcome, {}};
    return laidOutOrNothing(indexLabelReport(fontSize), indexLabelRows(names));
}

}  // namespace mdr::print

#pragma once
// Pieces the printed books share: geometry that scales a form drawn for A4 to other paper,
// the row of seal boxes, the amount format and the message for an empty report.

#include "../Layout.h"
#include "common/Outcome.h"
#include "reports/ReportRows.h"

#include <QString>
#include <QVector>

#include <array>

namespace mdr::print {

// Amounts of the books: "%2.0n", thousands separators, no decimals.
Format amountFormat();
// The same with zero printed as nothing.
Format amountOrBlank();

// Shown instead of a preview (or a PDF) when a report has no row to print.
inline constexpr char kNothingToPrint[] = "印刷するデータがありません。";

// What the "実　　行" of a print gives: the pages to preview or write, or the message that
// stopped it.
struct PrintResult {
    Outcome outcome;
    LaidOutReport doc;
};

// The pages of a report, or kNothingToPrint (a warning) when there is no row.
PrintResult laidOutOrNothing(const ReportDefinition& report, const ReportRows& rows);

// A plain list: a title line with the unit's name, captions over framed columns on every
// page, one row per record, page numbers at the foot. A4 portrait, the table centred.
struct ListColumn {
    const char* caption;
    const char* field;
    double width;  // mm
    Qt::Alignment alignment;
};
ReportDefinition columnList(const QString& title, const QVector<ListColumn>& columns, const ReportHeading& heading);

// Millimetres and points of a form drawn at `scale` (1: as drawn for A4).
struct FormGeometry {
    double scale = 1;

    double mm(double length) const { return length * scale; }
    double pt(double points) const { return points * scale; }
    QRectF rect(double x, double y, double width, double height) const {
        return QRectF(x * scale, y * scale, width * scale, height * scale);
    }
};

// Five approval-seal boxes side by side from (x, y), each `width` wide, with its caption
// (Head.職印１..５) in a framed strip of `captionHeight` over a box of `boxHeight`.
void addSealBoxes(Band& band, const FormGeometry& geometry, double x, double y, double width, double captionHeight,
                  double boxHeight, const std::array<QString, 5>& captions);

// A line of text with a double rule under it, centred on (centreX, y): the titles of the books.
void addUnderlinedTitle(Band& band, const FormGeometry& geometry, const QString& title, double centreX, double y,
                        double width, double height, double points);

}  // namespace mdr::print

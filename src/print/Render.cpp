/*
 * Paints laid-out pages, whose coordinates are in millimetres, into any paint device by converting
 * them to that device's dots, so the same paintPage serves the printer, an in-memory image and a
 * PDF file. pageLayoutOf turns the report's paper and orientation into a zero-margin, full-page
 * layout, which the printer and the PDF writer both need set before painting starts.
 */
#include "Render.h"

#include "common/AtomicFile.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace mdr::print {

namespace {

const QString kPdfNotWritten = QStringLiteral("PDFファイルを作成できませんでした。\n%1\n%2");

}  // namespace

QPageLayout pageLayoutOf(const LaidOutReport& report) {
    QPageSize::PageSizeId id = QPageSize::A4;
    switch (report.paper) {
        case Paper::A4:
            id = QPageSize::A4;
            break;
        case Paper::A5:
            id = QPageSize::A5;
            break;
        case Paper::B5:
            id = QPageSize::JisB5;
            break;
    }
    QPageLayout layout(QPageSize(id),
                       report.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void paintPage(QPainter& painter, const LaidOutPage& page) {
    // Millimetres become dots using the device's horizontal resolution for both axes: at 150 dpi 1
    // mm is about 5.9 dots, so a 0.2 mm rule is about 1.2 dots wide.
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    auto toDots = [dotsPerMm](const QRectF& rect) {
        return QRectF(rect.x() * dotsPerMm, rect.y() * dotsPerMm, rect.width() * dotsPerMm, rect.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(Qt::NoPen);
    for (const RectItem& item : page.fills) painter.fillRect(toDots(item.rect), item.fill);

    for (const LineItem& item : page.lines) {
        QPen pen(item.color, item.width * dotsPerMm, Qt::SolidLine, Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(QLineF(item.line.p1() * dotsPerMm, item.line.p2() * dotsPerMm));
    }

    for (const TextItem& item : page.texts) {
        painter.setFont(toQFont(item.font));
        painter.setPen(item.color);
        // TextSingleLine keeps each item on one line inside its rectangle.
        painter.drawText(toDots(item.rect), static_cast<int>(item.alignment) | Qt::TextSingleLine, item.text);
    }
    painter.restore();
}

QImage renderPage(const LaidOutReport& report, int index, int dpi) {
    const QSizeF size = report.size();
    // An A4 portrait page at 150 dpi is 210/25.4×150 ≈ 1240 by 297/25.4×150 ≈ 1754 pixels.
    QImage image(qRound(size.width() / 25.4 * dpi), qRound(size.height() / 25.4 * dpi), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    // An index outside the report gives a blank white page rather than failing.
    if (index >= 0 && index < report.pageCount()) {
        QPainter painter(&image);
        paintPage(painter, report.pages.at(index));
    }
    return image;
}

Outcome writePdf(const QString& path, const LaidOutReport& report) {
    // The PDF replaces an older one only when it was written whole.
    AtomicFile file(path);
    if (!file.open()) return Outcome::error(kPdfNotWritten.arg(path, file.errorString()));
    {
        QPdfWriter writer(&file.device());
        // At 1200 dpi, paintPage works with about 47.2 dots per millimetre.
        writer.setResolution(1200);
        writer.setTitle(report.name);
        writer.setCreator(QStringLiteral("mdrE5"));
        writer.setPageLayout(pageLayoutOf(report));
        QPainter painter;
        // Returns before commit, so any older file at the path is left in place.
        if (!painter.begin(&writer)) return Outcome::error(kPdfNotWritten.arg(path, QString()));
        for (int index = 0; index < report.pageCount(); ++index) {
            if (index > 0) writer.newPage();
            paintPage(painter, report.pages.at(index));
        }
        painter.end();
    }
    if (!file.commit()) return Outcome::error(kPdfNotWritten.arg(path, file.errorString()));
    return Outcome::done();
}

}  // namespace mdr::print

/*
 * Sends a laid-out report to a printer or to the print preview: printReport sets the printer to
 * the report's whole-sheet layout and paints the chosen pages through paintPage, and previewReport
 * opens the preview dialog, which calls printReport again each time it repaints.
 */
#include "Preview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

namespace mdr::print {

bool printReport(QPrinter& printer, const LaidOutReport& report) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
    printer.setDocName(report.name);
    int first = 1;
    int last = report.pageCount();
    // The chosen range is clipped to the report: with 5 pages and a range of 2–9, pages 2 to 5
    // print, and a To of 0 means up to the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int number = first; number <= last; ++number) {
        // A new page starts only between pages, so no blank sheet follows the last one.
        if (number > first) printer.newPage();
        paintPage(painter, report.pages.at(number - 1));
    }
    return painter.end();
}

int previewReport(QWidget* parent, const LaidOutReport& report, const DialogRunner& run) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.name);
    // As large as the screen allows, the page fitted to the window's width.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.resize(screen->availableGeometry().size() * 0.9);
    // The size set above is the one used when the window is restored.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->fitToWidth();
    // The report decides paper and orientation: they are set again for every painting.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter* target) { printReport(*target, report); });
    return run ? run(dialog) : dialog.exec();
}

}  // namespace mdr::print

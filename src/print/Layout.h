#pragma once
// Laid-out pages: what each page shows, as positioned items in millimetres from the paper's
// top-left corner. Layout measures text (it needs the application's fonts, so a
// QGuiApplication) but paints nothing; page numbers and the page count are filled in once all
// pages are known.

#include "DataSource.h"
#include "Report.h"

#include <QFont>
#include <QStringList>

namespace mdr::print {

struct TextItem {
    QRectF rect;  // one line of text; drawn with `alignment` inside it
    QString text;
    TextFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
};

struct LineItem {
    QLineF line;
    double width = 0.2;
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    QColor fill;  // invalid: not filled
};

struct LaidOutPage {
    // Painted in this order: fills, then rules, then text.
    QVector<RectItem> fills;
    QVector<LineItem> lines;
    QVector<TextItem> texts;
    QVector<int> rows;  // data rows whose detail band is on this page, in order

    // The texts in the order they were placed (bands top-down, cells in their order).
    QStringList textList() const;
    bool containsText(const QString& text) const { return textList().contains(text); }
    // The first text item equal to `text`, or nullptr.
    const TextItem* findText(const QString& text) const;
};

struct LaidOutReport {
    QString name;
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QVector<LaidOutPage> pages;

    QSizeF size() const { return paperSize(paper, orientation); }
    int pageCount() const { return static_cast<int>(pages.size()); }
};

// Lays the rows out into pages. A report always has at least one page.
LaidOutReport layoutReport(const ReportDefinition& report, const DataSource& rows);
LaidOutReport layoutReport(const ReportDefinition& report, const QVector<QVariantMap>& rows);

// Puts two pages on each sheet of `sheet` paper, one above the other (two A5 landscape
// vouchers on an A4 portrait sheet) or side by side on the sheet turned to landscape (A5
// portrait pages), whichever keeps them larger; pages too large are scaled down to fit their
// half. Page numbers printed on the pages stay those of the small pages.
LaidOutReport twoPagesPerSheet(const LaidOutReport& report, Paper sheet = Paper::A4);

// The font of a TextFont as layout measures it and the painter draws it (unhinted).
QFont toQFont(const TextFont& font);

// Text measuring shared by layout and tests: the width of a line of text and the height of a
// line, in millimetres, for a font.
double textWidth(const TextFont& font, const QString& text);
double lineHeight(const TextFont& font);

}  // namespace mdr::print

#pragma once
// A printed report described as data: the page, the bands and their cells, and hooks that
// style a band row by row. Lengths are millimetres; a cell's rectangle is measured from the
// top-left corner of its band, whose left edge is the left margin. Font sizes are points.
//
//     ReportDefinition report;
//     report.name = QStringLiteral("試算表");
//     report.page = {Paper::A4, Orientation::Portrait, {15, 10, 10, 10}};
//     report.title.height = 14;
//     report.title << Cell::text({0, 0, 180, 8}, title).size(14).bold().center();
//     report.pageHeader.height = 7;
//     report.pageHeader << Cell::text({0, 0, 60, 7}, QStringLiteral("借　　　方")).center().frame();
//     report.detail.height = 5;
//     report.detail << Cell::field({0, 0, 60, 5}, QStringLiteral("科目名"))
//                   << Cell::field({60, 0, 30, 5}, QStringLiteral("残高合計"), money).right();
//     report.detail.style = [](const RowContext& row, BandStyle& style) {
//         if (row.value(QStringLiteral("FlgA")).toInt() == 3) style.background = QColor(0xE0, 0xE0, 0xE0);
//     };
//     report.pageFooter.height = 6;
//     report.pageFooter << Cell::text({0, 0, 180, 6}, QStringLiteral("{page} / {pages}")).center();
//
// layoutReport (Layout.h) turns a description and its rows into pages; writePdf (Render.h)
// writes them to a file, previewReport (Preview.h) shows them in the print preview.

#include "Format.h"

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <optional>

namespace mdr::print {

class DataSource;
class RowContext;

// Font families of the reports (fonts-ipaexfont); the PDF embeds them.
inline const QString kGothic = QStringLiteral("IPAexGothic");
inline const QString kMincho = QStringLiteral("IPAexMincho");

enum class Paper { A4, A5, B5 };  // B5 is the Japanese B5 (182 x 257 mm)
enum class Orientation { Portrait, Landscape };

// Width and height in millimetres of a paper in an orientation.
QSizeF paperSize(Paper paper, Orientation orientation);

struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // left, top, right, bottom

    QSizeF size() const { return paperSize(paper, orientation); }
    // The area inside the margins, from the paper's top-left corner.
    QRectF printableRect() const;
};

struct TextFont {
    QString family = kGothic;
    double pointSize = 9;
    bool bold = false;

    bool operator==(const TextFont&) const = default;
};

// What a text does when it is wider than its cell.
enum class TextFit {
    Clip,    // one line per line of the text, cut at the cell's edges
    Wrap,    // broken into lines; with Band::canGrow the band grows to show them all
    Shrink,  // the font is made smaller until the widest line fits
};

using ValueFunction = std::function<QVariant(const RowContext&)>;

struct Cell {
    enum class Kind {
        Text,      // static text; "{page}" and "{pages}" become the page number and the page count
        Field,     // a field of the current row (or a report parameter), through `format`
        Computed,  // `compute` of the current row, through `format`
        Sum,       // exact sum of a field over the rows of the band's scope (see Band)
        Line,      // a rule from `segment.p1()` to `segment.p2()`
        Box,       // a rectangle: `frameEdges` ruled, filled with `background` when valid
    };

    Kind kind = Kind::Text;
    QString name;  // for style hooks
    QRectF rect;
    QLineF segment;     // Line
    QString label;      // Text
    QString fieldName;  // Field, Sum
    ValueFunction compute;
    Format format;
    TextFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor textColor = Qt::black;
    QColor background;       // invalid: none
    Qt::Edges frameEdges;    // sides of the cell that are ruled
    double lineWidth = 0.2;  // mm, rules and frames
    QColor lineColor = Qt::black;
    TextFit fit = TextFit::Clip;
    double padding = 0.8;  // mm between the text and the left and right sides
    bool visible = true;
    bool suppressRepeats = false;  // blank when equal to the row above on the same page and group

    static Cell text(const QRectF& rect, const QString& text);
    static Cell field(const QRectF& rect, const QString& field, const Format& format = {});
    static Cell computed(const QRectF& rect, ValueFunction compute, const Format& format = {});
    static Cell sum(const QRectF& rect, const QString& field, const Format& format);
    static Cell line(const QLineF& line, double width = 0.2);
    static Cell hline(double y, double x1, double x2, double width = 0.2);
    static Cell vline(double x, double y1, double y2, double width = 0.2);
    static Cell box(const QRectF& rect, double width = 0.2);
    static Cell shade(const QRectF& rect, const QColor& color);

    Cell& named(const QString& cellName) {
        name = cellName;
        return *this;
    }
    Cell& size(double points) {
        font.pointSize = points;
        return *this;
    }
    Cell& bold(bool on = true) {
        font.bold = on;
        return *this;
    }
    Cell& mincho() {
        font.family = kMincho;
        return *this;
    }
    Cell& left() { return horizontal(Qt::AlignLeft); }
    Cell& right() { return horizontal(Qt::AlignRight); }
    Cell& center() { return horizontal(Qt::AlignHCenter); }
    Cell& top() { return vertical(Qt::AlignTop); }
    Cell& bottom() { return vertical(Qt::AlignBottom); }
    Cell& color(const QColor& color) {
        textColor = color;
        return *this;
    }
    Cell& fill(const QColor& color) {
        background = color;
        return *this;
    }
    Cell& frame(Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge) {
        frameEdges = edges;
        return *this;
    }
    Cell& width(double mm) {
        lineWidth = mm;
        return *this;
    }
    Cell& wrap() {
        fit = TextFit::Wrap;
        return *this;
    }
    Cell& shrink() {
        fit = TextFit::Shrink;
        return *this;
    }
    Cell& hidden() {
        visible = false;
        return *this;
    }
    Cell& noRepeats() {
        suppressRepeats = true;
        return *this;
    }
    Cell& zeroAsEmpty() {
        format.zeroAsEmpty();
        return *this;
    }

private:
    Cell& horizontal(Qt::Alignment flag) {
        alignment = (alignment & Qt::AlignVertical_Mask) | flag;
        return *this;
    }
    Cell& vertical(Qt::Alignment flag) {
        alignment = (alignment & Qt::AlignHorizontal_Mask) | flag;
        return *this;
    }
};

// What a style hook may change for one printing of a band.
struct CellStyle {
    std::optional<bool> visible;
    std::optional<QString> text;  // replaces the cell's text or value
    std::optional<QColor> textColor;
    std::optional<QColor> background;
    std::optional<bool> bold;
    std::optional<double> pointSize;
};

struct BandStyle {
    bool visible = true;              // false: the band is left out and takes no room (a hidden row)
    QColor background;                // fills the band across its width behind the cells
    QHash<QString, CellStyle> cells;  // by Cell::name

    CellStyle& cell(const QString& name) { return cells[name]; }
};

using StyleHook = std::function<void(const RowContext&, BandStyle&)>;

// A horizontal strip of the page. A band whose height is 0 and which has no cells is absent.
//
// Rows and sums: the detail band prints once per row; a group header reads the first row of its
// group, a group footer the last; the page header the next row to print, the page footer the
// last row of its page; title and summary the first and the last row. A Sum cell adds up the
// rows of its band's scope: the group (group header and footer), the rows before the page
// (page header: brought forward), the page's rows (page footer), the rows up to the current
// one (detail: a running total), every row (title and summary).
//
// A band is never split across pages: one that does not fit goes to the next page, and one
// taller than a whole page is placed as it is and runs past the page's foot.
//
// The detail hook also decides which rows are printed: it is asked once for every row before
// layout (pageNumber() is 0 then), and a row it hides takes no room and is in no sum. Hooks
// should keep no state of their own: they may be called more than once for a band.
struct Band {
    double height = 0;
    QVector<Cell> cells;
    QColor background;
    bool canGrow = false;  // taller when a wrapped text needs it; cells reaching the bottom stretch
    StyleHook style;
    bool onFirstPage = true;  // page header and page footer: printed on the first page too
    int columns = 1;          // detail: rows placed across `columns` columns, then down
    double columnWidth = 0;   // mm between the left edges of two columns

    bool isPresent() const { return height > 0 || !cells.isEmpty(); }
    Band& operator<<(const Cell& cell) {
        cells.push_back(cell);
        return *this;
    }
};

enum class PageBreak {
    None,
    NewPage,     // each group starts on a new page (not when the page holds nothing yet)
    NewOddPage,  // each group starts on an odd page, a blank page put in when needed (both sides)
};

// Consecutive rows with the same key form a group. Groups nest: the first is the outermost.
struct Group {
    QString keyField;
    ValueFunction key;  // used instead of keyField when set
    Band header;
    Band footer;
    PageBreak breakBefore = PageBreak::None;
    bool repeatHeader = false;  // the header again on each page the group continues on
    bool keepTogether = false;  // a group that fits on one page is not split: it moves to the next

    static Group byField(const QString& field) {
        Group group;
        group.keyField = field;
        return group;
    }
};

struct ReportDefinition {
    QString name;  // window title of the preview, title of the PDF
    PageSetup page;
    Band title;  // top of the first page, above the page header
    Band pageHeader;
    QVector<Group> groups;
    Band detail;
    Band summary;     // after the last row
    Band pageFooter;  // at the bottom of every page
    // Report-wide values (the unit's heading data, a period): a Field cell reads one when the
    // row has no field of that name.
    QVariantMap parameters;
};

// The row a band is printed for, as a hook or a computed cell sees it.
class RowContext {
public:
    RowContext(const DataSource* data, const QVariantMap* parameters, int row, int pageNumber);

    int row() const { return row_; }  // -1 when there is no row (a report without rows)
    int pageNumber() const { return pageNumber_; }
    // The field of the row, else the report parameter of that name; invalid when neither.
    QVariant value(const QString& field) const;
    // The field of the row before or after; invalid at the ends.
    QVariant previous(const QString& field) const;
    QVariant next(const QString& field) const;
    // Sum of a field over the printed rows of the band's scope.
    Money sum(const QString& field) const;

    // Set by the layout.
    void setScope(std::function<Money(const QString&)> sum) { sum_ = std::move(sum); }

private:
    const DataSource* data_;
    const QVariantMap* parameters_;
    int row_;
    int pageNumber_;
    std::function<Money(const QString&)> sum_;
};

}  // namespace mdr::print

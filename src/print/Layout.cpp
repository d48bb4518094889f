/*
 * Lays out a report definition over a data source as pages of positioned fills, lines and text
 * items, measured in millimetres. Layouter walks the rows once. For each row it closes the groups
 * whose key changed, opens new ones with their headers, and places the detail band, moving to a
 * new page whenever a band would pass the bottom of the body. Page footers are drawn at a fixed
 * position when a page finishes. Cell sums cover row ranges (SumScope) that skip hidden rows.
 * Texts holding {page} or {pages} keep their pattern until the last page is known, and
 * twoPagesPerSheet scales finished pages two to a sheet.
 */
#include "Layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace mdr::print {

namespace {

// Text is measured on an image of 720 dots per inch with unhinted fonts, so widths scale with
// the size and agree with what the PDF writer and the printer draw.
constexpr int kMeasureDpi = 720;
// Millimetres per measuring dot, about 0.0353.
constexpr double kMmPerDot = 25.4 / kMeasureDpi;
// Tolerance in millimetres for the fit comparisons, so rounding alone does not push a band to a
// new page.
constexpr double kEpsilon = 0.001;
// Point size below which Shrink never goes, even when the text still overflows.
constexpr double kSmallestShrunkFont = 3.0;

// Built once on first use; 720 dpi is about 28346 dots per metre.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont measuringFont(const TextFont& wanted) {
    QFont font(wanted.family);
    font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Metrics of each font used, kept for the run of the program (layout runs on the UI thread).
const QFontMetricsF& metricsOf(const TextFont& wanted) {
    // Map nodes never move on insertion, so returned references stay valid for the program's run.
    static std::map<std::tuple<QString, double, bool>, QFontMetricsF> cache;
    const auto key = std::make_tuple(wanted.family, wanted.pointSize, wanted.bold);
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, QFontMetricsF(measuringFont(wanted), &measureDevice())).first;
    return found->second;
}

// Lines of a text: its own line breaks, and with `wrap` also where it reaches `widthMm`.
QStringList textLines(const TextFont& font, const QString& text, bool wrap, double widthMm) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    if (!wrap) return paragraphs;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, measuringFont(font), &measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(widthMm, 1.0) / kMmPerDot);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces are dropped from lines that end at a wrap, so aligned text is not
            // offset; the last line of a paragraph keeps its own.
            if (line.textStart() + line.textLength() < paragraph.size()) {
                while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
            }
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

// Sum of a field over a range of rows, leaving out hidden rows and values that are no amount.
struct SumScope {
    // The default range {0, -1} is empty, so a sum over it is zero.
    int first = 0;
    int last = -1;
};

struct OpenGroup {
    int first = -1;
    // first and last are the group's first and last row indexes; first is -1 until the group is
    // opened.
    int last = -1;  // last row of the group
};

// One printing of a band: its style, height and the text of each cell.
struct PreparedBand {
    const Band* band = nullptr;
    BandStyle style;
    double height = 0;
    // lines, fonts and pageNumbered are indexed like band->cells.
    QVector<QStringList> lines;  // per cell; empty for rules and boxes
    QVector<TextFont> fonts;     // per cell, after the style and any shrinking
    QVector<bool> pageNumbered;  // per cell: text holds {page} or {pages}
};

class Layouter {
public:
    Layouter(const ReportDefinition& report, const DataSource& data)
        : report_(report), data_(data), printable_(report.page.printableRect()) {}

    LaidOutReport run();

private:
    enum class BandRole { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

    int groupCount() const { return static_cast<int>(report_.groups.size()); }
    int rowCount() const { return data_.rowCount(); }
    int pageNumber() const { return static_cast<int>(out_.pages.size()); }
    LaidOutPage& page() { return out_.pages.last(); }

    void computeGroups();
    void findHiddenRows();
    int changedLevel(int row) const;
    int groupEnd(int level, int row) const;

    Money sumOf(const SumScope& scope, const QString& field) const;
    RowContext context(int row, SumScope scope) const;
    PreparedBand prepare(const Band& band, BandRole role, int row, SumScope scope);
    void draw(const PreparedBand& prepared, double left, double top, double width);
    // Places a band at the current position, first going to a new page when it does not fit.
    void place(const Band& band, BandRole role, int row, SumScope scope, int continuingLevels);
    void placeDetail(int row);
    void flushColumns();

    void startPage(int continuingLevels);
    void finishPage();
    void newPage(int continuingLevels);
    bool printsOn(const Band& band, int number) const { return band.isPresent() && (number > 1 || band.onFirstPage); }
    double bodyBottom(int number) const {
        return printable_.bottom() - (printsOn(report_.pageFooter, number) ? report_.pageFooter.height : 0);
    }

    void openGroups(int level, int row);
    void closeGroups(int level, int lastRow);
    double measureGroup(int level, int first, int last);
    double freshPageRoom(int continuingLevels) const;

    const ReportDefinition& report_;
    const DataSource& data_;
    const QRectF printable_;
    LaidOutReport out_;

    // True where the key of that level, or of any outer level, changes; row 0 is true at every
    // level.
    QVector<QVector<bool>> startsGroup_;  // [level][row]
    QVector<bool> hidden_;
    QVector<OpenGroup> open_;
    // Levels 0 to openCount_ - 1 are currently open.
    int openCount_ = 0;

    // Top of the next band, in millimetres on the current page.
    double y_ = 0;
    bool pageHasBody_ = false;
    int pageFirstRow_ = -1;
    int pageLastRow_ = -1;
    // Last detail row placed on any page; startPage uses it to choose the row its headers read.
    int lastPrintedRow_ = -1;
    int column_ = 0;
    // Height of the tallest cell of the current row of columns; y_ moves by it only in
    // flushColumns.
    double columnRowHeight_ = 0;
    QHash<int, QString> lastDetailTexts_;  // by cell index, for cells without repeats

    // page is a 0-based index into out_.pages, and item an index into that page's texts.
    struct PendingNumber {
        int page;
        int item;
        QString pattern;
    };
    QVector<PendingNumber> pendingNumbers_;
};

LaidOutReport Layouter::run() {
    out_.name = report_.name;
    out_.paper = report_.page.paper;
    out_.orientation = report_.page.orientation;
    // Group starts and hidden rows must be known before any band is prepared, since group ends and
    // sums read them.
    computeGroups();
    findHiddenRows();
    open_.resize(groupCount());

    startPage(0);
    for (int row = 0; row < rowCount(); ++row) {
        const int level = changedLevel(row);
        // Levels from the changed one inward are closed on the previous row, before new headers
        // are placed.
        if (row > 0) closeGroups(level, row - 1);
        openGroups(level, row);
        placeDetail(row);
    }
    if (rowCount() > 0) closeGroups(0, rowCount() - 1);
    // With no rows, the summary gets row -1 and the empty scope {0, -1}.
    place(report_.summary, BandRole::Summary, rowCount() - 1, {0, rowCount() - 1}, 0);
    finishPage();

    const QString total = QString::number(out_.pages.size());
    for (const PendingNumber& pending : pendingNumbers_) {
        QString text = pending.pattern;
        // Page numbers count from 1; {pages} is the final page count.
        text.replace(QStringLiteral("{page}"), QString::number(pending.page + 1));
        text.replace(QStringLiteral("{pages}"), total);
        out_.pages[pending.page].texts[pending.item].text = text;
    }
    return out_;
}

// changed carries from outer to inner levels within a row. E.g. keys (A,x), (A,y), (B,y): row 1
// starts level 1 only, and row 2 starts levels 0 and 1 although level 1's key is unchanged.
void Layouter::computeGroups() {
    startsGroup_.resize(groupCount());
    QVector<QVariant> previous(groupCount());
    for (int row = 0; row < rowCount(); ++row) {
        bool changed = row == 0;
        for (int level = 0; level < groupCount(); ++level) {
            const Group& group = report_.groups.at(level);
            // Runs before any page exists, so a key function sees page number 0 and an empty sum
            // scope.
            const QVariant key = group.key ? group.key(context(row, {})) : data_.value(row, group.keyField);
            if (row > 0 && key != previous[level]) changed = true;
            previous[level] = key;
            startsGroup_[level].push_back(changed);
        }
    }
}

void Layouter::findHiddenRows() {
    hidden_.fill(false, rowCount());
    // Hidden rows are fixed once here from the detail style; later style calls for detail bands
    // cannot hide a row.
    if (!report_.detail.style) return;
    for (int row = 0; row < rowCount(); ++row) {
        BandStyle style;
        report_.detail.style(RowContext(&data_, &report_.parameters, row, 0), style);
        hidden_[row] = !style.visible;
    }
}

// Outermost level whose group starts at the row, or groupCount when none does.
int Layouter::changedLevel(int row) const {
    for (int level = 0; level < groupCount(); ++level)
        if (startsGroup_[level][row]) return level;
    return groupCount();
}

// Starts propagate inward, so an inner group never runs past its outer group.
int Layouter::groupEnd(int level, int row) const {
    int last = row;
    while (last + 1 < rowCount() && !startsGroup_[level][last + 1]) ++last;
    return last;
}

Money Layouter::sumOf(const SumScope& scope, const QString& field) const {
    Money total;
    // The range is clamped to existing rows; values toMoney cannot read add nothing.
    for (int row = std::max(scope.first, 0); row <= scope.last && row < rowCount(); ++row) {
        if (hidden_[row]) continue;
        if (std::optional<Money> amount = toMoney(data_.value(row, field))) total += *amount;
    }
    return total;
}

RowContext Layouter::context(int row, SumScope scope) const {
    RowContext rowContext(&data_, &report_.parameters, row, pageNumber());
    // The scope is captured by value, with this; the context must not outlive the Layouter.
    rowContext.setScope([this, scope](const QString& field) { return sumOf(scope, field); });
    return rowContext;
}

PreparedBand Layouter::prepare(const Band& band, BandRole role, int row, SumScope scope) {
    PreparedBand prepared;
    prepared.band = &band;
    const RowContext rowContext = context(row, scope);
    if (band.style) band.style(rowContext, prepared.style);
    // Hidden detail rows were filtered out before layout, so a style returning invisible here has
    // no effect.
    if (role == BandRole::Detail) prepared.style.visible = true;  // decided before layout
    prepared.height = band.height;

    const int cellCount = static_cast<int>(band.cells.size());
    prepared.lines.resize(cellCount);
    prepared.fonts.resize(cellCount);
    prepared.pageNumbered.fill(false, cellCount);
    for (int index = 0; index < cellCount; ++index) {
        const Cell& cell = band.cells.at(index);
        if (cell.kind == Cell::Kind::Line || cell.kind == Cell::Kind::Box) continue;
        const CellStyle cellStyle = cell.name.isEmpty() ? CellStyle() : prepared.style.cells.value(cell.name);
        TextFont font = cell.font;
        if (cellStyle.bold) font.bold = *cellStyle.bold;
        if (cellStyle.pointSize) font.pointSize = *cellStyle.pointSize;

        QString text;
        // Text set by the style wins over the cell's own kind.
        if (cellStyle.text) {
            text = *cellStyle.text;
        } else {
            switch (cell.kind) {
                case Cell::Kind::Text:
                    text = cell.label;
                    break;
                case Cell::Kind::Field:
                    text = cell.format.apply(rowContext.value(cell.fieldName));
                    break;
                case Cell::Kind::Computed:
                    text = cell.compute ? cell.format.apply(cell.compute(rowContext)) : QString();
                    break;
                case Cell::Kind::Sum:
                    text = cell.format.apply(QVariant::fromValue(rowContext.sum(cell.fieldName)));
                    break;
                default:
                    break;
            }
        }
        // Compares with the last text of the same cell in the detail band. The map is cleared at
        // each page start and each group open, so the first row after either shows its text again.
        if (role == BandRole::Detail && cell.suppressRepeats) {
            auto last = lastDetailTexts_.constFind(index);
            const bool repeated = last != lastDetailTexts_.constEnd() && *last == text;
            lastDetailTexts_[index] = text;
            if (repeated) text.clear();
        }
        // Kept as one unmeasured line, because the final numbers are not known yet.
        if (cell.kind == Cell::Kind::Text &&
            (text.contains(QStringLiteral("{page}")) || text.contains(QStringLiteral("{pages}")))) {
            prepared.pageNumbered[index] = true;
            prepared.lines[index] = QStringList{text};
            prepared.fonts[index] = font;
            continue;
        }

        const double innerWidth = std::max(cell.rect.width() - 2 * cell.padding, 0.0);
        QStringList lines = textLines(font, text, cell.fit == TextFit::Wrap, innerWidth);
        // The font first shrinks in proportion, in quarter points, then steps down by 0.25 until
        // the text fits or reaches 3 pt. E.g. 10 pt text 50 mm wide in a 40 mm cell: floor(10 × 40
        // / 50 × 4) / 4 = 8 pt.
        if (cell.fit == TextFit::Shrink) {
            auto widest = [&lines](const TextFont& candidate) {
                double width = 0;
                for (const QString& line : lines) width = std::max(width, textWidth(candidate, line));
                return width;
            };
            double width = widest(font);
            if (width > innerWidth && width > 0) {
                font.pointSize = std::max(kSmallestShrunkFont, std::floor(font.pointSize * innerWidth / width * 4) / 4);
                while (font.pointSize > kSmallestShrunkFont && widest(font) > innerWidth) font.pointSize -= 0.25;
            }
        }
        prepared.lines[index] = lines;
        prepared.fonts[index] = font;
        // Only wrapped cells in a growing band raise its height: the cell top plus its lines, with
        // 0.6 mm to spare.
        if (band.canGrow && cell.fit == TextFit::Wrap) {
            const double needed = cell.rect.top() + lines.size() * lineHeight(font) + 0.6;
            prepared.height = std::max(prepared.height, needed);
        }
    }
    return prepared;
}

void Layouter::draw(const PreparedBand& prepared, double left, double top, double width) {
    const Band& band = *prepared.band;
    const double growth = prepared.height - band.height;
    LaidOutPage& target = page();
    const QColor bandFill = prepared.style.background.isValid() ? prepared.style.background : band.background;
    if (bandFill.isValid()) target.fills.push_back({QRectF(left, top, width, prepared.height), bandFill});

    // Only points at the band's designed bottom edge move down by the growth, so rules and cell
    // bottoms on that edge follow a grown band.
    auto stretched = [&](double y) { return growth > 0 && y >= band.height - kEpsilon ? y + growth : y; };
    for (int index = 0; index < band.cells.size(); ++index) {
        const Cell& cell = band.cells.at(index);
        const CellStyle cellStyle = cell.name.isEmpty() ? CellStyle() : prepared.style.cells.value(cell.name);
        // The style's visibility overrides the cell's own.
        if (!cellStyle.visible.value_or(cell.visible)) continue;

        if (cell.kind == Cell::Kind::Line) {
            const QLineF line(left + cell.segment.x1(), top + stretched(cell.segment.y1()), left + cell.segment.x2(),
                              top + stretched(cell.segment.y2()));
            target.lines.push_back({line, cell.lineWidth, cell.lineColor});
            continue;
        }
        QRectF rect = cell.rect.translated(left, top);
        rect.setBottom(top + stretched(cell.rect.bottom()));

        const QColor fill = cellStyle.background.value_or(cell.background);
        if (fill.isValid()) target.fills.push_back({rect, fill});
        if (cell.frameEdges & Qt::TopEdge)
            target.lines.push_back({QLineF(rect.topLeft(), rect.topRight()), cell.lineWidth, cell.lineColor});
        if (cell.frameEdges & Qt::BottomEdge)
            target.lines.push_back({QLineF(rect.bottomLeft(), rect.bottomRight()), cell.lineWidth, cell.lineColor});
        if (cell.frameEdges & Qt::LeftEdge)
            target.lines.push_back({QLineF(rect.topLeft(), rect.bottomLeft()), cell.lineWidth, cell.lineColor});
        if (cell.frameEdges & Qt::RightEdge)
            target.lines.push_back({QLineF(rect.topRight(), rect.bottomRight()), cell.lineWidth, cell.lineColor});
        if (cell.kind == Cell::Kind::Box) continue;

        const QStringList& lines = prepared.lines.at(index);
        const TextFont& font = prepared.fonts.at(index);
        const double height = lineHeight(font);
        const double block = lines.size() * height;
        const double inset = 0.3;
        // Centred by default; top or bottom alignment keeps a 0.3 mm inset. Each text item is
        // exactly one line high.
        double y = rect.center().y() - block / 2;
        if (cell.alignment & Qt::AlignTop)
            y = rect.top() + inset;
        else if (cell.alignment & Qt::AlignBottom)
            y = rect.bottom() - inset - block;
        const Qt::Alignment alignment = (cell.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        const QRectF inner = rect.adjusted(cell.padding, 0, -cell.padding, 0);
        for (const QString& line : lines) {
            if (!line.isEmpty()) {
                // The index is taken before the push, so it points at the item about to be added.
                if (prepared.pageNumbered.at(index))
                    pendingNumbers_.push_back({pageNumber() - 1, static_cast<int>(target.texts.size()), line});
                target.texts.push_back({QRectF(inner.left(), y, inner.width(), height), line, font, alignment,
                                        cellStyle.textColor.value_or(cell.textColor)});
            }
            y += height;
        }
    }
}

void Layouter::place(const Band& band, BandRole role, int row, SumScope scope, int continuingLevels) {
    if (!band.isPresent()) return;
    // A partly filled row of detail columns is finished first, so the band starts below it.
    flushColumns();
    PreparedBand prepared = prepare(band, role, row, scope);
    if (!prepared.style.visible) return;
    // A band on a page without body is drawn even if too tall, which avoids an endless run of new
    // pages.
    if (pageHasBody_ && y_ + prepared.height > bodyBottom(pageNumber()) + kEpsilon) {
        newPage(continuingLevels);
        // Prepared again because the page number and the repeat-suppression state changed.
        prepared = prepare(band, role, row, scope);
    }
    draw(prepared, printable_.left(), y_, printable_.width());
    y_ += prepared.height;
    pageHasBody_ = true;
}

void Layouter::placeDetail(int row) {
    if (hidden_[row] || !report_.detail.isPresent()) return;
    const Band& band = report_.detail;
    // Detail sums run from row 0 to this row.
    const SumScope running{0, row};
    const bool columns = band.columns > 1;
    PreparedBand prepared = prepare(band, BandRole::Detail, row, running);
    // In columns the fit is checked only at the first column, so one row of columns stays on one
    // page.
    if (pageHasBody_ && (!columns || column_ == 0) && y_ + prepared.height > bodyBottom(pageNumber()) + kEpsilon) {
        // groupCount() lets the new page repeat the headers of every open group.
        newPage(groupCount());
        prepared = prepare(band, BandRole::Detail, row, running);
    }
    if (columns) {
        draw(prepared, printable_.left() + column_ * band.columnWidth, y_, band.columnWidth);
        columnRowHeight_ = std::max(columnRowHeight_, prepared.height);
        if (++column_ == band.columns) flushColumns();
    } else {
        draw(prepared, printable_.left(), y_, printable_.width());
        y_ += prepared.height;
    }
    pageHasBody_ = true;
    page().rows.push_back(row);
    if (pageFirstRow_ < 0) pageFirstRow_ = row;
    pageLastRow_ = row;
    lastPrintedRow_ = row;
}

void Layouter::flushColumns() {
    if (column_ == 0) return;
    y_ += columnRowHeight_;
    column_ = 0;
    columnRowHeight_ = 0;
}

// Headers read the row after the last one printed, limited to the last row. The title appears only
// on page 1, summing all rows; the page header sums the rows printed so far. The band placement
// here never checks for fit.
void Layouter::startPage(int continuingLevels) {
    out_.pages.push_back(LaidOutPage());
    y_ = printable_.top();
    pageHasBody_ = false;
    pageFirstRow_ = pageLastRow_ = -1;
    column_ = 0;
    columnRowHeight_ = 0;
    lastDetailTexts_.clear();
    const int number = pageNumber();
    const int upcoming = std::min(lastPrintedRow_ + 1, rowCount() - 1);
    auto put = [this](const Band& band, BandRole role, int row, SumScope scope) {
        PreparedBand prepared = prepare(band, role, row, scope);
        if (!prepared.style.visible) return;
        draw(prepared, printable_.left(), y_, printable_.width());
        y_ += prepared.height;
    };
    if (number == 1 && report_.title.isPresent()) put(report_.title, BandRole::Title, upcoming, {0, rowCount() - 1});
    if (printsOn(report_.pageHeader, number))
        put(report_.pageHeader, BandRole::PageHeader, upcoming, {0, lastPrintedRow_});
    // Only levels below continuingLevels that are still open get their header repeated.
    for (int level = 0; level < std::min(continuingLevels, openCount_); ++level) {
        const Group& group = report_.groups.at(level);
        if (group.repeatHeader && group.header.isPresent())
            put(group.header, BandRole::GroupHeader, open_[level].first, {open_[level].first, open_[level].last});
    }
}

void Layouter::finishPage() {
    flushColumns();
    const int number = pageNumber();
    if (!printsOn(report_.pageFooter, number)) return;
    // The footer sums only the detail rows on this page, and a page without any gets zero. It is
    // drawn at the printable bottom whatever y_ is.
    const int row = pageLastRow_ >= 0 ? pageLastRow_ : lastPrintedRow_;
    PreparedBand prepared = prepare(report_.pageFooter, BandRole::PageFooter, row,
                                    pageFirstRow_ >= 0 ? SumScope{pageFirstRow_, pageLastRow_} : SumScope{});
    if (prepared.style.visible)
        draw(prepared, printable_.left(), printable_.bottom() - report_.pageFooter.height, printable_.width());
}

void Layouter::newPage(int continuingLevels) {
    finishPage();
    startPage(continuingLevels);
}

void Layouter::openGroups(int level, int row) {
    for (int index = level; index < groupCount(); ++index) {
        const Group& group = report_.groups.at(index);
        // The range is recorded before any page break, so headers repeated on the new page know
        // their rows.
        open_[index] = {row, groupEnd(index, row)};
        openCount_ = index + 1;
        lastDetailTexts_.clear();
        flushColumns();
        if (group.breakBefore != PageBreak::None && pageHasBody_) newPage(index);
        // Adds pages, each with only headers and footers, until the page number is odd.
        if (group.breakBefore == PageBreak::NewOddPage) {
            while (pageNumber() % 2 == 0) newPage(index);
        }
        // Moves to a new page only when the group would fit on a fresh one; a group taller than
        // that starts where it is.
        if (group.keepTogether && pageHasBody_) {
            const double height = measureGroup(index, row, open_[index].last);
            if (y_ + height > bodyBottom(pageNumber()) + kEpsilon && height <= freshPageRoom(index) + kEpsilon)
                newPage(index);
        }
        // index as continuingLevels repeats only the outer groups if the header itself moves
        // pages.
        place(group.header, BandRole::GroupHeader, row, {row, open_[index].last}, index);
    }
}

void Layouter::closeGroups(int level, int lastRow) {
    // Innermost first; passing index + 1 repeats this group's own header if its footer moves to a
    // new page.
    for (int index = groupCount() - 1; index >= level; --index) {
        const Group& group = report_.groups.at(index);
        place(group.footer, BandRole::GroupFooter, lastRow, {open_[index].first, lastRow}, index + 1);
        openCount_ = index;
    }
}

// Prepares the bands on the current page's state. The suppression texts are saved and restored
// because preparing detail rows changes them. Detail heights are divided by the column count as an
// average.
double Layouter::measureGroup(int level, int first, int last) {
    auto heightOf = [this](const Band& band, BandRole role, int row, SumScope scope) {
        if (!band.isPresent()) return 0.0;
        const PreparedBand prepared = prepare(band, role, row, scope);
        return prepared.style.visible ? prepared.height : 0.0;
    };
    const QHash<int, QString> savedTexts = lastDetailTexts_;
    double height = heightOf(report_.groups.at(level).header, BandRole::GroupHeader, first, {first, last});
    QVector<int> innerFirst(groupCount(), first);
    for (int row = first; row <= last; ++row) {
        for (int inner = level + 1; inner < groupCount(); ++inner) {
            if (row == first || startsGroup_[inner][row]) {
                innerFirst[inner] = row;
                height += heightOf(report_.groups.at(inner).header, BandRole::GroupHeader, row,
                                   {row, std::min(groupEnd(inner, row), last)});
            }
        }
        if (!hidden_[row] && report_.detail.isPresent())
            height += heightOf(report_.detail, BandRole::Detail, row, {0, row}) / std::max(report_.detail.columns, 1);
        for (int inner = groupCount() - 1; inner > level; --inner) {
            if (row == last || startsGroup_[inner][row + 1])
                height +=
                    heightOf(report_.groups.at(inner).footer, BandRole::GroupFooter, row, {innerFirst[inner], row});
        }
    }
    height += heightOf(report_.groups.at(level).footer, BandRole::GroupFooter, last, {first, last});
    lastDetailTexts_ = savedTexts;
    return height;
}

// Uses the designed heights of the page header and of each repeating header, not their prepared
// heights.
double Layouter::freshPageRoom(int continuingLevels) const {
    const int next = pageNumber() + 1;
    double top = printable_.top();
    if (printsOn(report_.pageHeader, next)) top += report_.pageHeader.height;
    for (int level = 0; level < std::min(continuingLevels, openCount_); ++level) {
        const Group& group = report_.groups.at(level);
        if (group.repeatHeader) top += group.header.height;
    }
    return bodyBottom(next) - top;
}

QRectF scaled(const QRectF& rect, double scale, QPointF offset) {
    return QRectF(rect.topLeft() * scale + offset, rect.size() * scale);
}

}  // namespace

QStringList LaidOutPage::textList() const {
    QStringList list;
    list.reserve(texts.size());
    for (const TextItem& item : texts) list << item.text;
    return list;
}

// First item with exactly this text, or null.
const TextItem* LaidOutPage::findText(const QString& text) const {
    for (const TextItem& item : texts)
        if (item.text == text) return &item;
    return nullptr;
}

QFont toQFont(const TextFont& wanted) { return measuringFont(wanted); }

// Width in millimetres from the cached unhinted metrics.
double textWidth(const TextFont& font, const QString& text) {
    return metricsOf(font).horizontalAdvance(text) * kMmPerDot;
}

double lineHeight(const TextFont& font) { return metricsOf(font).lineSpacing() * kMmPerDot; }

LaidOutReport layoutReport(const ReportDefinition& report, const DataSource& rows) {
    return Layouter(report, rows).run();
}

// Copies the rows into a RowList for the layout.
LaidOutReport layoutReport(const ReportDefinition& report, const QVector<QVariantMap>& rows) {
    return layoutReport(report, RowList(rows));
}

// Takes whichever arrangement allows the larger scale, never above 1. E.g. a 210 × 297 page on a
// 210 × 297 sheet: stacked gives min(1, 1, 0.5) = 0.5, side by side min(1, 0.707, 0.707) = 0.707,
// so the pages sit side by side on the turned sheet.
LaidOutReport twoPagesPerSheet(const LaidOutReport& report, Paper sheet) {
    const QSizeF page = report.size();
    const QSizeF portrait = paperSize(sheet, Orientation::Portrait);
    // One above the other on the upright sheet, or side by side on the sheet turned.
    const double stackedScale = std::min({1.0, portrait.width() / page.width(), portrait.height() / 2 / page.height()});
    const double besideScale = std::min({1.0, portrait.height() / 2 / page.width(), portrait.width() / page.height()});
    // A tie keeps the pages stacked.
    const bool stacked = stackedScale >= besideScale;
    const double scale = stacked ? stackedScale : besideScale;

    LaidOutReport result;
    result.name = report.name;
    result.paper = sheet;
    result.orientation = stacked ? Orientation::Portrait : Orientation::Landscape;
    const QSizeF sheetSize = result.size();
    const QSizeF slot =
        stacked ? QSizeF(sheetSize.width(), sheetSize.height() / 2) : QSizeF(sheetSize.width() / 2, sheetSize.height());
    // Centres each scaled page within its half of the sheet.
    const QPointF centring((slot.width() - page.width() * scale) / 2, (slot.height() - page.height() * scale) / 2);

    for (int index = 0; index < report.pageCount(); ++index) {
        // A new sheet starts at each even index; an odd page count leaves the last sheet half
        // empty.
        if (index % 2 == 0) result.pages.push_back(LaidOutPage());
        LaidOutPage& target = result.pages.last();
        const QPointF slotOrigin = index % 2 == 0 ? QPointF(0, 0)
                                   : stacked      ? QPointF(0, slot.height())
                                                  : QPointF(slot.width(), 0);
        const QPointF offset = slotOrigin + centring;
        const LaidOutPage& source = report.pages.at(index);
        for (RectItem item : source.fills) {
            item.rect = scaled(item.rect, scale, offset);
            target.fills.push_back(item);
        }
        for (LineItem item : source.lines) {
            item.line = QLineF(item.line.p1() * scale + offset, item.line.p2() * scale + offset);
            // Line widths and font sizes shrink with the scale, so the pages keep their
            // proportions.
            item.width *= scale;
            target.lines.push_back(item);
        }
        for (TextItem item : source.texts) {
            item.rect = scaled(item.rect, scale, offset);
            item.font.pointSize *= scale;
            target.texts.push_back(item);
        }
        target.rows += source.rows;
    }
    return result;
}

}  // namespace mdr::print

#pragma once
// The read-only lists of the books: a grid whose rows are texts computed by core, and a
// footer row under it that keeps its columns in line with the grid's.

#include <QStringList>
#include <QTableWidget>

#include <functional>

class QButtonGroup;
class QHBoxLayout;
class QLineEdit;

namespace mdr::ui {

// A read-only grid with whole-row selection; columns given by caption, least width in pixels
// (a column widens to its widest text, so no figure is cut short) and whether their texts align
// right. When the grid is too narrow for every column, an account-name column drops the blanks
// that pad its names out to the printed width, keeping their indent, and takes only the width
// the compacted names need.
struct GridColumn {
    QString caption;
    int width = 100;
    bool right = false;
    bool accountName = false;
};

class ReportGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ReportGrid(QWidget* parent = nullptr);

    void setColumns(const QVector<GridColumn>& columns);
    // Replaces the rows; the current row is kept when there are enough rows, else the first.
    void setRows(const QVector<QStringList>& rows);
    // Text and background colour of a whole row (invalid colours: the defaults).
    void paintRow(int row, const QColor& text, const QColor& background);
    // The texts as given to setRows (an account name with its padding).
    QStringList rowTexts(int row) const;
    bool namesCompacted() const { return compact_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void measureColumns(const QVector<QStringList>& rows);
    void fitColumns();

    QVector<GridColumn> columns_;
    QVector<int> fullWidths_;     // per column: its widest text with the names as stored
    QVector<int> compactWidths_;  // the same with the names compacted
    bool compact_ = false;
};

// An account name without the blanks that pad it out: its leading indent kept, every other
// half- or full-width blank dropped ("　　現　　金　" -> "　　現金").
QString compactAccountName(const QString& name);

// One row of totals under a grid, its columns as wide as the grid's and scrolled with it.
class GridFooter : public QTableWidget {
    Q_OBJECT
public:
    GridFooter(ReportGrid* grid, QWidget* parent = nullptr);
    void setTexts(const QStringList& texts);
    QStringList texts() const;

private:
    void follow();
    ReportGrid* grid_;
};

// The period on the top row of a report screen: two read-only fields ("periodFrom",
// "periodTo") with "～" between them, added to `row`.
struct PeriodDisplay {
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
};
PeriodDisplay addPeriodDisplay(QHBoxLayout* row, QWidget* owner);

// The "0円印刷" choice of a report screen: する (id 0, checked) and しない (id 1) in a box
// ("zeroBox", "zeroShow", "zeroHide") added to `row`; `changed` runs on a click.
QButtonGroup* addZeroChoice(QHBoxLayout* row, QWidget* owner, const std::function<void()>& changed);

// A colour given as a Windows colour value 0x00BBGGRR.
QColor windowsColor(unsigned value);

}  // namespace mdr::ui

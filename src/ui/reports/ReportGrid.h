#pragma once
// The read-only lists of the books: a grid whose rows are texts computed by core, and a
// footer row under it that keeps its columns in line with the grid's.

#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace mdr::ui {

// A read-only grid with whole-row selection; columns given by caption, width in pixels and
// whether their texts align right.
struct GridColumn {
    QString caption;
    int width = 100;
    bool right = false;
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
    QStringList rowTexts(int row) const;

private:
    QVector<GridColumn> columns_;
};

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

// A colour given as a Windows colour value 0x00BBGGRR.
QColor windowsColor(unsigned value);

}  // namespace mdr::ui

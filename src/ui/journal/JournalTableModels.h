#pragma once
// The read-only tables of the entry screen's list, search and check pages.

#include "journal/EntryTables.h"
#include "journal/JournalLines.h"

#include <QAbstractTableModel>

class QPushButton;
class QTableView;
class QWidget;

#include <vector>

namespace mdr::ui {

// A read-only table of whole rows, one row chosen at a time, as the pages of the entry screen
// show their lines.
QTableView* makeJournalTable(QWidget* parent, const char* objectName);
// A button of the entry screen: no default-button role, so Enter stays with the fields.
QPushButton* makeJournalPageButton(QWidget* parent, const char* objectName, const char* caption,
                                   const char* hint = nullptr);

// Journal lines with the columns of the list and search pages.
class JournalLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(std::vector<JournalLine> lines);
    const std::vector<JournalLine>& lines() const { return lines_; }
    const JournalLine* line(int row) const;
    // The first row with this number and line number, or -1.
    int find(int sno, int subNo) const;
    int findDate(const QDate& date) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static int columnWidth(int column);

private:
    std::vector<JournalLine> lines_;
};

// The findings of the journal check (WTBL).
class FindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setFindings(std::vector<CheckFinding> findings);
    const CheckFinding* finding(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<CheckFinding> findings_;
};

}  // namespace mdr::ui

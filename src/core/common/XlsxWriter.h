#pragma once
// Writes one worksheet of an .xlsx file: a header row of column titles with column widths,
// then one row per record of display texts. Texts that read as plain numbers ("1,234",
// "-500", "12.5") are written as numbers, as a spreadsheet takes them when they are typed;
// everything else, codes with leading zeros included, stays text.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace mdr {

struct SheetColumn {
    QString title;
    double width = 0;  // display width in characters; 0 leaves the default width
};

class XlsxWriter {
public:
    // Starts a workbook for the file; nothing is written to disk before close().
    explicit XlsxWriter(const QString& filePath);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    bool isOpen() const { return workbook_ != nullptr; }

    // Sets the column widths and writes the titles into the first row. Call once, first.
    bool writeHeader(const QList<SheetColumn>& columns);
    // Writes one record into the next row, cell by cell. When a cell cannot be written the rest
    // of the record is skipped and false is returned; the next record goes to the next row.
    bool writeRow(const QStringList& cells);
    // Writes the file and ends the workbook. False when the file could not be written.
    bool close();

    // What went wrong last, for diagnostics.
    QString lastError() const { return lastError_; }

private:
    bool writeCell(std::uint16_t column, const QString& text);
    lxw_format* groupedNumberFormat(int decimals);
    bool fail(int error, const QString& where);

    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::uint32_t nextRow_ = 0;
    QHash<int, lxw_format*> groupedFormats_;
    QString lastError_;
    QString targetPath_;  // the file close() puts in place
    QString partPath_;    // the file being written, next to the target
};

}  // namespace mdr

/*
 * Writes one worksheet with libxlsxwriter in constant-memory mode to a ".part" file beside the
 * target. The header sets the column widths and writes the titles as row 0. writeRow writes each
 * record into the next row, cell by cell, and parseNumber decides whether a cell becomes a number
 * or a string. close() ends the workbook, reads the part file back, deletes it and passes the
 * bytes to writeFileWhole. If close() is never called, the destructor discards the part file.
 */
#include "common/XlsxWriter.h"

#include "common/AtomicFile.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>

namespace mdr {

namespace {

// A number as it is shown in the grids: optional minus, digits with or without thousands
// separators, optional decimals. No leading zeros (codes such as "001" stay text) and at
// most 15 digits, the precision a spreadsheet keeps.
struct ParsedNumber {
    bool ok = false;
    double value = 0;
    bool grouped = false;
    int decimals = 0;
};

ParsedNumber parseNumber(const QString& text) {
    // Examples: "1,234.50" matches, grouped with 2 decimals; "001" and "1,23" do not match, so
    // they stay text; "-0" matches.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^-?([0-9]{1,3}(?:,[0-9]{3})+|[1-9][0-9]*|0)(?:\.([0-9]+))?$)"));
    ParsedNumber parsed;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return parsed;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    const auto digits = std::count_if(plain.cbegin(), plain.cend(), [](QChar c) { return c.isDigit(); });
    // For example, "1234567890123456" has 16 digits and stays text.
    if (digits > 15) return parsed;
    parsed.value = plain.toDouble(&parsed.ok);
    parsed.grouped = match.captured(1).contains(QLatin1Char(','));
    // The length of the decimal capture; 0 when there are no decimals.
    parsed.decimals = static_cast<int>(match.capturedLength(2));
    return parsed;
}

}  // namespace

XlsxWriter::XlsxWriter(const QString& filePath) : targetPath_(filePath), partPath_(filePath + QStringLiteral(".part")) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    // The workbook is written beside the target and put in place only when it is whole.
    const QByteArray name = QFile::encodeName(partPath_);
    workbook_ = workbook_new_opt(name.constData(), &options);
    // A null name gives the sheet the library's default name.
    if (workbook_) sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_) {
        lastError_ = QStringLiteral("cannot start a workbook for %1").arg(filePath);
        if (workbook_) {
            workbook_close(workbook_);
            workbook_ = nullptr;
        }
    }
}

XlsxWriter::~XlsxWriter() {
    if (workbook_) {
        workbook_close(workbook_);
        // Without close() the target is untouched and the part file is deleted.
        QFile::remove(partPath_);
    }
}

bool XlsxWriter::fail(int error, const QString& where) {
    lastError_ = where + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)));
    return false;
}

bool XlsxWriter::writeHeader(const QList<SheetColumn>& columns) {
    if (!isOpen()) return false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0) {
            const auto column = static_cast<lxw_col_t>(i);
            lxw_error error = worksheet_set_column(sheet_, column, column, columns[i].width, nullptr);
            if (error != LXW_NO_ERROR) return fail(error, QStringLiteral("width of column %1").arg(i + 1));
        }
    }
    QStringList titles;
    for (const SheetColumn& column : columns) titles << column.title;
    return writeRow(titles);
}

bool XlsxWriter::writeRow(const QStringList& cells) {
    if (!isOpen()) return false;
    bool ok = true;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Columns at or beyond LXW_COL_MAX cannot be written; the rest of the record is dropped.
        if (i >= LXW_COL_MAX) {
            lastError_ = QStringLiteral("row %1: too many columns").arg(nextRow_ + 1);
            ok = false;
            break;
        }
        if (!writeCell(static_cast<std::uint16_t>(i), cells[i])) {
            ok = false;
            break;
        }
    }
    // The row advances even when the record failed, so the next record starts on its own row.
    ++nextRow_;
    return ok;
}

bool XlsxWriter::writeCell(std::uint16_t column, const QString& text) {
    // An empty text leaves the cell blank.
    if (text.isEmpty()) return true;
    const QString where = QStringLiteral("row %1, column %2").arg(nextRow_ + 1).arg(column + 1);
    lxw_error error;
    const ParsedNumber number = parseNumber(text);
    if (number.ok) {
        // Numbers without separators get no format; only grouped ones get a "#,##0" style format.
        lxw_format* format = number.grouped ? groupedNumberFormat(number.decimals) : nullptr;
        error = worksheet_write_number(sheet_, nextRow_, column, number.value, format);
    } else {
        const QByteArray utf8 = text.toUtf8();
        error = worksheet_write_string(sheet_, nextRow_, column, utf8.constData(), nullptr);
    }
    return error == LXW_NO_ERROR || fail(error, where);
}

lxw_format* XlsxWriter::groupedNumberFormat(int decimals) {
    // Each decimal count has one format, created once and shared by later cells; for example, 2
    // gives "#,##0.00".
    if (lxw_format* known = groupedFormats_.value(decimals)) return known;
    QByteArray pattern = "#,##0";
    if (decimals > 0) pattern += '.' + QByteArray(decimals, '0');
    lxw_format* format = workbook_add_format(workbook_);
    format_set_num_format(format, pattern.constData());
    groupedFormats_.insert(decimals, format);
    return format;
}

bool XlsxWriter::close() {
    if (!isOpen()) return false;
    lxw_error error = workbook_close(workbook_);
    // Cleared before the error is checked, so isOpen() is false whatever happens, and a second
    // close() returns false.
    workbook_ = nullptr;
    sheet_ = nullptr;
    // The cached formats belonged to the closed workbook and are no longer valid.
    groupedFormats_.clear();
    if (error != LXW_NO_ERROR) {
        QFile::remove(partPath_);
        return fail(error, QStringLiteral("writing the file"));
    }
    // Synced, checked and renamed over the target by the one atomic writer.
    QFile part(partPath_);
    QByteArray bytes;
    if (part.open(QIODevice::ReadOnly)) bytes = part.readAll();
    // An empty part file is also treated as a failed read.
    const bool read = part.error() == QFileDevice::NoError && !bytes.isEmpty();
    part.close();
    QFile::remove(partPath_);
    QString reason;
    if (!read || !writeFileWhole(targetPath_, bytes, &reason)) {
        lastError_ = QStringLiteral("writing the file: ") + (read ? reason : part.errorString());
        return false;
    }
    return true;
}

}  // namespace mdr

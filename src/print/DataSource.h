#pragma once
// The rows a report prints: a row is a set of named values. A report reads rows in order and
// never changes them.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace mdr::print {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    // The value of a field of a row; an invalid QVariant when the row has no such field.
    virtual QVariant value(int row, const QString& field) const = 0;
    virtual bool hasField(int row, const QString& field) const = 0;
};

// Rows held as maps, e.g. read from a query by a report's builder.
class RowList : public DataSource {
public:
    RowList() = default;
    explicit RowList(QVector<QVariantMap> rows) : rows_(std::move(rows)) {}

    void append(QVariantMap row) { rows_.push_back(std::move(row)); }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    QVariant value(int row, const QString& field) const override { return rows_.at(row).value(field); }
    bool hasField(int row, const QString& field) const override { return rows_.at(row).contains(field); }

private:
    QVector<QVariantMap> rows_;
};

}  // namespace mdr::print

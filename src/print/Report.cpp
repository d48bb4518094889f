#include "Report.h"

#include "DataSource.h"

namespace mdr::print {

QSizeF paperSize(Paper paper, Orientation orientation) {
    QSizeF portrait;
    switch (paper) {
        case Paper::A4:
            portrait = QSizeF(210, 297);
            break;
        case Paper::A5:
            portrait = QSizeF(148, 210);
            break;
        case Paper::B5:
            portrait = QSizeF(182, 257);
            break;
    }
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

QRectF PageSetup::printableRect() const { return QRectF(QPointF(0, 0), size()).marginsRemoved(margins); }

Cell Cell::text(const QRectF& rect, const QString& text) {
    Cell cell;
    cell.kind = Kind::Text;
    cell.rect = rect;
    cell.label = text;
    return cell;
}

Cell Cell::field(const QRectF& rect, const QString& field, const Format& format) {
    Cell cell;
    cell.kind = Kind::Field;
    cell.rect = rect;
    cell.fieldName = field;
    cell.format = format;
    return cell;
}

Cell Cell::computed(const QRectF& rect, ValueFunction compute, const Format& format) {
    Cell cell;
    cell.kind = Kind::Computed;
    cell.rect = rect;
    cell.compute = std::move(compute);
    cell.format = format;
    return cell;
}

Cell Cell::sum(const QRectF& rect, const QString& field, const Format& format) {
    Cell cell;
    cell.kind = Kind::Sum;
    cell.rect = rect;
    cell.fieldName = field;
    cell.format = format;
    return cell;
}

Cell Cell::line(const QLineF& line, double width) {
    Cell cell;
    cell.kind = Kind::Line;
    cell.segment = line;
    cell.rect = QRectF(line.p1(), line.p2()).normalized();
    cell.lineWidth = width;
    return cell;
}

Cell Cell::hline(double y, double x1, double x2, double width) { return line(QLineF(x1, y, x2, y), width); }

Cell Cell::vline(double x, double y1, double y2, double width) { return line(QLineF(x, y1, x, y2), width); }

Cell Cell::box(const QRectF& rect, double width) {
    Cell cell;
    cell.kind = Kind::Box;
    cell.rect = rect;
    cell.lineWidth = width;
    cell.frame();
    return cell;
}

Cell Cell::shade(const QRectF& rect, const QColor& color) {
    Cell cell;
    cell.kind = Kind::Box;
    cell.rect = rect;
    cell.background = color;
    return cell;
}

RowContext::RowContext(const DataSource* data, const QVariantMap* parameters, int row, int pageNumber)
    : data_(data), parameters_(parameters), row_(row), pageNumber_(pageNumber) {}

QVariant RowContext::value(const QString& field) const {
    if (data_ && row_ >= 0 && row_ < data_->rowCount() && data_->hasField(row_, field))
        return data_->value(row_, field);
    if (parameters_) return parameters_->value(field);
    return QVariant();
}

QVariant RowContext::previous(const QString& field) const {
    if (!data_ || row_ <= 0 || row_ > data_->rowCount()) return QVariant();
    return data_->value(row_ - 1, field);
}

QVariant RowContext::next(const QString& field) const {
    if (!data_ || row_ < 0 || row_ + 1 >= data_->rowCount()) return QVariant();
    return data_->value(row_ + 1, field);
}

Money RowContext::sum(const QString& field) const { return sum_ ? sum_(field) : Money(); }

}  // namespace mdr::print

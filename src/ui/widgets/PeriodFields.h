#pragma once
// A period as two rows of spin fields, "自" and "至", each a year (1990-2999), month and day
// (SpinEdit1..SpinEdit6): the period dialog and the journal print dialogs.

#include <QDate>
#include <QWidget>

#include <array>

class QSpinBox;

namespace mdr::ui {

class PeriodFields : public QWidget {
    Q_OBJECT
public:
    explicit PeriodFields(QWidget* parent = nullptr);

    // 0..5: year, month and day of the first day, then of the last day.
    QSpinBox* spin(int index) const { return spins_[index]; }
    void setPeriod(QDate from, QDate to);
    // The dates as the fields hold them; invalid when they are no calendar date.
    QDate from() const;
    QDate to() const;

private:
    std::array<QSpinBox*, 6> spins_{};
};

}  // namespace mdr::ui

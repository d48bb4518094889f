/*
 * Builds a period editor as a grid of two rows, "from" and "to", each with year, month and day
 * spin boxes between text labels. Box index is row * 3 + part, so spins_[0..2] hold the first date
 * and spins_[3..5] the last, named SpinEdit1 to SpinEdit6. setPeriod writes dates into the boxes,
 * and from() and to() read them back through periodDate.
 */
#include "ui/widgets/PeriodFields.h"

#include "engine/Period.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace mdr::ui {

namespace {
const char kFrom[] = "自";
const char kTo[] = "至";
const char kYear[] = "年";
const char kMonth[] = "月";
const char kDay[] = "日";
}  // namespace

PeriodFields::PeriodFields(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* const rowLabels[] = {kFrom, kTo};
    const char* const unitLabels[] = {kYear, kMonth, kDay};
    // Day always allows 31 whatever the month, so a combination such as February 31 can be
    // entered; from() and to() return whatever periodDate makes of it.
    const int ranges[3][2] = {{kPeriodFirstYear, kPeriodLastYear}, {1, 12}, {1, 31}};
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(rowLabels[row]), this), row, 0);
        for (int part = 0; part < 3; ++part) {
            auto* spin = new QSpinBox(this);
            const int index = row * 3 + part;
            spin->setObjectName(QStringLiteral("SpinEdit%1").arg(index + 1));
            spin->setRange(ranges[part][0], ranges[part][1]);
            spin->setAlignment(Qt::AlignRight);
            spin->setMinimumWidth(part == 0 ? 70 : 50);
            spin->setAttribute(Qt::WA_InputMethodEnabled, false);
            spins_[index] = spin;
            // Column 0 holds the row label, spins sit in columns 1, 3 and 5, and each unit label
            // sits right after its spin; the month (part 1) therefore uses columns 3 and 4.
            grid->addWidget(spin, row, 1 + part * 2);
            grid->addWidget(new QLabel(QString::fromUtf8(unitLabels[part]), this), row, 2 + part * 2);
        }
    }
}

void PeriodFields::setPeriod(QDate from, QDate to) {
    const QDate dates[] = {from, to};
    for (int row = 0; row < 2; ++row) {
        // An invalid date leaves that row's fields unchanged, so one end can be set alone.
        // QSpinBox::setValue clamps to the range, so a year outside the range shows the nearest
        // limit.
        if (!dates[row].isValid()) continue;
        spins_[row * 3]->setValue(dates[row].year());
        spins_[row * 3 + 1]->setValue(dates[row].month());
        spins_[row * 3 + 2]->setValue(dates[row].day());
    }
}

QDate PeriodFields::from() const { return periodDate(spins_[0]->value(), spins_[1]->value(), spins_[2]->value()); }

QDate PeriodFields::to() const { return periodDate(spins_[3]->value(), spins_[4]->value(), spins_[5]->value()); }

}  // namespace mdr::ui

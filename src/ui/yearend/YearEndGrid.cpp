#include "ui/yearend/YearEndGrid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace mdr::ui {

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

QString gridAmount(const std::optional<Money>& amount) { return amount ? amount->format(true) : QString(); }

QString totalAmount(const std::optional<Money>& amount) { return amount.value_or(Money()).format(false); }

QString notAnAmountText(const QString& typed) { return QStringLiteral("'%1' は正しい金額ではありません。").arg(typed); }

QGridLayout* makeTotalsBlock(QWidget* parent, QLabel*& debit, QLabel*& credit) {
    auto* totals = new QGridLayout;
    auto* debitCaption = new QLabel(QStringLiteral("借方合計"), parent);
    debitCaption->setObjectName(QStringLiteral("Label2"));
    auto* creditCaption = new QLabel(QStringLiteral("貸方合計"), parent);
    creditCaption->setObjectName(QStringLiteral("Label3"));
    debit = new QLabel(parent);
    debit->setObjectName(QStringLiteral("Label4"));
    credit = new QLabel(parent);
    credit->setObjectName(QStringLiteral("Label5"));
    for (QLabel* total : {debit, credit}) {
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(160);
    }
    totals->addWidget(debitCaption, 0, 0);
    totals->addWidget(debit, 0, 1);
    totals->addWidget(creditCaption, 1, 0);
    totals->addWidget(credit, 1, 1);
    totals->setColumnStretch(2, 1);
    return totals;
}

QPushButton* makeYearEndButton(QWidget* parent, const char* objectName, const char* caption) {
    auto* made = new QPushButton(QString::fromUtf8(caption), parent);
    made->setObjectName(QString::fromLatin1(objectName));
    made->setAutoDefault(false);
    made->setMinimumWidth(100);
    return made;
}

std::optional<Money> typedAmount(const QString& text, bool* ok) {
    *ok = true;
    if (text.trimmed().isEmpty()) return std::nullopt;
    std::optional<Money> amount = Money::parse(text);
    if (!amount) *ok = false;
    return amount;
}

RecordGrid* makeAmountGrid(const QStringList& titles, RecordGrid::Rows rows, QWidget* parent) {
    rows.isNew = [](int) { return false; };
    rows.insertNew = [](int) { return false; };  // rows cannot be added
    rows.drop = [](int) {};
    rows.alignment = [](int column) {
        return column == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    };
    // Enter: to the amount of the next row; leaving the row writes it.
    auto made = std::make_shared<RecordGrid*>(nullptr);
    rows.key = [made](int key, const QString&) {
        RecordGrid* grid = *made;
        if (!grid || !isEnter(key)) return false;
        grid->commitEditing();
        const int row = grid->currentRow();
        if (row + 1 < grid->rowCount())
            grid->setCurrentCell(row + 1, 2);
        else
            grid->postRow();
        return true;
    };
    RecordGrid::Options options;
    options.appendOnDown = false;
    options.enterWrapsOnLastRow = false;
    auto* grid = new RecordGrid(titles, std::move(rows), options, parent);
    *made = grid;
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 220);
    grid->setColumnWidth(2, 140);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

}  // namespace mdr::ui

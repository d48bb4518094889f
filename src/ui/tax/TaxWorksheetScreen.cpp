#include "ui/tax/TaxWorksheetScreen.h"

#include "print/reports/TaxWorksheetReport.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/PeriodFields.h"
#include "ui/widgets/PrintPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kRun[] = "実　行";
const char kExport[] = "エクセル出力";
const char kPrint[] = "印　刷";
const char kClose[] = "閉じる";
const char kBusinessClassPrefix[] = "簡易課税の事業区分　第";
const char kBusinessClassSuffix[] = "種";
}  // namespace

TaxWorksheetScreen::TaxWorksheetScreen(TaxWorksheetService& worksheet, const print::TaxWorksheetPrinter& printer,
                                       const char* objectName, const QString& title, const QString& categoryLine,
                                       QWidget* parent)
    : QDialog(parent), worksheet_(worksheet), printer_(printer), title_(title) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1200, 760);
    auto* layout = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    range_ = new PeriodFields(this);
    range_->setObjectName(QStringLiteral("range"));
    head->addWidget(range_);
    head->addSpacing(16);
    QPushButton* run = addButton("runButton", kRun, &TaxWorksheetScreen::runClick);
    run->setDefault(true);
    run->setAutoDefault(true);
    head->addWidget(run);
    head->addWidget(addButton("exportButton", kExport, &TaxWorksheetScreen::exportClick));
    head->addWidget(addButton("printButton", kPrint, &TaxWorksheetScreen::printClick));
    head->addStretch();
    QPushButton* close = addButton("closeButton", kClose, nullptr);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    head->addWidget(close);
    layout->addLayout(head);

    if (!categoryLine.isEmpty()) {
        auto* note = new QLabel(categoryLine, this);
        note->setObjectName(QStringLiteral("categoryLine"));
        note->setWordWrap(true);  // the list of codes is wider than a small screen
        layout->addWidget(note);
    }

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    for (int tab = 0; tab < kWorksheetGridCount; ++tab) {
        auto* page = new QWidget(tabs_);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->setSpacing(0);
        auto* grid = new ReportGrid(page);
        grid->setObjectName(QStringLiteral("grid%1").arg(tab + 1));
        auto* footer = new GridFooter(grid, page);
        footer->setObjectName(QStringLiteral("footer%1").arg(tab + 1));
        pageLayout->addWidget(grid, 1);
        pageLayout->addWidget(footer);
        grids_[tab] = grid;
        footers_[tab] = footer;
        shown_[tab] = worksheetColumns(worksheet_.method(), tab);  // no rows until a run
        tabs_->addTab(page, shown_[tab].title);
    }
    layout->addWidget(tabs_, 1);

    if (worksheet_.method() == TaxWorksheetMethod::General) {
        auto* comparison = new QHBoxLayout;
        comparisonText_ = new QLabel(this);
        comparisonText_->setObjectName(QStringLiteral("comparison"));
        comparisonText_->setTextFormat(Qt::PlainText);
        comparisonText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        comparison->addWidget(comparisonText_, 1);
        businessClass_ = new QSpinBox(this);
        businessClass_->setObjectName(QStringLiteral("businessClass"));
        businessClass_->setRange(1, 6);
        businessClass_->setPrefix(QString::fromUtf8(kBusinessClassPrefix));
        businessClass_->setSuffix(QString::fromUtf8(kBusinessClassSuffix));
        connect(businessClass_, &QSpinBox::valueChanged, this, &TaxWorksheetScreen::businessClassChanged);
        comparison->addWidget(businessClass_, 0, Qt::AlignTop);
        layout->addLayout(comparison);
    }
}

QPushButton* TaxWorksheetScreen::addButton(const char* objectName, const char* caption,
                                           void (TaxWorksheetScreen::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    if (handler) connect(button, &QPushButton::clicked, this, handler);
    buttons_[button->objectName()] = button;
    return button;
}

QPushButton* TaxWorksheetScreen::button(const QString& objectName) const {
    auto found = buttons_.find(objectName);
    return found == buttons_.end() ? nullptr : found->second;
}

void TaxWorksheetScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    ErrorBoundary::run(this, [this] {
        const AggregationPeriod stored = worksheet_.storedRange(QDate::currentDate());
        range_->setPeriod(stored.from, stored.to);
        if (businessClass_) {
            const QSignalBlocker quiet(businessClass_);
            businessClass_->setValue(worksheet_.mainBusinessClass());
        }
    });
    tabs_->setCurrentIndex(0);
    reload();
}

void TaxWorksheetScreen::runClick() {
    ErrorBoundary::run(this, [this] {
        BusyCursor busy;
        const Outcome outcome = worksheet_.run(range_->from(), range_->to());
        if (!outcome.ok()) {
            Dialogs::show(this, outcome);
            return;
        }
        for (int tab = 0; tab < kWorksheetGridCount; ++tab) shown_[tab] = worksheet_.grid(tab);
        shownRange_ = {range_->from(), range_->to()};
        if (worksheet_.method() == TaxWorksheetMethod::General) comparison_ = worksheet_.comparison();
        reload();
    });
}

void TaxWorksheetScreen::reload() {
    for (int tab = 0; tab < kWorksheetGridCount; ++tab) {
        const WorksheetGrid& data = shown_[tab];
        const std::vector<int> visible = data.visibleColumns();
        QVector<GridColumn> columns;
        for (int column : visible) {
            const WorksheetColumn& c = data.columns[column];
            columns.push_back({c.caption, c.width, c.isMoney() || c.kind == WorksheetColumn::Kind::Integer});
        }
        QVector<QStringList> rows;
        rows.reserve(data.rowCount());
        for (int row = 0; row < data.rowCount(); ++row) {
            QStringList texts;
            for (int column : visible) texts << data.displayText(row, column);
            rows.push_back(texts);
        }
        grids_[tab]->setColumns(columns);
        grids_[tab]->setRows(rows);
        footers_[tab]->setTexts(data.footerTexts());
    }
    showComparison();
}

void TaxWorksheetScreen::showComparison() {
    if (!comparisonText_) return;
    if (!comparison_) {
        comparisonText_->clear();
        return;
    }
    QStringList lines;
    lines << QString::fromUtf8(kComparisonTitle);
    for (const TaxPayableOption& option : comparison_->options)
        lines << (option.lowest ? QString::fromUtf8(kComparisonLowestMark) : QStringLiteral("　")) + option.caption +
                     QStringLiteral("　") + option.payable.format(false);
    lines << comparison_->note;
    comparisonText_->setText(lines.join(QLatin1Char('\n')));
}

void TaxWorksheetScreen::businessClassChanged(int businessClass) {
    ErrorBoundary::run(this, [&] {
        worksheet_.setMainBusinessClass(businessClass);
        if (comparison_) comparison_ = worksheet_.comparison();
        showComparison();
    });
}

void TaxWorksheetScreen::exportClick() { exportGridToExcel(this, grids_[tabs_->currentIndex()], title_); }

void TaxWorksheetScreen::printClick() {
    // The print shows what the grids show, over the range they were computed for.
    const AggregationPeriod range =
        shownRange_.from.isValid() ? shownRange_ : AggregationPeriod{range_->from(), range_->to()};
    showPrintPreview(this, [&] {
        return printer_.print(worksheet_.method(), shown_[0], shown_[1], range, comparison_ ? &*comparison_ : nullptr);
    });
}

}  // namespace mdr::ui

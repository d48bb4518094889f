#include "ui/reports/MonthlyTotalsPrintDialog.h"

#include "print/reports/MonthlyTotalsReport.h"
#include "ui/widgets/ChoiceBox.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/PrintPreview.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "月別集計";
const char kZeroAccounts[] = "０円の科目";
const char kZeroHeadings[] = "大科目の０円";
const char kRange[] = "表示科目の範囲";
const char kShading[] = "大科目の網掛け";
const char kPrint[] = "印刷する";
const char kNoPrint[] = "印刷しない";
const char kRangeAll[] = "すべて印刷";
const char kRangeNoSmall[] = "小科目を除く";
const char kRangeMiddle[] = "準大科目以上";
const char kRangeTop[] = "大科目のみ";
const char kShade[] = "する";
const char kNoShade[] = "しない";
const char kTopMargin[] = "上余白";
const char kMillimetre[] = "mm";
const char kRowSpacing[] = "行間隔";
const char kRowSpacingNote[] = "(標準　5mm)";
const char kFontSize[] = "フォントサイズ";
const char kFontSizeNote[] = "(標準　8)";
const char kPrintA[] = "印　刷　Ａ";
const char kClose[] = "閉じる";

QSpinBox* spin(QWidget* parent, const char* objectName, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}
}  // namespace

MonthlyTotalsPrintDialog::MonthlyTotalsPrintDialog(MonthlyPrintSettings& settings,
                                                   const print::MonthlyTotalsPrinter& printer, MonthlyView view,
                                                   MonthlyStatement statement, QWidget* parent)
    : QDialog(parent), settings_(settings), printer_(printer), view_(view) {
    setObjectName(QStringLiteral("tukibetuPForm"));
    setWindowTitle(QString::fromUtf8(kCaption));
    MonthlyPrintChoices stored;
    ErrorBoundary::run(this, [&] { stored = settings_.choices(); });

    auto* layout = new QVBoxLayout(this);
    QGroupBox* statementBox = nullptr;
    statement_ = makeChoiceBox(this, statementBox, "statementChoice", "",
                               {kMonthlyBalanceSheet, kMonthlyIncomeStatement, kMonthlyManufacturingCost});
    statement_->button(static_cast<int>(statement))->setChecked(true);
    layout->addWidget(statementBox);

    auto* rows = new QHBoxLayout;
    QGroupBox* zeroBox = nullptr;
    zeroAccounts_ = makeChoiceBox(this, zeroBox, "zeroChoice", kZeroAccounts, {kPrint, kNoPrint});
    zeroAccounts_->button(stored.printZeroAccounts ? 0 : 1)->setChecked(true);
    rows->addWidget(zeroBox);
    zeroHeadings_ = makeChoiceBox(this, zeroHeadingBox_, "zeroHeadingChoice", kZeroHeadings, {kPrint, kNoPrint});
    zeroHeadings_->button(stored.printZeroHeadings ? 0 : 1)->setChecked(true);
    rows->addWidget(zeroHeadingBox_);
    layout->addLayout(rows);
    auto showHeadingChoice = [this] { zeroHeadingBox_->setVisible(zeroAccounts_->checkedId() == 1); };
    connect(zeroAccounts_, &QButtonGroup::idClicked, this, showHeadingChoice);
    showHeadingChoice();

    QGroupBox* rangeBox = nullptr;
    range_ = makeChoiceBox(this, rangeBox, "rangeChoice", kRange, {kRangeAll, kRangeNoSmall, kRangeMiddle, kRangeTop});
    range_->button(stored.range)->setChecked(true);
    layout->addWidget(rangeBox);

    QGroupBox* shadingBox = nullptr;
    shading_ = makeChoiceBox(this, shadingBox, "shadingChoice", kShading, {kShade, kNoShade});
    shading_->button(stored.shadeHeadings ? 0 : 1)->setChecked(true);
    layout->addWidget(shadingBox);

    auto* numbers = new QGridLayout;
    topMargin_ = spin(this, "topMargin", 0, 50, stored.topMargin);
    rowSpacing_ = spin(this, "rowSpacing", 1, 30, stored.rowSpacing);
    fontSize_ = spin(this, "fontSize", 4, 30, stored.fontSize);
    const std::tuple<const char*, QSpinBox*, const char*> fields[] = {{kTopMargin, topMargin_, kMillimetre},
                                                                      {kRowSpacing, rowSpacing_, kRowSpacingNote},
                                                                      {kFontSize, fontSize_, kFontSizeNote}};
    int column = 0;
    for (const auto& [caption, box, note] : fields) {
        numbers->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, column);
        numbers->addWidget(box, 1, column);
        numbers->addWidget(new QLabel(QString::fromUtf8(note), this), 2, column);
        ++column;
    }
    layout->addLayout(numbers);

    auto* buttons = new QHBoxLayout;
    printButton_ = new QPushButton(QString::fromUtf8(kPrintA), this);
    printButton_->setObjectName(QStringLiteral("printButton"));
    printButton_->setAutoDefault(false);
    connect(printButton_, &QPushButton::clicked, this, &MonthlyTotalsPrintDialog::printClick);
    auto* close = new QPushButton(QString::fromUtf8(kClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(printButton_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

MonthlyPrintChoices MonthlyTotalsPrintDialog::choices() const {
    MonthlyPrintChoices choices;
    choices.printZeroAccounts = zeroAccounts_->checkedId() == 0;
    choices.printZeroHeadings = zeroHeadings_->checkedId() == 0;
    choices.range = range_->checkedId();
    choices.shadeHeadings = shading_->checkedId() == 0;
    choices.topMargin = topMargin_->value();
    choices.rowSpacing = rowSpacing_->value();
    choices.fontSize = fontSize_->value();
    return choices;
}

MonthlyStatement MonthlyTotalsPrintDialog::statement() const { return monthlyStatementAt(statement_->checkedId()); }

void MonthlyTotalsPrintDialog::printClick() {
    const print::MonthlyPrintRequest request{statement(), view_, choices()};
    showPrintPreview(this, [this, request] { return printer_.print(request); });
}

void MonthlyTotalsPrintDialog::done(int result) {
    const MonthlyPrintChoices chosen = choices();
    ErrorBoundary::run(this, [&] { settings_.store(chosen); });
    QDialog::done(result);
}

}  // namespace mdr::ui

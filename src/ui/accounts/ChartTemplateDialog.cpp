/*
 * Shows one radio item per entry of kBusinessTypes, together with the open unit's name and folder,
 * and loads the chosen template into the chart through ChartTemplateService. The execute button
 * stays disabled until a radio item is clicked. Its click runs loadChosenTemplate, which reports
 * the outcome and closes the dialog, accepted only when the load succeeded. reject() is blocked
 * until that has happened, so Esc cannot close the dialog before a choice is made.
 */
#include "ui/accounts/ChartTemplateDialog.h"

#include "accounts/ChartTemplateService.h"
#include "accounts/ChartTemplates.h"
#include "store/AppState.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "勘定課目の選択";
const char kHeading[] = "勘定科目のひな型を選択";
const char kUnitName[] = "会計の名称";
const char kDataPath[] = "データパス名";
const char kGroupCaption[] = "業種の選択";
// Entry i becomes radio id i, and that id is the template index handed to loadIntoEmptyChart, so
// the order here decides which template each caption loads.
const char* const kBusinessTypes[kTemplateCount] = {"個人事業",       "個人事業製造業", "法人会社",
                                                    "法人会社製造業", "農業所得",       "不動産所得"};
const char kExecute[] = "実　行";
const char* const kHint[] = {"間違って選択した場合は、", "データフォルダを削除して、勘定科目の雛形を",
                             "選択してください。"};
}  // namespace

ChartTemplateDialog::ChartTemplateDialog(ChartTemplateService& templates, const AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      templates_(templates),
      state_(state) {
    setObjectName(QStringLiteral("kamokuMaster"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(12);

    auto* heading = new QLabel(QString::fromUtf8(kHeading), this);
    heading->setObjectName(QStringLiteral("Label4"));
    QFont font = heading->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);

    auto* unit = new QGridLayout;
    unit->setHorizontalSpacing(12);
    unit->addWidget(new QLabel(QString::fromUtf8(kUnitName), this), 0, 0);
    unitName_ = new QLabel(this);
    unitName_->setObjectName(QStringLiteral("Label1"));
    unit->addWidget(unitName_, 0, 1);
    unit->addWidget(new QLabel(QString::fromUtf8(kDataPath), this), 1, 0);
    unitPath_ = new QLabel(this);
    unitPath_->setObjectName(QStringLiteral("Label3"));
    unit->addWidget(unitPath_, 1, 1);
    unit->setColumnStretch(1, 1);
    for (QLabel* value : {unitName_, unitPath_}) {
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(280);
    }
    layout->addLayout(unit);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    auto* box = new QGroupBox(QString::fromUtf8(kGroupCaption), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    box->setMinimumWidth(200);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setSpacing(8);
    // The group makes the radio items exclusive, and the ids given to addButton are what
    // checkedId() reads back later.
    types_ = new QButtonGroup(box);
    for (int i = 0; i < kTemplateCount; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(kBusinessTypes[i]), box);
        item->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        types_->addButton(item, i);
        boxLayout->addWidget(item);
    }
    body->addWidget(box);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    execute_ = new QPushButton(QString::fromUtf8(kExecute), this);
    execute_->setObjectName(QStringLiteral("BitBtn1"));
    execute_->setMinimumHeight(44);
    // Without a choice checkedId() is -1, so the button stays off until the first radio click
    // enables it through the connection at the end of the constructor.
    execute_->setEnabled(false);
    execute_->setDefault(true);  // Enter runs once a business type is chosen
    connect(execute_, &QPushButton::clicked, this, &ChartTemplateDialog::loadChosenTemplate);
    right->addWidget(execute_);
    right->addStretch();
    for (const char* line : kHint) {
        auto* hint = new QLabel(QString::fromUtf8(line), this);
        hint->setStyleSheet(QStringLiteral("color: #c00000;"));
        right->addWidget(hint);
    }
    body->addLayout(right);
    layout->addLayout(body);

    // Once a choice exists the button is never disabled again, because clicking a checked item of
    // an exclusive group keeps it checked.
    connect(types_, &QButtonGroup::idClicked, this, [this](int) { execute_->setEnabled(true); });
}

// The labels are read at each show rather than in the constructor, so they follow whichever unit
// is open at that time.
void ChartTemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    unitName_->setText(state_.unitName);
    unitPath_->setText(state_.unitDataPath);
}

void ChartTemplateDialog::choose(int index) {
    // An index with no radio item yields a null button and nothing happens. Otherwise click()
    // emits idClicked just as a user click would, which enables the execute button.
    if (QAbstractButton* item = types_->button(index)) item->click();
}

void ChartTemplateDialog::loadChosenTemplate() {
    // checkedId() is -1 when no item is checked; the disabled button normally prevents that case.
    const int index = types_->checkedId();
    if (index < 0) return;
    // A failure is shown and the screen closes all the same: the chart stays empty, and the
    // next selection of the unit offers the choice again.
    bool loaded = false;
    ErrorBoundary::run(this, [&] {
        Outcome outcome;
        {
            // The cursor is scoped to the load alone, so it is restored before the outcome dialog
            // appears.
            BusyCursor busy;
            outcome = templates_.loadIntoEmptyChart(index);
        }
        Dialogs::show(this, outcome);
        loaded = outcome.ok();
    });
    // finished_ is set before closing so that any later reject() passes through. The Rejected
    // result tells the caller that the load did not succeed.
    finished_ = true;
    if (loaded)
        accept();
    else
        QDialog::reject();
}

void ChartTemplateDialog::reject() {
    // No way out without a choice (Esc does nothing).
    if (finished_) QDialog::reject();
}

}  // namespace mdr::ui

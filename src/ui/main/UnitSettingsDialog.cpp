/*
 * Edits the selected unit's head settings through UnitSettingsService. showEvent loads them with
 * begin(today); the fiscal start and each seal caption are written back as soon as their editing
 * finishes. done checks the fiscal start, then passes the radio choices and the password to
 * finish. The four button groups are addressed by the numbers 1..4, with button ids equal to item
 * positions, and the tax method in group 4 decides whether groups 2 and 3 are shown. closing_
 * makes any later done call skip checking and saving until the next showEvent resets it.
 */
#include "ui/main/UnitSettingsDialog.h"

#include "store/ProgramSettings.h"
#include "store/UnitSettingsService.h"
#include "ui/widgets/ButtonRow.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Shell.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "初期設定１";
const char kFiscalStart[] = "会計期首";
const char kFiscalExample[] = "例）　2005/01/01";
const char kPassword[] = "パスワード（４桁の数値）";
const char kTaxVideo[] = "消費税計算の説明";
const char kBadDate[] = "日付の入力が正しくありません。";
const char kDateFormat[] = "yyyy/MM/dd";

// A raised label that acts as a button: every mouse release it receives, from any mouse button,
// runs the callback.
class ClickPanel : public QLabel {
public:
    ClickPanel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(32);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { onClick_(); }

private:
    std::function<void()> onClick_;
};
}  // namespace

UnitSettingsDialog::UnitSettingsDialog(UnitSettingsService& service, const ProgramSettings& settings, QWidget* parent)
    : QDialog(parent), service_(service), settings_(settings) {
    setObjectName(QStringLiteral("head"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QString::fromUtf8(kFiscalStart), this), 0, 0);
    fiscalStart_ = new QLineEdit(this);
    fiscalStart_->setObjectName(QStringLiteral("DBEdit1"));
    fiscalStart_->setMaxLength(10);
    // The mask enforces the yyyy/MM/dd shape and fills gaps with '_'. An untouched field therefore
    // reads as slashes and underscores, which commitFiscalStart treats as blank.
    fiscalStart_->setInputMask(QStringLiteral("9999/99/99;_"));
    fiscalStart_->setAttribute(Qt::WA_InputMethodEnabled, false);
    top->addWidget(fiscalStart_, 0, 1);
    top->addWidget(new QLabel(QString::fromUtf8(kFiscalExample), this), 0, 2);
    layout->addLayout(top);
    connect(fiscalStart_, &QLineEdit::editingFinished, this, [this] { commitFiscalStart(); });

    struct GroupLayout {
        const char* name;
        const char* caption;
        std::vector<const char*> items;
    };
    // The item order sets the button ids that setRadio and radio use. For example, id 1 in group 4
    // is that group's second item.
    const GroupLayout groupLayouts[4] = {
        {"RadioGroup1", "印刷時の表示選択", {"和暦表示", "西暦表示"}},
        {"RadioGroup2", "決算書などでの表示", {"税込金額", "税抜金額"}},
        {"RadioGroup3", "", {"四捨五入", "切り捨て", "切り上げ"}},
        {"RadioGroup4", "消費税計算", {"本則計算をする", "消費税計算はしない", "簡易計算をする"}},
    };
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(groupLayouts[g].caption), this);
        box->setObjectName(QString::fromLatin1(groupLayouts[g].name));
        auto* boxLayout = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        int index = 0;
        for (const char* item : groupLayouts[g].items) {
            auto* button = new QRadioButton(QString::fromUtf8(item), box);
            group->addButton(button, index++);
            boxLayout->addWidget(button);
        }
        // Hidden groups keep their place, so the screen does not jump as the method changes.
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        groups_[g] = group;
        boxes_[g] = box;
    }
    auto* radios = new QGridLayout;
    radios->addWidget(boxes_[0], 0, 0);
    radios->addWidget(boxes_[3], 0, 1, 2, 1);
    radios->addWidget(boxes_[1], 1, 0);
    radios->addWidget(boxes_[2], 0, 2, 2, 1);
    layout->addLayout(radios);
    // Only user clicks emit idClicked. Code that checks a button itself (setRadio, loadSettings)
    // calls applyVisibility directly.
    connect(groups_[3], &QButtonGroup::idClicked, this, [this](int) { applyVisibility(); });

    auto* video = new ClickPanel(
        QString::fromUtf8(kTaxVideo), [this] { Shell::open(settings_.video(9)); }, this);
    video->setObjectName(QStringLiteral("Panel2"));
    layout->addWidget(video);

    auto* sealBox = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        sealBox->addWidget(new QLabel(QStringLiteral("職印") + QChar(0xFF11 + i), this), 0, i);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("RDBEdit%1").arg(i + 1));
        edit->setMaxLength(8);
        sealBox->addWidget(edit, 1, i);
        seals_[i] = edit;
        // Each seal caption is saved as soon as its editing finishes, and saveSettings writes all
        // five again before calling finish.
        connect(edit, &QLineEdit::editingFinished, this,
                ErrorBoundary::guard(this, [this, i] { service_.setSeal(i, seals_[i]->text()); }));
    }
    layout->addLayout(sealBox);

    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new QLabel(QString::fromUtf8(kPassword), this));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("RDBEdit7"));
    password_->setMaxLength(4);
    password_->setEchoMode(QLineEdit::Password);
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // The validator accepts zero to four digits, so the field may be empty when its text is passed
    // to finish.
    password_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), password_));
    password_->setAttribute(Qt::WA_InputMethodEnabled, false);
    passwordRow->addWidget(password_);
    passwordRow->addStretch();
    layout->addLayout(passwordRow);

    QPushButton* close = makeFootButton(this, QStringLiteral("BitBtn1"), QStringLiteral("閉じる"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(makeButtonRow({close}));

    installEnterAsTab(this);
}

void UnitSettingsDialog::setRadio(int number, int index) {
    // An id with no button, such as 2 in a two-item group, leaves the current choice as it is.
    // Setting group 4 also reapplies visibility.
    if (QAbstractButton* button = groups_[number - 1]->button(index)) button->setChecked(true);
    if (number == 4) applyVisibility();
}

// checkedId returns -1 when no button is checked, and this is reported as 0, the first item.
int UnitSettingsDialog::radio(int number) const { return std::max(0, groups_[number - 1]->checkedId()); }

void UnitSettingsDialog::applyVisibility() {
    // Any tax method other than 0 forces group 2 to its first item and hides the group. Group 3 is
    // hidden only for method 1, so method 2 hides group 2 but still shows group 3.
    int taxMode = radio(4);
    if (taxMode != 0) setRadio(2, 0);
    boxes_[1]->setVisible(taxMode == 0);
    boxes_[2]->setVisible(taxMode != 1);
}

bool UnitSettingsDialog::commitFiscalStart() {
    QString text = fiscalStart_->text();
    // The date is parsed before the mask characters are stripped, because remove changes text in
    // place. The field counts as blank when it held only slashes, underscores or spaces.
    QDate date = QDate::fromString(text, QString::fromLatin1(kDateFormat));
    bool blank = text.remove(QLatin1Char('/')).remove(QLatin1Char('_')).trimmed().isEmpty();
    // An invalid date that is not blank brings back the stored fiscal start, refocuses the field
    // and returns false, so done keeps the dialog open. A blank field instead passes an invalid
    // QDate to setFiscalStart.
    if (!date.isValid() && !blank) {
        Dialogs::error(this, QString::fromUtf8(kBadDate));
        HeadSettings head = service_.head();
        fiscalStart_->setText(head.fiscalStart.toString(QString::fromLatin1(kDateFormat)));
        fiscalStart_->setFocus();
        return false;
    }
    return ErrorBoundary::run(this, [&] { service_.setFiscalStart(date); });
}

void UnitSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ErrorBoundary::run(this, [this] { loadSettings(); });
}

void UnitSettingsDialog::loadSettings() {
    closing_ = false;
    // begin receives today's date and returns the head to display. The stored password is not put
    // into the field; the field starts empty and shows a placeholder.
    HeadSettings head = service_.begin(QDate::currentDate());
    fiscalStart_->setText(head.fiscalStart.toString(QString::fromLatin1(kDateFormat)));
    for (int i = 0; i < 5; ++i) seals_[i]->setText(head.seals[i]);
    setRadio(1, head.calendarMode != 0 ? 1 : 0);
    setRadio(3, head.rounding);
    setRadio(2, head.taxBasis);
    // The tax method is clamped to 0..2 before the lookup, because button() gives null for an
    // unknown id. The other groups go through setRadio, which skips unknown ids.
    groups_[3]->button(std::clamp(head.taxMode, 0, 2))->setChecked(true);
    applyVisibility();
    password_->clear();
    password_->setPlaceholderText(QStringLiteral("****"));
    fiscalStart_->setFocus();
}

void UnitSettingsDialog::saveSettings() {
    for (int i = 0; i < 5; ++i) service_.setSeal(i, seals_[i]->text());
    // The choices are passed to finish in the order of groups 1, 4, 2, 3.
    service_.finish(InitialSettingsChoice{radio(1), radio(4), radio(2), radio(3)}, password_->text());
}

void UnitSettingsDialog::done(int result) {
    if (!closing_) {
        // If the fiscal start is bad, the method returns without calling QDialog::done, so the
        // dialog stays open. closing_ is set before saving, so a later done call skips both steps
        // even when the save failed.
        if (!commitFiscalStart()) return;
        closing_ = true;
        ErrorBoundary::run(this, [this] { saveSettings(); });
    }
    QDialog::done(result);
}

}  // namespace mdr::ui

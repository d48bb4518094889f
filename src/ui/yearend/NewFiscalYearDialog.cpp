#include "ui/yearend/NewFiscalYearDialog.h"

#include "engine/Period.h"
#include "store/AppState.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kFolderHint[] = "データパス名を入れます。\n例　C:\\mdrE5\\2026\\";
const char kBoundary1[] = "前年度と新年度の境になる日です。正しい期日が表示されますが、もし違っている場合は";
const char kBoundary2[] = "この処理を中断して、会計期首期日等を確認してください。";
const char kNotClosing[] = "【注意】新年度期末期日ではありません。";
const char* const kNumberingChoices[] = {"日付順に並び替えてリナンバリング(従来方式)",
                                         "入力順を変えないでリナンバリング", "通年番号（そのまま番号を継続）"};

QLabel* label(QWidget* parent, const char* objectName, const QString& text) {
    auto* made = new QLabel(text, parent);
    made->setObjectName(QString::fromLatin1(objectName));
    return made;
}

QSpinBox* spin(QWidget* parent, const char* objectName, int low, int high, int value) {
    auto* made = new QSpinBox(parent);
    made->setObjectName(QString::fromLatin1(objectName));
    made->setRange(low, high);
    made->setValue(value);
    return made;
}

}  // namespace

NewFiscalYearDialog::NewFiscalYearDialog(NewFiscalYear& newYear, const AppState& state, QWidget* parent)
    : QDialog(parent), newYear_(newYear) {
    setObjectName(QStringLiteral("TShinnendoA2"));
    setWindowTitle(state.unitName);
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);

    QString currentName;
    QDate closing;
    ErrorBoundary::run(this, [&] {
        currentName = newYear_.currentName();
        closing = NewFiscalYear::proposedClosingDate(newYear_.fiscalStart());
    });
    if (!closing.isValid()) closing = QDate(QDate::currentDate().year(), 12, 31);

    auto* before = new QGroupBox(QStringLiteral("前年度"), this);
    before->setObjectName(QStringLiteral("GroupBox1"));
    auto* beforeForm = new QFormLayout(before);
    auto* oldName = new QLineEdit(currentName, before);
    oldName->setObjectName(QStringLiteral("Edit1"));
    oldName->setReadOnly(true);
    auto* oldFolder = new QLineEdit(newYear_.currentFolder(), before);
    oldFolder->setObjectName(QStringLiteral("Edit2"));
    oldFolder->setReadOnly(true);
    beforeForm->addRow(QStringLiteral("会計名"), oldName);
    beforeForm->addRow(QStringLiteral("データパス名"), oldFolder);
    layout->addWidget(before);

    auto* after = new QGroupBox(QStringLiteral("新年度"), this);
    after->setObjectName(QStringLiteral("GroupBox2"));
    auto* afterForm = new QFormLayout(after);
    name_ = new QLineEdit(currentName, after);
    name_->setObjectName(QStringLiteral("Edit3"));
    name_->setMaxLength(40);
    folder_ = new QLineEdit(newYear_.currentFolder(), after);
    folder_->setObjectName(QStringLiteral("Edit4"));
    folder_->setMaxLength(99);
    folder_->setToolTip(QString::fromUtf8(kFolderHint));
    folder_->installEventFilter(this);
    afterForm->addRow(QStringLiteral("会計名"), name_);
    afterForm->addRow(QStringLiteral("データパス名"), folder_);
    layout->addWidget(after);

    auto* dateBox = new QGroupBox(QStringLiteral("前年度会計の期末期日"), this);
    dateBox->setObjectName(QStringLiteral("GroupBox3"));
    auto* dateLayout = new QVBoxLayout(dateBox);
    auto* spins = new QHBoxLayout;
    year_ = spin(dateBox, "SpinEdit1", kPeriodFirstYear, kPeriodLastYear, closing.year());
    month_ = spin(dateBox, "SpinEdit2", 1, 12, closing.month());
    day_ = spin(dateBox, "SpinEdit3", 1, 31, closing.day());
    spins->addWidget(year_);
    spins->addWidget(label(dateBox, "Label5", QStringLiteral("年")));
    spins->addWidget(month_);
    spins->addWidget(label(dateBox, "Label6", QStringLiteral("月")));
    spins->addWidget(day_);
    spins->addWidget(label(dateBox, "Label7", QStringLiteral("日")));
    spins->addStretch(1);
    dateLayout->addLayout(spins);
    dateLayout->addWidget(label(dateBox, "Label8", QString::fromUtf8(kBoundary1)));
    dateLayout->addWidget(label(dateBox, "Label9", QString::fromUtf8(kBoundary2)));
    auto* notClosing = label(dateBox, "Label10", QString::fromUtf8(kNotClosing));
    notClosing->setStyleSheet(QStringLiteral("color: red;"));
    dateLayout->addWidget(notClosing);
    layout->addWidget(dateBox);

    auto* numberingBox = new QGroupBox(QStringLiteral("更新処理後の伝票番号"), this);
    numberingBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* numberingLayout = new QVBoxLayout(numberingBox);
    numbering_ = new QButtonGroup(numberingBox);
    for (int i = 0; i < 3; ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(kNumberingChoices[i]), numberingBox);
        choice->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        numbering_->addButton(choice, i);
        numberingLayout->addWidget(choice);
    }
    numbering_->button(0)->setChecked(true);
    layout->addWidget(numberingBox);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Gauge1"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    run_ = new QPushButton(QStringLiteral("実    行"), this);
    run_->setObjectName(QStringLiteral("BitBtn1"));
    run_->setAutoDefault(false);
    run_->setEnabled(false);  // until the cursor has been in the folder field
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    close->setAutoDefault(false);
    buttons->addWidget(run_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    name_->setFocus();
    connect(run_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { rollOver(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool NewFiscalYearDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folder_ && event->type() == QEvent::FocusIn) run_->setEnabled(true);
    return QDialog::eventFilter(watched, event);
}

QDate NewFiscalYearDialog::closingDate() const { return periodDate(year_->value(), month_->value(), day_->value()); }

void NewFiscalYearDialog::setNumbering(VoucherNumbering numbering) {
    numbering_->button(static_cast<int>(numbering))->setChecked(true);
}

void NewFiscalYearDialog::rollOver() {
    const QDate closing = closingDate();
    if (!closing.isValid()) {
        Dialogs::error(this, QString::fromUtf8(kPeriodDateWrong));
        return;
    }
    if (newYear_.alreadyRolledOver(closing)) {
        Dialogs::inform(this, QString::fromUtf8(kRollOverAlreadyDone));
        return;
    }
    if (!Dialogs::ask(this, QString::fromUtf8(kRollOverQuestion), Icon::Warning)) return;

    RollOverRequest request;
    request.closingDate = closing;
    request.unitName = name_->text();
    request.folder = folder_->text();
    request.numbering = static_cast<VoucherNumbering>(std::max(numbering_->checkedId(), 0));
    RollOverResult result;
    {
        BusyCursor busy;
        result = newYear_.run(request, [this](qint64 done, qint64 total) {
            progress_->setRange(0, static_cast<int>(std::max<qint64>(total, 1)));
            progress_->setValue(static_cast<int>(done));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    Dialogs::show(this, result.outcome);
    if (result.outcome.ok()) accept();
}

}  // namespace mdr::ui

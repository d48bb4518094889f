#include "ui/reports/StatementsPrintDialog.h"

#include "print/reports/StatementReport.h"
#include "ui/widgets/ChoiceBox.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PrintPreview.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "決算書の印刷条件";
const char kZeroAccounts[] = "０円の科目";
const char kZeroHeadings[] = "大科目の0円";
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
const char kRowSpacing[] = "行間隔";
const char kRowSpacingNote[] = "(標準　5mm)";
const char kFontSize[] = "フォントサイズ";
const char kFontSizeNote[] = "(標準　9)";
const char kLeftMargin[] = "左余白";
const char kMillimetre[] = "mm";
const char kPrintA[] = "印　刷　Ａ";
const char kPrintB[] = "印　刷　Ｂ";
const char kPrintC[] = "印　刷　C";
const char kPrintBNote[] = "補助科目での金額集計";
const char kPrintCNote[] = "摘要名での金額集計";
const char kClose[] = "閉じる";

QLineEdit* numberField(QWidget* parent, const char* objectName, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(70);
    return edit;
}
}  // namespace

StatementsPrintDialog::StatementsPrintDialog(StatementPrintSettings& settings, const print::StatementPrinter& printer,
                                             FinancialStatement statement, QWidget* parent)
    : QDialog(parent), settings_(settings), printer_(printer) {
    setObjectName(QStringLiteral("kessansyoPForm"));
    setWindowTitle(QString::fromUtf8(kCaption));
    StatementPrintChoices stored;
    ErrorBoundary::run(this, [&] {
        settings_.prepareResultLines();
        stored = settings_.choices();
    });

    auto* layout = new QVBoxLayout(this);
    QGroupBox* statementBox = nullptr;
    statement_ =
        makeChoiceBox(this, statementBox, "statementChoice", "", {"貸借対照表", "損益計算書", "製造原価計算書"});
    statement_->button(static_cast<int>(statement))->setChecked(true);
    connect(statement_, &QButtonGroup::idClicked, this, &StatementsPrintDialog::showStatementButtons);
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
    rowSpacing_ = numberField(this, "rowSpacing", stored.rowSpacing);
    fontSize_ = numberField(this, "fontSize", stored.fontSize);
    leftMargin_ = numberField(this, "leftMargin", stored.leftMargin);
    fontCaption_ = new QLabel(QString::fromUtf8(kFontSize), this);
    fontCaption_->setObjectName(QStringLiteral("fontCaption"));
    fontCaption_->installEventFilter(this);
    const std::tuple<QLabel*, QLineEdit*, const char*> fields[] = {
        {new QLabel(QString::fromUtf8(kRowSpacing), this), rowSpacing_, kRowSpacingNote},
        {fontCaption_, fontSize_, kFontSizeNote},
        {new QLabel(QString::fromUtf8(kLeftMargin), this), leftMargin_, kMillimetre}};
    int column = 0;
    for (const auto& [caption, edit, note] : fields) {
        numbers->addWidget(caption, 0, column);
        numbers->addWidget(edit, 1, column);
        numbers->addWidget(new QLabel(QString::fromUtf8(note), this), 2, column);
        ++column;
    }
    layout->addLayout(numbers);

    auto* buttons = new QGridLayout;
    auto addPrint = [this, buttons](const char* objectName, const char* caption, const char* note, int column,
                                    StatementVariant variant, QLabel** noteLabel) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setAutoDefault(false);
        button->setMinimumHeight(34);
        connect(button, &QPushButton::clicked, this, [this, variant] { printStatement(variant); });
        buttons->addWidget(button, 1, column);
        if (noteLabel) {
            *noteLabel = new QLabel(QString::fromUtf8(note), this);
            (*noteLabel)->setAlignment(Qt::AlignCenter);
            buttons->addWidget(*noteLabel, 0, column);
        }
        return button;
    };
    printA_ = addPrint("printAButton", kPrintA, nullptr, 0, StatementVariant::Plain, nullptr);
    printB_ = addPrint("printBButton", kPrintB, kPrintBNote, 1, StatementVariant::SubAccounts, &printBNote_);
    printC_ = addPrint("printCButton", kPrintC, kPrintCNote, 2, StatementVariant::Descriptions, &printCNote_);
    auto* close = new QPushButton(QString::fromUtf8(kClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    close->setMinimumHeight(34);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close, 1, 3);
    layout->addLayout(buttons);
    showStatementButtons();
}

void StatementsPrintDialog::showStatementButtons() {
    const FinancialStatement chosen = statement();
    const bool details = statementVariantAvailable(chosen, StatementVariant::SubAccounts);
    for (QWidget* widget : std::initializer_list<QWidget*>{printB_, printC_, printBNote_, printCNote_})
        widget->setVisible(details);
}

StatementPrintChoices StatementsPrintDialog::choices() const {
    StatementPrintChoices choices;
    choices.printZeroAccounts = zeroAccounts_->checkedId() == 0;
    choices.printZeroHeadings = zeroHeadings_->checkedId() == 0;
    choices.range = range_->checkedId();
    choices.shadeHeadings = shading_->checkedId() == 0;
    choices.rowSpacing = rowSpacing_->text().trimmed();
    choices.fontSize = fontSize_->text().trimmed();
    choices.leftMargin = leftMargin_->text().trimmed();
    return choices;
}

FinancialStatement StatementsPrintDialog::statement() const { return financialStatementAt(statement_->checkedId()); }

void StatementsPrintDialog::printStatement(StatementVariant variant) {
    const FinancialStatement chosen = statement();
    if (!statementVariantAvailable(chosen, variant)) return;
    const print::StatementPrintRequest request{chosen, variant, choices(), font_};
    auto* button = variant == StatementVariant::Plain         ? printA_
                   : variant == StatementVariant::SubAccounts ? printB_
                                                              : printC_;
    button->setEnabled(false);
    showPrintPreview(this, [this, request] { return printer_.print(request); });
    button->setEnabled(true);
}

bool StatementsPrintDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fontCaption_ && event->type() == QEvent::MouseButtonDblClick) {
        chooseFont();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void StatementsPrintDialog::chooseFont() {
    QFont initial(font_ ? font_->family : print::kGothic);
    bool ok = false;
    initial.setPointSize(fontSize_->text().toInt(&ok));
    if (!ok) initial.setPointSize(9);
    if (font_) initial.setBold(font_->bold);
    QFontDialog dialog(initial, this);
    dialog.setObjectName(QStringLiteral("fontDialog"));
    if (Modal::run(dialog) != QDialog::Accepted) return;
    const QFont chosen = dialog.currentFont();
    print::TextFont font;
    font.family = chosen.family();
    font.pointSize = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : 9;
    font.bold = chosen.bold();
    font_ = font;
    fontSize_->setText(QString::number(qRound(font.pointSize)));
}

void StatementsPrintDialog::done(int result) {
    const StatementPrintChoices chosen = choices();
    ErrorBoundary::run(this, [&] { settings_.store(chosen); });
    QDialog::done(result);
}

}  // namespace mdr::ui

/*
 * Shows chart templates read-only, one tab each. Tab 0 holds a fixed notice and tabs 1 to 6 hold
 * built-in template texts 0 to 5. The load button replaces tabs 1 to 4 with the files returned by
 * ChartTemplateService. The status label then lists which of those files were found and which were
 * missing. Nothing is written back.
 */
#include "ui/accounts/ChartTemplateViewer.h"

#include "accounts/ChartTemplateService.h"
#include "accounts/ChartTemplates.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "勘定科目ひな型";
const char kLoad[] = "データ読み込み";
const char kOldList[] = "（旧形式の科目一覧は収録されていません。）";
const char kLoaded[] = "読み込んだファイル：";
const char kMissing[] = "見つからないファイル：";
constexpr int kFileTabs = 4;  // tabs "mdrM1" .. "mdrM4"
}  // namespace

ChartTemplateViewer::ChartTemplateViewer(const ChartTemplateService& templates, QWidget* parent)
    : QDialog(parent), templates_(templates) {
    setObjectName(QStringLiteral("kamokuTBL"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* load = new QPushButton(QString::fromUtf8(kLoad), this);
    load->setObjectName(QStringLiteral("Button1"));
    // Neither button is auto-default, so Enter while a tab has focus does not press either of
    // them.
    load->setAutoDefault(false);
    connect(load, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { readTemplateFiles(); }); });
    top->addWidget(load);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Label1"));
    top->addWidget(status_, 1);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(close);
    layout->addLayout(top);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Tab t gets object name "Memo" followed by t+1 and title "mdrM" followed by t. For t of 1 or
    // more it shows built-in template t-1; for example, tab 3 shows template 2.
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto* memo = new QPlainTextEdit(tabs_);
        memo->setObjectName(QStringLiteral("Memo%1").arg(tab + 1));
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setFont(fixed);
        memo->setPlainText(tab == 0 ? QString::fromUtf8(kOldList) : builtInTemplateText(tab - 1));
        memos_[tab] = memo;
        tabs_->addTab(memo, QStringLiteral("mdrM%1").arg(tab));
    }
    layout->addWidget(tabs_, 1);
}

// There is no range check, so tab must be between 0 and kTabCount-1.
QString ChartTemplateViewer::tabText(int tab) const { return memos_[tab]->toPlainText(); }

void ChartTemplateViewer::readTemplateFiles() {
    QStringList loaded;
    QStringList missing;
    // Tabs 1 to 4 map to template indexes 0 to 3; tabs 5 and 6 always keep their built-in text.
    for (int tab = 1; tab <= kFileTabs; ++tab) {
        const int templateIndex = tab - 1;
        const QString name = templateFileName(templateIndex);
        // An empty optional means the file was not found, and that tab keeps whatever it showed
        // before.
        if (std::optional<QString> text = templates_.fileText(templateIndex)) {
            memos_[tab]->setPlainText(*text);
            loaded << name;
        } else {
            missing << name;
        }
    }
    // Example: if files 0 to 2 are found and 3 is missing, the status shows the loaded part with
    // three names joined by "、", then a full-width space, then the missing part with one name. A
    // part with no names is left out.
    QStringList parts;
    if (!loaded.isEmpty()) parts << QString::fromUtf8(kLoaded) + loaded.join(QStringLiteral("、"));
    if (!missing.isEmpty()) parts << QString::fromUtf8(kMissing) + missing.join(QStringLiteral("、"));
    status_->setText(parts.join(QStringLiteral("　")));
}

}  // namespace mdr::ui

#include "ui/journal/JournalProgressDialog.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>

namespace mdr::ui {

namespace {
const char kCount[] = "%1 / %2 件";
constexpr int kShowAfterMs = 400;
}  // namespace

JournalProgressDialog::JournalProgressDialog(QWidget* parent, QString title)
    : parent_(parent), title_(std::move(title)) {}

JournalProgressDialog::~JournalProgressDialog() {
    if (dialog_) dialog_->reset();
}

JournalProgress JournalProgressDialog::callback() {
    return [this](qint64 done, qint64 total) { update(done, total); };
}

void JournalProgressDialog::update(qint64 done, qint64 total) {
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(parent_);
        dialog_->setObjectName(QStringLiteral("JournalProgress"));
        dialog_->setWindowTitle(title_);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setCancelButton(nullptr);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(kShowAfterMs);
        dialog_->setMinimumWidth(320);
    }
    // The bar counts in thousandths, so any total fits its int range.
    const int permille = total > 0 ? static_cast<int>(std::min<qint64>(done, total) * 1000 / total) : 1000;
    dialog_->setMaximum(1000);
    dialog_->setLabelText(QString::fromUtf8(kCount).arg(QLocale().toString(done), QLocale().toString(total)));
    dialog_->setValue(permille);  // a window-modal dialog processes events here
}

}  // namespace mdr::ui

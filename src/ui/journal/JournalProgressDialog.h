#pragma once
// A progress dialog for the long journal operations: it appears when a run lasts longer than a
// moment, shows "done / total 件" and the bar, keeps the window painted, and goes when the run
// ends. There is no cancel: each run is one transaction that either completes or leaves the
// journal as it was.

#include "journal/JournalMaintenance.h"

#include "ui/widgets/ErrorBoundary.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace mdr::ui {

class JournalProgressDialog {
public:
    JournalProgressDialog(QWidget* parent, QString title);
    ~JournalProgressDialog();
    JournalProgressDialog(const JournalProgressDialog&) = delete;
    JournalProgressDialog& operator=(const JournalProgressDialog&) = delete;

    // The callback to hand to the core service; valid while this object lives.
    JournalProgress callback();

private:
    void update(qint64 done, qint64 total);

    BusyCursor busy_;  // for the whole run, restored last
    QWidget* parent_;
    QString title_;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace mdr::ui

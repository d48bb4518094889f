#pragma once
// The check page of the entry screen ("仕訳点検"): runs the journal check and lists what it
// found. The finding the cursor is on chooses the voucher the entry page opens.

#include <QWidget>

#include <optional>

class QTableView;

namespace mdr {
class JournalBrowser;
}

namespace mdr::ui {

class FindingsModel;

class JournalCheckPage : public QWidget {
    Q_OBJECT
public:
    JournalCheckPage(const JournalBrowser& browser, QWidget* parent = nullptr);

    QTableView* table() const { return grid_; }
    // The voucher of the finding in `row`, when there is one.
    std::optional<int> voucherAt(int row) const;

signals:
    void voucherSelected(std::optional<int> voucherNo);

private:
    void check();  // "仕訳の点検"

    const JournalBrowser& browser_;
    QTableView* grid_ = nullptr;
    FindingsModel* model_ = nullptr;
};

}  // namespace mdr::ui

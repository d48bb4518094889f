#pragma once
// "決算報告書の印刷": the fiscal period number and the appropriated amounts of the unit's Head
// row, the note (kept as rich text in "Memo1.rih" of the unit folder), the report date, and the
// five documents of the settlement report to the print preview. The values and the note are
// loaded when it opens and saved when it closes.

#include "reports/SettlementReport.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;

namespace mdr::print {
class SettlementReportPrinter;
enum class SettlementDocument;
}  // namespace mdr::print

namespace mdr::ui {

class SettlementReportScreen : public QDialog {
    Q_OBJECT
public:
    SettlementReportScreen(SettlementReport& report, const print::SettlementReportPrinter& printer,
                           QWidget* parent = nullptr);

    QLineEdit* periodNumber() const { return periodNumber_; }
    QLineEdit* dividends() const { return dividends_; }
    QLineEdit* bonuses() const { return bonuses_; }
    QLineEdit* reserve() const { return reserve_; }
    QPlainTextEdit* note() const { return note_; }
    QDateEdit* reportDate() const { return reportDate_; }
    QLabel* companyName() const { return companyName_; }

    // The values as the fields hold them (a field that is no number: NULL).
    SettlementValues values() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void printDocument(print::SettlementDocument document);
    void load();
    void save();
    QPushButton* addButton(const char* objectName, const char* caption);

    SettlementReport& report_;
    const print::SettlementReportPrinter& printer_;
    QLineEdit* periodNumber_;
    QLineEdit* dividends_;
    QLineEdit* bonuses_;
    QLineEdit* reserve_;
    QPlainTextEdit* note_;
    QDateEdit* reportDate_;
    QLabel* companyName_;
    bool activated_ = false;
};

}  // namespace mdr::ui

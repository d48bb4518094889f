#pragma once
// The main window: checks the environment, asks the password once per run, lists the
// registered units and opens every other screen.

#include "accounts/ChartTemplateService.h"
#include "engine/AggregationPeriodService.h"
#include "print/reports/BookPrinter.h"
#include "print/reports/LedgerPrinter.h"
#include "reports/BookReader.h"
#include "reports/LedgerService.h"
#include "store/ProgramSession.h"
#include "store/UnitSettingsService.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace mdr {
class Workspace;
class ProgramSettings;
}  // namespace mdr

namespace mdr::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Workspace& workspace, ProgramSettings& settings, QWidget* parent = nullptr);

    // Start-up when first shown: the master database and its tables. False when the
    // environment is not usable (the window closes).
    bool startUp();
    // Every activation: page 1, password once per run, company name, unit list.
    void refreshMenu();
    bool guard();

    QTabWidget* pages() const { return pages_; }
    QGroupBox* unitList() const { return unitBox_; }
    QPushButton* button(const QString& objectName) const;
    QLabel* label(const QString& objectName) const;
    bool ended() const { return ended_; }

    // Main-window guard message.
    static QString guardMessage();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A click on the unit list item at `index`: opens the unit, its first settings and, for an
    // empty chart, the template choice.
    void chooseUnit(int index);
    // Page switches, with the guard for pages 0 and 2.
    void switchPage(int page);
    void openUnitRegistry();
    void openUnitSettings();
    // "新年度更新処理": after a new unit was made, the unit list is read again.
    void openNewFiscalYear();
    void runVersionUp();
    void startRemoteMaintenance();
    void repairDamagedFiles();
    // The chosen unit's database is damaged: asks, then repairs and checks it.
    void offerRepair();
    void toggleDownloadButton();
    void revealConversionButton();

    QWidget* buildTitlePanel();
    QWidget* buildSetupPage();
    QWidget* buildMainPage();
    QWidget* buildAuxPage();
    QWidget* buildHelpPage();
    QPushButton* addButton(QWidget* parent, const char* objectName, const char* caption, bool screenAvailable,
                           std::function<void()> handler);
    QLabel* addLink(QWidget* parent, const char* objectName, const QString& text, const QString& address);
    bool passwordCheck();
    void rebuildUnitList();
    // The status bar (and the folder and tax labels) for the unit in use, or that none is.
    void showSelectedUnit();
    void clearUnitSelection();
    void showTaxMode(bool pageSwitch);
    void endProgram();
    int runScreen(QDialog& dialog);
    // Opens the entry screen in correction mode on a voucher and returns when it closes.
    void correctVoucher(int voucherNo);

    Workspace& workspace_;
    ProgramSettings& settings_;
    ProgramSession session_;
    UnitSettingsService unitSettings_;
    ChartTemplateService templates_;
    AggregationPeriodService periods_;
    BookReader books_;
    print::BookPrinter printer_;
    LedgerService ledgers_;
    print::LedgerPrinter ledgerPrinter_;
    QTabWidget* pages_ = nullptr;
    QGroupBox* unitBox_ = nullptr;
    QVBoxLayout* unitLayout_ = nullptr;
    QButtonGroup* units_ = nullptr;
    QLabel* noUnits_ = nullptr;
    QLabel* unitStatus_ = nullptr;
    std::map<QString, QPushButton*> buttons_;
    std::map<QString, QLabel*> labels_;
    std::map<QObject*, std::function<void()>> clickAreas_;
    std::map<QObject*, std::function<void()>> doubleClickAreas_;
    bool started_ = false;
    bool activating_ = false;
    bool ended_ = false;
};

}  // namespace mdr::ui

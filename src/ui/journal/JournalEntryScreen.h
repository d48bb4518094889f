#pragma once
// The journal entry screen "伝票入力": enters, corrects, lists, searches, checks and deletes the
// vouchers of the selected unit. Modal, opened maximised, caption = unitName.
//
// Whoever opens it gives the mode: a new voucher from the main menu, or a correction from the
// ledger, with entry().selectedVoucherNo set to the voucher number.
// The voucher work itself is VoucherEntry's; the 20-line grid is EntryGrid.

#include "journal/JournalBrowser.h"
#include "journal/VoucherEntry.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class EntryGrid;
class JournalCheckPage;
class JournalListPage;
class JournalSearchPage;

class JournalEntryScreen : public QDialog {
    Q_OBJECT
public:
    enum Page { kEntryPage = 0, kListPage = 1, kSearchPage = 2, kCheckPage = 3 };

    JournalEntryScreen(Workspace& workspace, EntryMode mode, QWidget* parent = nullptr);
    ~JournalEntryScreen() override;

    VoucherEntry& entry() { return entry_; }
    EntryGrid* grid() const { return grid_; }
    QTabWidget* pages() const { return pages_; }
    // A control by its objectName.
    template <class T>
    T* control(const char* objectName) const {
        return findChild<T*>(QString::fromLatin1(objectName));
    }

    static QString newEntryModeText();
    static QString correctionModeText();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Commands of the buttons and keys.
    void newEntryCommand();       // "新規登録ﾓｰﾄﾞ(F5)", F5
    void writeCommand();          // "書込（F7)", F7
    void pageMove(bool forward);  // PageDown / PageUp
    void navigatorClick(VoucherEntry::Navigate button);
    void searchNumberCommand();
    void copyCommand();
    void revertCommand();
    void deleteCommand();
    void templateCommand();
    void auxCommand();                    // "雛型登録" / "雛型読出"
    void printCommand(bool journalBook);  // "仕訳伝票印刷" / "仕訳日記帳印刷"

    QWidget* buildHeader();
    QWidget* buildEntryPage();

    // The first showing: scratch tables, list dates, the entry page and its visible lines.
    void prepareEntryPage();
    // The window has the focus again: the search dates start over (not on the search page).
    void windowActivated();
    // Shows what loadVoucher left: the grid, number, count, date, check box, mode.
    void showVoucher(bool focusDay = true);
    void applyMode();
    void pageChanged(int page);
    void headerButtonsForPage(int page);
    void navigatePage(VoucherEntry::Navigate button);
    void resetSearchDates();
    void takeDateFields();
    void focusDay();

    bool dateFieldKey(QLineEdit* edit, QKeyEvent* key);
    // Checks of the year and the month when they are left; false after a warning.
    bool checkYear();
    bool checkMonth();
    void showNotice();
    // The description column takes the width the window has to spare.
    void fitGridToWidth();

    Workspace& workspace_;
    VoucherEntry entry_;
    JournalBrowser browser_;
    bool firstActivation_ = true;
    bool shown_ = false;
    EntryMode entryPageMode_ = EntryMode::NewVoucher;  // the mode the entry page had when another page was chosen
    int currentPage_ = kEntryPage;
    bool yearCheckPending_ = false;
    bool monthCheckPending_ = false;

    QTabWidget* pages_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QLabel* pageHint_ = nullptr;
    QToolButton* navigator_[4] = {};
    QPushButton* auxButton_ = nullptr;
    QPushButton* templateButton_ = nullptr;
    QPushButton* voucherPrintButton_ = nullptr;
    QPushButton* journalPrintButton_ = nullptr;

    // entry page
    QWidget* entryPage_ = nullptr;
    EntryGrid* grid_ = nullptr;
    QLineEdit* snoEdit_ = nullptr;
    QLineEdit* countEdit_ = nullptr;
    QLineEdit* yearEdit_ = nullptr;
    QLineEdit* monthEdit_ = nullptr;
    QLineEdit* dayEdit_ = nullptr;
    QCheckBox* adjustment_ = nullptr;
    QPushButton* newEntryButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* writeButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* revertButton_ = nullptr;
    QLineEdit* searchNumber_ = nullptr;
    QLabel* notice_ = nullptr;
    QGroupBox* taxHelp_ = nullptr;
    QLabel* taxHelpText_ = nullptr;

    JournalListPage* listPage_ = nullptr;
    JournalSearchPage* searchPage_ = nullptr;
    JournalCheckPage* checkPage_ = nullptr;
};

}  // namespace mdr::ui

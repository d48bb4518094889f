#pragma once
// The voucher work of the journal entry screen without the screen: loading a voucher into the
// line buffer and the scratch table wkdenpyo (loadVoucher), tax labels (storeCategoryLabels), totals
// (refreshTotals), checking and writing (writeVoucher), deleting, moving through the vouchers.
//
// The screen owns one VoucherEntry and binds its controls to the public state below; the CLI
// drives the same object. Whoever opens the screen sets mode (and selectedVoucherNo for a
// correction) before firstActivation, from what the main menu or the ledger asked for.
// Nothing here shows a dialog: writeVoucher returns the system's message and the screen shows it.
//
// The entry grid edits wkdenpyo in HM.db (EntryTables.h); writeVoucher reads the voucher from there.

#include "common/Money.h"
#include "common/Outcome.h"
#include "journal/EntryLines.h"
#include "journal/EntryTables.h"
#include "journal/TaxProposal.h"
#include "journal/Voucher.h"
#include "journal/VoucherList.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace mdr {

inline constexpr char kBeforeFiscalStart[] = "会計期首よりも古い年月日になっていますので、訂正してください。";
inline constexpr char kIncompleteVoucherA[] = "(A) 伝票が不備ですから登録できません。";
inline constexpr char kIncompleteVoucherB[] = "(B) 伝票が不備ですから登録できません。";
// Followed by the voucher number, " - " and the line number.
inline constexpr char kDuplicateLine[] = "(C1) コード番号が重複していますので登録できません。  レコード番号-枝番　";
inline constexpr char kWriteFailed[] = " コード番号が重複していますので登録できません。";
inline constexpr char kWrittenNotice[] = "ハードディスクに書込完了";
inline constexpr int kWrittenNoticeMs = 1000;
// Put before the message of an error that stops the write command.
inline constexpr char kErrorPrefix[] = "[エラー] ";
inline constexpr char kNotANumber[] = "「%1」は数値ではありません。";
// The screen's notice for fittingTransitionalCategory: typed code, date, proposed code.
inline constexpr char kTransitionalCategoryNotice[] =
    "区分%1は%2の取引には合いません（経過措置の控除割合が変わりました）。\n区分%3に変えますか。";
inline constexpr char kImpossibleDate[] = "%1年%2月%3日は存在しない日付です。";
// A voucher with more lines than the screen holds (possible in imported data) cannot be
// written back from the screen: the lines beyond 20 would be lost.
inline constexpr char kVoucherTooLong[] = "この伝票は２０行を超えていますので、伝票入力画面では訂正できません。";
inline constexpr char kDeleteQuestion[] = "画面の仕訳を削除します。\n削除してもよろしいですか。";

// Row count and sums of the amounts of wkdenpyo.
struct VoucherTotals {
    int count = 0;
    std::optional<Money> debit, credit;  // empty when no line has an amount on that side
};

// A total as the screen shows it under the amount columns ("%17.0n"): thousands separators,
// no decimals, right-aligned in 17 places; an empty sum shows 0.
QString formatTotal(const std::optional<Money>& total);

// Label of a tax category as typed: empty for an empty text; otherwise the label of its
// integer value (0 when the text is no number).
QString taxCategoryLabel(const AppState& state, const QString& category);

// What writeVoucher did. The kind and message are the system's: Done, or the message that stopped
// it. earlierErrors are error messages to show first, each in its own box (the (C1) message).
struct PutOutcome : Outcome {
    QStringList earlierErrors;
    bool written = false;  // committed: the screen shows kWrittenNotice for kWrittenNoticeMs
    int SNo = 0;           // the number written (or tried)
    int linesWritten = 0;
};

// Deletes every line of a voucher in one transaction; returns how many lines went.
int deleteVoucherLines(const Database& unit, int sno);

// What the entry page does with the voucher on screen: a new voucher under the next free
// number, or the correction of a stored one.
enum class EntryMode { NewVoucher, Correction };

class Workspace;

class VoucherEntry {
public:
    VoucherEntry(const AppState& state, const Database& master, const Database& unit);
    // The open unit of the workspace and its scratch tables.
    explicit VoucherEntry(Workspace& workspace);

    // --- state of the screen ---------------------------------------------------------
    VoucherLineArray voucherLines;
    int currentVoucherNo = 0;  // number of the voucher on screen
    EntryMode mode = EntryMode::NewVoucher;
    std::optional<int> selectedVoucherNo;             // a voucher chosen in a list of the screen
    int entryYear = 0, entryMonth = 0, entryDay = 0;  // date last used; entryYear 0 = none yet
    EntryDateFields dateFields;                       // the three date fields
    bool adjustmentVoucher = false;                   // check box "決算整理伝票"
    // A description typed straight into a line joins the learned list of its account pair when
    // the voucher is written (off unless the user turns it on).
    bool learnTypedDescriptions = false;
    QString defaultTaxCategory;
    QString lastDebitCode, lastCreditCode;
    VoucherTotals totals;     // as refreshTotals last found them
    int storedLineCount = 0;  // lines of the voucher in the journal at the last load
    // Today's date; tests replace it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    VoucherList& list() { return list_; }

    // --- the screen's life -----------------------------------------------------------
    // Each time the screen is shown: recreates wkdenpyo and WTBL, sets defaultTaxCategory.
    void prepareEntryTables();
    // First activation: counts the vouchers, puts the list on the last voucher (new entry) or
    // on selectedVoucherNo (correction), forgets the date last used and loads (loadVoucher).
    void firstActivation();

    // --- the routines of the voucher ------------------------------------------------
    // Fills voucherLines, wkdenpyo, the date fields and the totals with the voucher at the
    // list's position (correction) or a blank voucher under the next free number (new entry).
    // A voucher that no longer exists gives a blank new voucher.
    void loadVoucher();
    // Labels of the categories of the wkdenpyo row at line position subNo: stores them in its
    // LkubunS / RkubunS and returns them (debit, credit).
    std::pair<QString, QString> storeCategoryLabels(double subNo);
    // Sums the amounts of wkdenpyo into `totals`.
    const VoucherTotals& refreshTotals();
    // Checks the voucher in wkdenpyo and the date fields and writes it in one transaction;
    // reloads (loadVoucher) after every write attempt. Never throws.
    PutOutcome writeVoucher();
    // Empties wkdenpyo and appends the 20 lines of voucherLines as loadVoucher does (SNo =
    // currentVoucherNo, the labels of the categories), then refreshes the totals. For a buffer
    // filled by someone else, such as a template read into a new voucher.
    void refillEntryTable();

    // --- the lines of the entry grid (wkdenpyo) -------------------------------------
    // Every screen line stored, in line order.
    std::vector<EntryRow> entryRows() const;
    // Stores one screen line as edited.
    void postEntryRow(const EntryRow& row);
    // Stores one screen line and the labels of its categories in one transaction; returns
    // the labels (debit, credit).
    std::pair<QString, QString> postEntryRowWithLabels(const EntryRow& row);
    // The last screen line holds something a line insert would push off the end.
    bool lastLineHasContent() const;
    // "行挿入" above / "行削除" of the screen line at `position` (1-based).
    void insertScreenLine(int position);
    void deleteScreenLine(int position);
    // The account behind a typed code, the name of a sub-account, the name of a special notation.
    std::optional<EntryAccount> account(const QString& code) const;
    std::optional<QString> subAccountName(const QString& accountCode, const QString& subCode) const;
    QString notationName(int notation) const;

    // --- commands of the screen -----------------------------------------------------
    // "新規登録ﾓｰﾄﾞ(F5)".
    void startNewEntry();
    // Opens a voucher number for correction (the general ledger's "伝票の訂正", the CLI).
    void openForCorrection(int sno);
    // PageUp / PageDown: the previous or next voucher; at the ends the same one again.
    void moveByPage(bool forward);
    enum class Navigate { First, Prior, Next, Last };
    // Navigator buttons; from new entry every button shows the last voucher.
    void navigate(Navigate button);
    // "伝票番号検索": an unknown number leaves the list where it is.
    void searchNumber(int sno);
    // "伝票複写": the lines and the date stay, the next write stores them as a new voucher.
    void copyAsNew();
    // "伝票削除" after its confirmation: deletes the voucher on screen and shows the one that
    // takes its place in number order (or the last; a blank new voucher when none is left).
    Outcome deleteVoucher();
    // The amount of one side of a wkdenpyo row was confirmed with Enter: applies the tax
    // category proposal to the row (not yet posted).
    TaxProposal proposeTaxCategory(EntryRow& row, bool debitSide) const;
    // A category field was left: its text, when there is any, becomes the default.
    void categoryFieldLeft(const QString& text);
    // Under the general method, a typed transitional category whose share is not the one of
    // `date` (7 on 2026-11-01): the category that fits it (14), for the screen to propose.
    // nullopt for any other category, when none fits, or for an invalid date.
    std::optional<int> fittingTransitionalCategory(const QString& category, QDate date) const;

private:
    // Adds the typed descriptions of the voucher's lines to their pairs' learned lists.
    void learnDescriptionsOfLines() const;
    void loadBlankVoucher();
    int readVoucher(int sno);
    void writeEntryTable();
    void copyEntryTable();

    const AppState& state_;
    const Database& master_;
    const Database& unit_;
    VoucherList list_;
};

}  // namespace mdr

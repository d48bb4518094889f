#pragma once
// Bulk operations on the whole journal of the selected unit, as the auxiliary operations
// dialog and mdrE5cli run them: renumbering the vouchers by date, rebuilding the learned lists
// from the journal, deleting a range of vouchers and moving every use of an account code to
// another code.
//
// Each runs in one transaction of the unit connection: a failure leaves the journal (and the
// learned lists) exactly as they were and comes back as an error outcome saying so. The
// questions before them are the screen's (or the CLI's --yes); their texts are here.

#include "common/Outcome.h"
#include "store/Database.h"

#include <QString>

#include <functional>
#include <optional>

namespace mdr {

class Workspace;

// Progress of a long run: (work done, work in all), now and then; the last call has done = total.
using JournalProgress = std::function<void(qint64 done, qint64 total)>;

// --- the system's texts ---
inline constexpr char kRenumberQuestion[] = "伝票番号を日付順に付け直します。";
inline constexpr char kRenumberDone[] = "終わりました";
inline constexpr char kRebuildLearnedQuestion[] = "学習箱の再構築を実行します。";
inline constexpr char kDeleteRangeQuestion[] = "指定した範囲の伝票を削除します。";
inline constexpr char kReassignQuestion[] = "実行してもよいですか。";

// --- our own texts for what the system leaves unsaid ---
// A bound that is not a whole number (the conversion error), with the text as typed.
inline constexpr char kNotAWholeNumber[] = "'%1' は整数ではありません。";
inline constexpr char kRenumberFailed[] = "伝票番号の付替えができませんでした。仕訳は元のままです。";
inline constexpr char kRebuildLearnedFailed[] = "学習箱の再構築ができませんでした。学習箱は元のままです。";
inline constexpr char kDeleteRangeFailed[] = "伝票を削除できませんでした。仕訳は元のままです。";
inline constexpr char kReassignFailed[] = "科目コードを付け替えられませんでした。仕訳は元のままです。";
inline constexpr char kReassignCodeMissing[] = "変更前と変更後のコード番号を入力してください。";

// A range of voucher numbers, both ends included.
struct VoucherRange {
    int from = 0;
    int to = 0;
};

// Reads the two bound fields as whole numbers (blanks around them allowed). When one is not,
// returns nullopt and puts the conversion error, naming the first such field, in *error.
std::optional<VoucherRange> parseVoucherRange(const QString& from, const QString& to, Outcome* error);

// Numbers the vouchers 1, 2, 3 ... in date order: the journal is read by (hizuke, SNo, Sub_No);
// a line starts a new voucher when its SNo or its date differs from the line before, and the
// lines of a voucher are numbered 1 .. k. So vouchers of one date keep their relative order,
// gaps in line numbers close up and a voucher whose lines carry several dates becomes one
// voucher per date. When any number changes, the renumbered journal is built beside the old one
// and replaces it in the same transaction (journal/JournalRebuild.h); the history records the
// lines whose numbers change. Progress counts the journal lines numbered, then copied.
// Information kRenumberDone when done.
Outcome renumberByDate(const Database& unit, const JournalProgress& progress = {});

// Empties WKTBL0, WKTBL1 and TEKIYOU and fills them again from the journal in its stored order:
// each debit code, each credit code per debit code and each description per (debit, credit)
// pair is appended at the end of its list the first time it occurs, so the lists are in order
// of first use. The description is learned as descriptionToStore cuts it ("水道代／６月分" as
// "水道代／"). Empty codes and descriptions are learned like any other; no size limit applies.
// Progress counts the journal lines read. Done (no message) when done.
Outcome rebuildLearnedLists(const Database& unit, const JournalProgress& progress = {});

struct RangeDeletion {
    Outcome outcome;   // Done without message, or the failure
    qint64 lines = 0;  // journal lines deleted
};
// Deletes every journal line whose SNo lies in the range. Progress counts the lines deleted.
RangeDeletion deleteVoucherRange(const Database& unit, VoucherRange range, const JournalProgress& progress = {});

struct Reassignment {
    Outcome outcome;         // Done without message, or the refusal or failure
    qint64 debitLines = 0;   // lines whose debit code was changed
    qint64 creditLines = 0;  // lines whose credit code was changed
};
// Every line whose debit code is oldCode gets newCode there and loses its debit sub-account;
// the same for the credit side. Both codes are taken as typed; the new code is not checked
// against the chart, tax categories stay. Both codes must be given: an empty old code would
// put the new account on every unused side. Progress counts the two sides.
Reassignment reassignAccountCode(const Database& unit, const QString& oldCode, const QString& newCode,
                                 const JournalProgress& progress = {});

// The maintenance runs of the journal on the open unit, for the maintenance screens.
class JournalMaintenanceService {
public:
    explicit JournalMaintenanceService(Workspace& workspace);

    // The unit's name, empty when it has none.
    QString unitName() const;
    Outcome renumberByDate(const JournalProgress& progress = {});
    Outcome rebuildLearnedLists(const JournalProgress& progress = {});
    RangeDeletion deleteVoucherRange(VoucherRange range, const JournalProgress& progress = {});
    Reassignment reassignAccountCode(const QString& oldCode, const QString& newCode,
                                     const JournalProgress& progress = {});

private:
    Workspace& workspace_;
};

}  // namespace mdr

#pragma once
// A program folder with one unit holding a large journal, for the benchmarks.

#include <QString>

#include <cstdint>

namespace mdr {
class Database;
}

namespace mdr::bench {

// Makes HM.db in `folder` and the unit "unit/" under it: the first built-in chart, a fiscal
// year from 2025-01-01 under the general tax method, and `lines` journal lines in vouchers of
// 1 to 6 lines numbered 1, 2, ... and dated through the year in number order, as the entry
// screen writes them (one date per voucher, lines 1..n, FlgV/FlgW/cnect/FlgX 0).
// Returns the number of vouchers.
int createLargeJournal(const QString& folder, int lines, unsigned seed = 1);

// How many different description keys a realistic journal has.
enum class DescriptionVariety {
    Usual,             // about 2,400 (customers and suppliers, before a "／" and an invoice number)
    EveryLineDiffers,  // no two lines alike
};

// A program folder as a user has it after a busy year, for the whole-process benchmarks:
// createLargeJournal's journal, the unit registered as code 0 in BUMON (so that mdrE5cli opens
// it), three to five sub-accounts on seven accounts (the lines on those accounts carry one of
// them), descriptions of the given variety and one voucher in fifty dated ten days before its
// neighbours (entered late). Returns the number of vouchers.
int createRealisticJournal(const QString& folder, int lines, DescriptionVariety variety = DescriptionVariety::Usual,
                           unsigned seed = 1);

// The unit folder createLargeJournal makes under `folder`, ending in "/".
QString largeJournalUnitFolder(const QString& folder);

// The reference every whole-journal benchmark is measured against: one read of the journal's
// lines and the columns the balance computation needs, the amounts added by code. Returns the
// number of lines read.
std::int64_t bareJournalPass(const Database& unit);
// What the last bare pass summed for the cash account, so that the pass cannot be left out.
extern std::int64_t bareJournalChecksum;

}  // namespace mdr::bench

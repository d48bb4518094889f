#pragma once
// Memorized vouchers (雛型): recurring vouchers stored under a number and a name and recalled
// into a new voucher. DMemH lists the templates, DMem holds their lines; both in the unit
// database. A template is stored from the entry screen's line buffer and read back into it.

#include "common/Outcome.h"
#include "journal/Voucher.h"
#include "store/Database.h"

#include <QList>
#include <QString>

namespace mdr {

// Width of DMemH.Name in characters.
inline constexpr int kTemplateNameLength = 20;

inline constexpr char kTemplateIdTaken[] = "この登録ｺｰﾄﾞは既に使われています。";

// One row of the template list.
struct MemorizedTemplate {
    int ID = 0;
    QString Name;
    int lineCount = 0;  // lines stored under the template (filled by list())
};

class Workspace;

class MemorizedVouchers {
public:
    explicit MemorizedVouchers(const Database& unit) : unit_(unit) {}
    // The templates of the workspace's open unit.
    explicit MemorizedVouchers(const Workspace& workspace);

    // Every template in ID order, with the number of its lines.
    QList<MemorizedTemplate> list() const;
    bool exists(int id) const;
    // The number a template added without one gets: one above the highest, 1 for an empty list.
    int nextId() const;

    // Adds a template under entry.ID, or under nextId() when assignId is set (entry.ID then
    // holds it). The name is cut to kTemplateNameLength; an empty name is stored as NULL.
    // A number in use is refused with kTemplateIdTaken.
    Outcome add(MemorizedTemplate& entry, bool assignId = false) const;
    // Stores a new name, cut to kTemplateNameLength; false when there is no such template.
    bool rename(int id, const QString& name) const;
    // Gives a template another number; its lines go with it. One transaction. A number in use
    // is refused with kTemplateIdTaken.
    Outcome renumber(int from, int to) const;
    // Deletes the template's lines, then the template, in one transaction; false when there
    // was no such template.
    bool remove(int id) const;

    // Replaces the lines of template id by the lines of the buffer that have a debit or a
    // credit amount, each under its line position (Sub_No 1..20); the date is not stored.
    // The template's list row is added (without a name) when missing. One transaction: on a
    // failure nothing changes and the error propagates. Returns the number of lines stored.
    int store(int id, const VoucherLineArray& lines) const;
    // store() under entry.ID with the list row in the same transaction: the template is added
    // under entry.Name when missing, or renamed to it when `rename` is set.
    int storeNamed(const MemorizedTemplate& entry, bool rename, const VoucherLineArray& lines) const;
    // Reads template id into the buffer: the k-th line read fills line k with codes, names,
    // amounts, descriptions, tax categories, flgT..flgW and Bumonmei; the other lines have
    // those items cleared. Line numbers, voucher number, date, LflgF, RflgF, LflgD, RflgD,
    // Cnect and flgX stay as they are. Returns the number of lines read (at most 20).
    int read(int id, VoucherLineArray& lines) const;

private:
    const Database& unit_;
};

}  // namespace mdr

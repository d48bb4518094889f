#pragma once
// A journal made anew beside denpyou1 and put in its place inside the caller's transaction, for
// the operations that rewrite every line (the replacing import, renumbering).
//
// Emptying denpyou1 and filling it again would write every new line into pages the old lines
// were freed from, and the rollback journal would first copy each of those pages: the whole old
// journal written out once more. The new lines go instead into a table of their own, on pages
// that were free when the transaction began or lie past the end of the file, which need no
// copy; the old table's pages are then freed as a whole. The file keeps those pages for the
// next rewrite.
//
// The new table has the journal's own definition (its columns, types and key) and, from the
// start, the journal's other indexes (moved over from the old table, which no step reads by them
// afterwards): kept as the lines go in, mostly in the order of their keys, they cost less than
// building them over the finished table. The journal's triggers are made again on the new table
// when it takes the journal's place. The transaction must end in replaceJournal() or be rolled
// back: the old journal has lost its indexes until then. Triggers of
// the journal do not see the lines going out or coming in (the program keeps none of its own on
// the journal but the history's, which records both sides itself).

#include "journal/JournalHistory.h"
#include "store/Database.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mdr {

class JournalRebuild {
public:
    // Makes the new, empty table (one left by an earlier failure is dropped first). Inside a
    // transaction. `removed` selects the old lines the history records as deleted (an SQL
    // condition on the lines' columns, alias d; empty: every line).
    explicit JournalRebuild(const Database& unit, const QString& removed = {});
    JournalRebuild(const JournalRebuild&) = delete;
    JournalRebuild& operator=(const JournalRebuild&) = delete;

    // The new table, to insert the new journal's lines into.
    static QString table();

    // Records up to about `lines` more of the old lines as deleted ahead of replaceJournal(),
    // which records the rest; false once every one is recorded. For an operation that waits now
    // and then while it makes the new lines, or that has just read the old lines these are.
    bool recordRemovedLinesAhead(qint64 lines);

    // Puts the new table in the journal's place. When the connection records the journal's
    // history, the old lines are first recorded as deleted and the new lines `added` selects as
    // added in bulk (an SQL condition as for `removed`; empty: every line; none: the added lines
    // were recorded as they were copied, see JournalHistory::copiedLineExpression).
    void replaceJournal(const std::optional<QString>& added = QString());

private:
    const Database& unit_;
    QStringList later_;                                // indexes made on the new table once it has the journal's name
    QString removed_;                                  // the old lines recorded as deleted
    std::optional<RemovedLinesHistory> removedLines_;  // the old lines going into the history
};

}  // namespace mdr

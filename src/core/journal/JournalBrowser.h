#pragma once
// What the list, search and check pages of the entry screen read from the open unit: the
// journal lines of a period or of the whole journal, the lines a search finds, the journal
// check with its findings, and the account behind a typed code.

#include "common/Outcome.h"
#include "journal/EntryLines.h"
#include "journal/EntryTables.h"
#include "journal/JournalLines.h"
#include "journal/JournalSearch.h"

#include <QDate>

#include <optional>
#include <vector>

namespace mdr {

class Workspace;

class JournalBrowser {
public:
    explicit JournalBrowser(Workspace& workspace);

    // The unit is open and holds a journal.
    bool journalReady() const;
    // The lines dated from..to, in voucher-number order.
    std::vector<JournalLine> linesBetween(QDate from, QDate to) const;
    // Every line, in voucher-number order or in date order.
    std::vector<JournalLine> allLines(bool byDate) const;
    std::vector<JournalLine> search(const JournalSearchCriteria& criteria) const;

    struct CheckReport {
        Outcome outcome;
        std::vector<CheckFinding> findings;
    };
    // Runs the journal check and reads back what it found.
    CheckReport check() const;

    std::optional<EntryAccount> account(const QString& code) const;
    // Learned-list rows left half-written by an interrupted entry go.
    void dropHalfWrittenLearnedRows() const;

private:
    Workspace& workspace_;
};

}  // namespace mdr

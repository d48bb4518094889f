/*
 * Gives the entry screen's list, search and check pages read access to the workspace's unit and
 * master databases. Each method forwards to a free function. Line walks collect their lines into a
 * vector through a callback. check() runs the journal check, which rewrites WTBL in the master
 * database, and then reads WTBL back.
 */
#include "journal/JournalBrowser.h"

#include "accounts/LearnedLists.h"
#include "journal/JournalCheck.h"
#include "store/Workspace.h"

#include <utility>

namespace mdr {

JournalBrowser::JournalBrowser(Workspace& workspace) : workspace_(workspace) {}

bool JournalBrowser::journalReady() const {
    // A closed unit gives false before the table is looked for.
    return workspace_.unit.isOpen() && workspace_.unit.tableExists(QStringLiteral("denpyou1"));
}

std::vector<JournalLine> JournalBrowser::linesBetween(QDate from, QDate to) const {
    std::vector<JournalLine> lines;
    forEachJournalLine(workspace_.unit, std::make_pair(from, to),
                       [&](const JournalLine& line) { lines.push_back(line); });
    return lines;
}

std::vector<JournalLine> JournalBrowser::allLines(bool byDate) const {
    std::vector<JournalLine> lines;
    auto keep = [&](const JournalLine& line) { lines.push_back(line); };
    // byDate chooses the date-ordered walk; otherwise the whole journal is walked with no period
    // (nullopt).
    if (byDate)
        forEachJournalLineByDate(workspace_.unit, keep);
    else
        forEachJournalLine(workspace_.unit, std::nullopt, keep);
    return lines;
}

std::vector<JournalLine> JournalBrowser::search(const JournalSearchCriteria& criteria) const {
    return searchJournal(workspace_.unit, criteria);
}

JournalBrowser::CheckReport JournalBrowser::check() const {
    JournalCheckResult result = checkJournal(workspace_.unit, workspace_.master, workspace_.state.taxMode);
    return {result.outcome, readFindings(workspace_.master)};
}

std::optional<EntryAccount> JournalBrowser::account(const QString& code) const {
    return lookupEntryAccount(workspace_.unit, code);
}

void JournalBrowser::dropHalfWrittenLearnedRows() const { LearnedLists(workspace_).removeHalfWrittenRows(); }

}  // namespace mdr

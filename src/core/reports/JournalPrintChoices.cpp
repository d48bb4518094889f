#include "reports/JournalPrintChoices.h"

#include "store/Workspace.h"

namespace mdr {

namespace {

constexpr int kNumberRangeWidth = 50;  // Regist.S1, S2: VARCHAR(50)

int choice(const Statement& row, int column, int count) {
    if (row.isNull(column)) return 0;
    const int value = row.integer(column);
    return value >= 0 && value < count ? value : 0;
}

void ensureRow(const Database& master) {
    Statement insert = master.prepare(QStringLiteral("INSERT OR IGNORE INTO Regist (ID) VALUES (:id)"));
    insert.bind(":id", kJournalPrintRegistId).run();
}

}  // namespace

int rowsPerSheet(int form) { return form == kFormA4Twenty ? 20 : 7; }

JournalPrintChoices readJournalPrintChoices(const Database& master) {
    JournalPrintChoices choices;
    Statement row = master.prepare(QStringLiteral("SELECT P1, P2, P9, P10, S1, S2, P3 FROM Regist WHERE ID = :id"));
    row.bind(":id", kJournalPrintRegistId);
    if (row.step()) {
        choices.form = choice(row, 0, kVoucherFormCount);
        choices.order = choice(row, 1, 2);
        choices.receipt = choice(row, 2, 2);
        choices.kinds = choice(row, 3, 2);
        choices.fromNumber = row.text(4);
        choices.toNumber = row.text(5);
        choices.pageBreak = choice(row, 6, 2);
    }
    return choices;
}

void storeVoucherPrintChoices(const Database& master, const JournalPrintChoices& choices) {
    Transaction transaction(master);
    ensureRow(master);
    Statement update = master.prepare(
        QStringLiteral("UPDATE Regist SET P1 = :form, P2 = :order, P9 = :receipt, P10 = :kinds, S1 = :from, S2 = :to "
                       "WHERE ID = :id"));
    update.bind(":form", choices.form).bind(":order", choices.order).bind(":receipt", choices.receipt);
    update.bind(":kinds", choices.kinds).bind(":from", choices.fromNumber.left(kNumberRangeWidth));
    update.bind(":to", choices.toNumber.left(kNumberRangeWidth)).bind(":id", kJournalPrintRegistId).run();
    transaction.commit();
}

void storeJournalBookChoice(const Database& master, int pageBreak) {
    Transaction transaction(master);
    ensureRow(master);
    Statement update = master.prepare(QStringLiteral("UPDATE Regist SET P3 = :pageBreak WHERE ID = :id"));
    update.bind(":pageBreak", pageBreak).bind(":id", kJournalPrintRegistId).run();
    transaction.commit();
}

void storePrintPeriod(const Database& unit, QDate from, QDate to) {
    Statement store = unit.prepare(QStringLiteral("UPDATE Head SET \"自期日\" = :from, \"至期日\" = :to"));
    store.bind(":from", from).bind(":to", to).run();
}

JournalPrintSettings::JournalPrintSettings(Workspace& workspace) : workspace_(workspace) {}

JournalPrintChoices JournalPrintSettings::choices() const { return readJournalPrintChoices(workspace_.master); }

void JournalPrintSettings::storeVoucherChoices(const JournalPrintChoices& choices) {
    storeVoucherPrintChoices(workspace_.master, choices);
}

void JournalPrintSettings::storeJournalBookChoice(int pageBreak) {
    mdr::storeJournalBookChoice(workspace_.master, pageBreak);
}

void JournalPrintSettings::storePrintPeriod(QDate from, QDate to) { mdr::storePrintPeriod(workspace_.unit, from, to); }

}  // namespace mdr

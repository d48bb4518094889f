#include "journal/VoucherEntry.h"

#include "accounts/LearnedLists.h"

#include "common/Limits.h"

#include "common/TextRoutines.h"
#include "journal/JournalHistory.h"
#include "journal/JournalStatements.h"
#include "store/Workspace.h"
#include "tax/SpecialNotationStore.h"
#include "tax/TaxCategories.h"

#include <cmath>

namespace mdr {

using namespace journal_sql;

namespace {

constexpr int kDescriptionBytes = 40;

constexpr char kInsertLine[] =
    "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, "
    "tekiyou1, tekiyou2, LflgS, RflgS, FlgT, FlgU, FlgV, FlgW, cnect, FlgX, FlgY, FlgZ) "
    "VALUES (:SNo, :Sub_No, :hizuke, :Lcode, :Rcode, :LHcode, :RHcode, :Lkingaku, :Rkingaku, "
    ":tekiyou1, :tekiyou2, :LflgS, :RflgS, NULL, :FlgU, :FlgV, :FlgW, :cnect, :FlgX, NULL, NULL)";

int intOrZero(const std::optional<int>& value) { return value.value_or(0); }

// Thrown while inserting a line whose content cannot be stored.
struct LineRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QVariant categoryValue(const QString& text) {
    if (text.isEmpty()) return {};
    bool ok = false;
    int value = text.trimmed().toInt(&ok);
    if (!ok) throw LineRefused("tax category is not a number");
    // No category above the last one is kept: the journal never holds one again once a unit
    // has been upgraded (an import clears them the same way).
    if (value >= kTaxCodeCount) return {};
    return value;
}

QVariant amountValue(const std::optional<Money>& amount) { return amount ? amount->toVariant() : QVariant(); }

QString errorText(const std::exception& error) {
    if (const auto* db = dynamic_cast<const DbError*>(&error)) return db->message();
    return QString::fromUtf8(error.what());
}

}  // namespace

QString formatTotal(const std::optional<Money>& total) {
    return QStringLiteral("%1").arg(total.value_or(Money()).format(false), 17);
}

QString taxCategoryLabel(const AppState& state, const QString& category) {
    if (category.isEmpty()) return {};
    bool ok = false;
    int value = category.trimmed().toInt(&ok);
    return taxLabel(state, ok ? value : 0);
}

int deleteVoucherLines(const Database& unit, int sno) {
    Transaction transaction(unit);
    HistoryScope history(unit, kHistoryVoucher);
    Statement remove = unit.prepare(QString::fromUtf8(kDeleteVoucher));
    remove.bind(":PM1", sno).run();
    int removed = unit.changes();
    transaction.commit();
    return removed;
}

VoucherEntry::VoucherEntry(const AppState& state, const Database& master, const Database& unit)
    : state_(state), master_(master), unit_(unit), list_(unit) {
    for (int i = 0; i < kVoucherLineCount; ++i) voucherLines[i].Sub_No = i + 1;
}

VoucherEntry::VoucherEntry(Workspace& workspace) : VoucherEntry(workspace.state, workspace.master, workspace.unit) {}

void VoucherEntry::prepareEntryTables() {
    recreateEntryTables(master_);
    defaultTaxCategory = startingTaxCategory(state_.taxMode, today(), state_.rateChangeDate);
}

void VoucherEntry::firstActivation() {
    list_.refresh();  // on the last voucher
    if (mode == EntryMode::Correction) {
        // A number that no longer exists is kept, so loadVoucher shows a blank new voucher.
        if (selectedVoucherNo) list_.setCurrent(*selectedVoucherNo);
    }
    entryYear = 0;
    loadVoucher();
}

void VoucherEntry::loadBlankVoucher() {
    list_.moveLast();
    currentVoucherNo = list_.nextNumber();
    if (entryYear == 0) {
        const QDate now = today();
        entryYear = now.year();
        entryMonth = now.month();
        entryDay = now.day();
    }
    dateFields = {QString::number(entryYear), QString::number(entryMonth), QString::number(entryDay)};
    for (int i = 0; i < kVoucherLineCount; ++i) {
        VoucherLine& line = voucherLines[i];
        line.clearContent();
        line.SNo = currentVoucherNo;
        line.Sub_No = i + 1;
    }
    adjustmentVoucher = false;
    storedLineCount = 0;
}

int VoucherEntry::readVoucher(int sno) {
    Statement rows = unit_.prepare(QString::fromUtf8(kReadVoucher));
    rows.bind(":PM1", sno);
    int read = 0;
    while (rows.step()) {
        ++read;
        if (read > kVoucherLineCount) continue;  // counted, not shown
        VoucherLine& line = voucherLines[read - 1];
        line = VoucherLine{};
        line.SNo = rows.integer(0);
        line.Sub_No = read;  // the stored numbering is closed up
        line.hizuke = rows.date(2);
        line.debit.code = rows.text(3);
        line.credit.code = rows.text(4);
        line.debit.subCode = rows.text(5);
        line.credit.subCode = rows.text(6);
        line.debit.amount = Money::fromVariant(rows.value(7));
        line.credit.amount = Money::fromVariant(rows.value(8));
        line.tekiyou1 = rows.text(9);
        line.tekiyou2 = rows.text(10);
        line.debit.category = rows.text(11);
        line.credit.category = rows.text(12);
        line.flgT = rows.text(13);
        line.flgU = rows.integer(14);
        line.flgV = rows.integer(15);
        line.flgW = rows.integer(16);
        line.Cnect = rows.integer(17);
        line.flgX = rows.integer(18);
        line.debit.accountName = removeSpaces(rows.text(19));
        line.credit.accountName = removeSpaces(rows.text(20));
        line.debit.subAccountName = removeSpaces(rows.text(21));
        line.credit.subAccountName = removeSpaces(rows.text(22));
        line.debit.bySubAccount = rows.integer(23);
        line.credit.bySubAccount = rows.integer(24);
        line.debit.taxFlag = rows.text(25);
        line.credit.taxFlag = rows.text(26);
        adjustmentVoucher = line.flgU == 1;
    }
    for (int i = std::min(read, kVoucherLineCount); i < kVoucherLineCount; ++i) {
        VoucherLine& line = voucherLines[i];
        line.clearContent();
        line.SNo = sno;
        line.Sub_No = i + 1;
    }
    storedLineCount = read;
    return read;
}

void VoucherEntry::loadVoucher() {
    if (mode == EntryMode::NewVoucher) {
        loadBlankVoucher();
    } else {
        currentVoucherNo = list_.current();
        if (readVoucher(currentVoucherNo) == 0) {
            // The voucher has gone: a blank new voucher, dated like the voucher shown last.
            mode = EntryMode::NewVoucher;
            loadBlankVoucher();
            if (voucherLines[0].hizuke.isValid()) dateFields = EntryDateFields::of(voucherLines[0].hizuke);
        } else {
            dateFields = EntryDateFields::of(voucherLines[0].hizuke);
        }
    }
    writeEntryTable();
    refreshTotals();
}

void VoucherEntry::writeEntryTable() {
    std::vector<EntryRow> rows;
    rows.reserve(kVoucherLineCount);
    for (const VoucherLine& line : voucherLines) {
        EntryRow row;
        row.SNo = currentVoucherNo;
        row.Sub_No = line.Sub_No;
        row.debit = line.debit;
        row.credit = line.credit;
        row.tekiyou1 = line.tekiyou1;
        row.tekiyou2 = line.tekiyou2;
        row.flgT = line.flgT;
        row.flgU = line.flgU;
        row.flgV = line.flgV;
        row.flgW = line.flgW;
        row.cnect = line.Cnect;
        row.flgX = line.flgX;
        row.debit.categoryLabel = taxCategoryLabel(state_, line.debit.category);
        row.credit.categoryLabel = taxCategoryLabel(state_, line.credit.category);
        rows.push_back(std::move(row));
    }
    fillEntryRows(master_, rows);
}

void VoucherEntry::refillEntryTable() {
    writeEntryTable();
    refreshTotals();
}

std::pair<QString, QString> VoucherEntry::storeCategoryLabels(double subNo) {
    Statement select = master_.prepare(QStringLiteral("SELECT LflgS, RflgS FROM wkdenpyo WHERE Sub_No = :sub"));
    select.bind(":sub", subNo);
    if (!select.step()) return {};
    std::pair<QString, QString> labels{taxCategoryLabel(state_, select.text(0)),
                                       taxCategoryLabel(state_, select.text(1))};
    Statement update =
        master_.prepare(QStringLiteral("UPDATE wkdenpyo SET LkubunS = :l, RkubunS = :r WHERE Sub_No = :sub"));
    update.bind(":l", labels.first).bind(":r", labels.second).bind(":sub", subNo).run();
    return labels;
}

std::vector<EntryRow> VoucherEntry::entryRows() const { return readEntryRows(master_); }

void VoucherEntry::postEntryRow(const EntryRow& row) { mdr::postEntryRow(master_, row); }

std::pair<QString, QString> VoucherEntry::postEntryRowWithLabels(const EntryRow& row) {
    Transaction transaction(master_);
    mdr::postEntryRow(master_, row);
    std::pair<QString, QString> labels = storeCategoryLabels(row.Sub_No);
    transaction.commit();
    return labels;
}

bool VoucherEntry::lastLineHasContent() const { return entryLineHasContent(master_, kVoucherLineCount); }

void VoucherEntry::insertScreenLine(int position) { insertEntryLine(master_, currentVoucherNo, position); }

void VoucherEntry::deleteScreenLine(int position) { deleteEntryLine(master_, currentVoucherNo, position); }

std::optional<EntryAccount> VoucherEntry::account(const QString& code) const { return lookupEntryAccount(unit_, code); }

std::optional<QString> VoucherEntry::subAccountName(const QString& accountCode, const QString& subCode) const {
    return lookupSubAccountName(unit_, accountCode, subCode);
}

QString VoucherEntry::notationName(int notation) const { return SpecialNotationStore(unit_).name(notation); }

const VoucherTotals& VoucherEntry::refreshTotals() {
    // Summed here rather than by SQL SUM, which turns to floating point once a value is real.
    Statement rows = master_.prepare(QStringLiteral("SELECT LKingaku, RKingaku FROM wkdenpyo"));
    totals = {};
    while (rows.step()) {
        ++totals.count;
        if (std::optional<Money> debit = Money::fromVariant(rows.value(0)))
            totals.debit = totals.debit.value_or(Money()) + *debit;
        if (std::optional<Money> credit = Money::fromVariant(rows.value(1)))
            totals.credit = totals.credit.value_or(Money()) + *credit;
    }
    return totals;
}

void VoucherEntry::copyEntryTable() {
    std::vector<EntryRow> rows = readEntryRows(master_);
    for (int i = 0; i < kVoucherLineCount; ++i) {
        VoucherLine& line = voucherLines[i];
        if (i >= static_cast<int>(rows.size())) {
            line.clearContent();
            line.Sub_No = i + 1;
            continue;
        }
        const EntryRow& row = rows[i];
        line.SNo = row.SNo;
        line.Sub_No = static_cast<int>(std::lround(row.Sub_No));
        // The account's sub-account flag is not kept in the scratch table.
        const int debitBySubAccount = line.debit.bySubAccount, creditBySubAccount = line.credit.bySubAccount;
        line.debit = row.debit;
        line.credit = row.credit;
        line.debit.bySubAccount = debitBySubAccount;
        line.credit.bySubAccount = creditBySubAccount;
        line.tekiyou1 = row.tekiyou1;
        line.tekiyou2 = row.tekiyou2;
        line.flgT = row.flgT;
        line.flgU = intOrZero(row.flgU);
        line.flgV = intOrZero(row.flgV);
        line.flgW = intOrZero(row.flgW);
        line.Cnect = intOrZero(row.cnect);
        line.flgX = intOrZero(row.flgX);
        line.Bumonmei = row.Bumonmei;
    }
}

PutOutcome VoucherEntry::writeVoucher() {
    auto stopped = [](Outcome outcome) {
        PutOutcome result;
        static_cast<Outcome&>(result) = std::move(outcome);
        return result;
    };
    auto failed = [&](const QString& text) { return stopped(Outcome::error(QString::fromUtf8(kErrorPrefix) + text)); };

    // 1. The date of the fields.
    int* const remembered[] = {&entryYear, &entryMonth, &entryDay};
    const QString* const fields[] = {&dateFields.year, &dateFields.month, &dateFields.day};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        int value = fields[i]->trimmed().toInt(&ok);
        if (!ok) return failed(QString::fromUtf8(kNotANumber).arg(*fields[i]));
        *remembered[i] = value;
    }
    const QDate date(entryYear, entryMonth, entryDay);
    if (!date.isValid()) return failed(QString::fromUtf8(kImpossibleDate).arg(entryYear).arg(entryMonth).arg(entryDay));

    // 2. Not before the fiscal year.
    if (state_.fiscalStart.isValid() && date < state_.fiscalStart)
        return stopped(Outcome::warning(QString::fromUtf8(kBeforeFiscalStart)));

    try {
        // 3. The screen's lines.
        copyEntryTable();

        // 4. A code goes with an amount on each side.
        for (const VoucherLine& line : voucherLines) {
            if (line.debit.code.isEmpty() == line.debit.amount.has_value() ||
                line.credit.code.isEmpty() == line.credit.amount.has_value())
                return stopped(Outcome::error(QString::fromUtf8(kIncompleteVoucherA)));
        }

        // 5. Debits equal credits; two empty sums are equal, an empty sum differs from 0.
        refreshTotals();
        if (totals.debit != totals.credit) return stopped(Outcome::error(QString::fromUtf8(kIncompleteVoucherB)));

        if (mode == EntryMode::Correction && storedLineCount > kVoucherLineCount)
            return stopped(Outcome::error(QString::fromUtf8(kVoucherTooLong)));
    } catch (const std::exception& error) {
        return failed(errorText(error));
    }

    // 6.-9. One transaction: nothing half written.
    PutOutcome result;
    int countChange = 0;
    try {
        Transaction transaction(unit_);
        HistoryScope history(unit_, kHistoryVoucher);
        if (mode == EntryMode::NewVoucher) {
            const int last = list_.lastNumber();
            // The numbers end where the number fields do: no number past the last one.
            if (last >= kMaxVoucherNumber) return stopped(Outcome::error(QString::fromUtf8(kVoucherNumberExhausted)));
            if (last > 0) currentVoucherNo = last + 1;
        }
        result.SNo = currentVoucherNo;
        Statement remove = unit_.prepare(QString::fromUtf8(kDeleteVoucher));
        remove.bind(":PM1", currentVoucherNo).run();
        const bool existed = unit_.changes() > 0;

        Statement insert = unit_.prepare(QString::fromUtf8(kInsertLine));
        for (const VoucherLine& line : voucherLines) {
            if (!line.debit.amount.has_value() && !line.credit.amount.has_value()) continue;
            try {
                insert.bind(":SNo", currentVoucherNo)
                    .bind(":Sub_No", line.Sub_No)
                    .bind(":hizuke", date)
                    .bind(":Lcode", line.debit.code)
                    .bind(":Rcode", line.credit.code)
                    .bind(":LHcode", line.debit.subCode)
                    .bind(":RHcode", line.credit.subCode)
                    .bind(":Lkingaku", amountValue(line.debit.amount))
                    .bind(":Rkingaku", amountValue(line.credit.amount))
                    .bind(":tekiyou1", truncateCp932(line.tekiyou1, kDescriptionBytes))
                    .bind(":tekiyou2", truncateCp932(line.tekiyou2, kDescriptionBytes))
                    .bind(":LflgS", categoryValue(line.debit.category))
                    .bind(":RflgS", categoryValue(line.credit.category))
                    .bind(":FlgU", adjustmentVoucher ? QVariant(1) : QVariant())
                    .bind(":FlgV", line.flgV)
                    .bind(":FlgW", line.flgW)
                    .bind(":cnect", line.Cnect)
                    .bind(":FlgX", line.flgX);
                insert.run();
            } catch (const std::exception&) {
                insert.reset();
                result.earlierErrors << QString::fromUtf8(kDuplicateLine) + QString::number(currentVoucherNo) +
                                            QStringLiteral(" - ") + QString::number(line.Sub_No);
                throw;
            }
            ++result.linesWritten;
        }
        if (learnTypedDescriptions) learnDescriptionsOfLines();
        transaction.commit();
        result.written = true;
        countChange = (result.linesWritten > 0 ? 1 : 0) - (existed ? 1 : 0);
    } catch (const std::exception&) {
        // 10. Rolled back by the transaction: the journal is as it was.
        result.kind = Outcome::Kind::Error;
        result.message = QString::fromUtf8(kWriteFailed);
        result.linesWritten = 0;
    }
    list_.adjustCount(countChange);

    // 11. Reload: a blank next voucher, or the voucher just written read back.
    try {
        loadVoucher();
    } catch (const std::exception& error) {
        if (result.ok()) {
            result.kind = Outcome::Kind::Error;
            result.message = QString::fromUtf8(kErrorPrefix) + errorText(error);
        }
    }
    return result;
}

void VoucherEntry::learnDescriptionsOfLines() const {
    const LearnedLists lists(unit_, state_.accountCodeLength);
    for (const VoucherLine& line : voucherLines) {
        if (!line.debit.amount && !line.credit.amount) continue;
        const QString text = descriptionToStore(truncateCp932(line.tekiyou1, kDescriptionBytes));
        if (text.isEmpty()) continue;
        const QVector<LearnedDescription> known = lists.descriptions(line.debit.code, line.credit.code);
        if (std::any_of(known.begin(), known.end(), [&](const LearnedDescription& d) { return d.text == text; }))
            continue;
        lists.saveDescription(line.debit.code, line.credit.code, std::nullopt, text);
    }
}

void VoucherEntry::startNewEntry() {
    mode = EntryMode::NewVoucher;
    loadVoucher();
}

void VoucherEntry::openForCorrection(int sno) {
    list_.setCurrent(sno);
    mode = EntryMode::Correction;
    loadVoucher();
}

void VoucherEntry::moveByPage(bool forward) {
    mode = EntryMode::Correction;
    if (forward)
        list_.moveNext();
    else
        list_.movePrior();
    loadVoucher();
}

void VoucherEntry::navigate(Navigate button) {
    switch (button) {
        case Navigate::First:
            list_.moveFirst();
            break;
        case Navigate::Prior:
            list_.movePrior();
            break;
        case Navigate::Next:
            list_.moveNext();
            break;
        case Navigate::Last:
            list_.moveLast();
            break;
    }
    if (mode == EntryMode::NewVoucher) list_.moveLast();
    mode = EntryMode::Correction;
    loadVoucher();
}

void VoucherEntry::searchNumber(int sno) {
    list_.locate(sno);
    mode = EntryMode::Correction;
    loadVoucher();
}

void VoucherEntry::copyAsNew() {
    currentVoucherNo = list_.nextNumber();
    mode = EntryMode::NewVoucher;
}

Outcome VoucherEntry::deleteVoucher() {
    try {
        if (deleteVoucherLines(unit_, currentVoucherNo) > 0) list_.adjustCount(-1);
        list_.setCurrent(currentVoucherNo);
        list_.moveAfterDeletion();
        loadVoucher();
    } catch (const std::exception& error) {
        return Outcome::error(QString::fromUtf8(kErrorPrefix) + errorText(error));
    }
    return Outcome::done();
}

TaxProposal VoucherEntry::proposeTaxCategory(EntryRow& row, bool debitSide) const {
    QString& category = row.side(debitSide).category;
    TaxProposal proposal = mdr::proposeTaxCategory(row.side(debitSide).taxFlag, category, lastDebitCode, lastCreditCode,
                                                   state_.taxMode, defaultTaxCategory);
    category = proposal.category;
    return proposal;
}

std::optional<int> VoucherEntry::fittingTransitionalCategory(const QString& category, QDate date) const {
    if (state_.taxMode != kTaxModeGeneral) return std::nullopt;
    bool ok = false;
    const int code = category.trimmed().toInt(&ok);
    if (!ok || !isTransitionalCode(code)) return std::nullopt;
    if (!date.isValid()) return std::nullopt;
    return transitionalFit(code, date, TaxRules::installed()).proposed;
}

void VoucherEntry::categoryFieldLeft(const QString& text) {
    if (!text.isEmpty()) defaultTaxCategory = text;
}

}  // namespace mdr

#include "journal/MemorizedVouchers.h"

#include "store/Workspace.h"

#include "common/Money.h"
#include "common/TextRoutines.h"
#include "journal/VoucherEntry.h"

#include <stdexcept>

namespace mdr {

MemorizedVouchers::MemorizedVouchers(const Workspace& workspace) : MemorizedVouchers(workspace.unit) {}

namespace {

constexpr char kListTemplates[] =
    "SELECT h.ID, h.Name, (SELECT COUNT(*) FROM DMem m WHERE m.SNo = h.ID) FROM DMemH h ORDER BY h.ID";
constexpr char kHasTemplate[] = "SELECT 1 FROM DMemH WHERE ID = :PM1";
constexpr char kNextId[] = "SELECT COALESCE(MAX(ID), 0) + 1 FROM DMemH";
constexpr char kAddTemplate[] = "INSERT INTO DMemH (ID, Name) VALUES (:PM1, :PM2)";
constexpr char kRenameTemplate[] = "UPDATE DMemH SET Name = :PM2 WHERE ID = :PM1";
constexpr char kRenumberTemplate[] = "UPDATE DMemH SET ID = :PM2 WHERE ID = :PM1";
constexpr char kRenumberLines[] = "UPDATE DMem SET SNo = :PM2 WHERE SNo = :PM1";
constexpr char kDeleteTemplate[] = "DELETE FROM DMemH WHERE ID = :PM1";
constexpr char kDeleteLines[] = "Delete From DMem where SNo= :PM1";
constexpr char kInsertLine[] =
    "INSERT INTO DMem (SNo, Sub_No, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, tekiyou2, "
    "LflgS, RflgS, FlgT, FlgU, FlgV, FlgW, Lkamoku, Rkamoku, LHkamoku, RHkamoku, Bumonmei) "
    "VALUES (:SNo, :Sub_No, :Lcode, :Rcode, :LHcode, :RHcode, :Lkingaku, :Rkingaku, :tekiyou1, :tekiyou2, "
    ":LflgS, :RflgS, :FlgT, :FlgU, :FlgV, :FlgW, :Lkamoku, :Rkamoku, :LHkamoku, :RHkamoku, :Bumonmei)";
constexpr char kReadLines[] =
    "SELECT Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, tekiyou2, LflgS, RflgS, "
    "FlgT, FlgU, FlgV, FlgW, Lkamoku, Rkamoku, LHkamoku, RHkamoku, Bumonmei "
    "FROM DMem where SNo= :PM1 ORDER BY SNo, Sub_No";

QVariant textValue(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

[[noreturn]] void notANumber(const QString& text) {
    throw std::invalid_argument(QString::fromUtf8(kNotANumber).arg(text).toStdString());
}

QVariant amountValue(const std::optional<Money>& amount) { return amount ? amount->toVariant() : QVariant(); }

// A category or flag held as text: empty gives NULL.
QVariant smallIntValue(const QString& text) {
    if (text.isEmpty()) return {};
    bool ok = false;
    int value = text.trimmed().toInt(&ok);
    if (!ok) notANumber(text);
    return value;
}

// Empties what a template fills in a line and nothing else.
void clearTemplateItems(VoucherLine& line) {
    line.debit.code.clear();
    line.credit.code.clear();
    line.debit.subCode.clear();
    line.credit.subCode.clear();
    line.debit.amount.reset();
    line.credit.amount.reset();
    line.tekiyou1.clear();
    line.tekiyou2.clear();
    line.debit.category.clear();
    line.credit.category.clear();
    line.flgT.clear();
    line.flgU = line.flgV = line.flgW = 0;
    line.debit.accountName.clear();
    line.credit.accountName.clear();
    line.debit.subAccountName.clear();
    line.credit.subAccountName.clear();
    line.Bumonmei.clear();
}

bool idInUse(const Database& unit, int id) {
    Statement has = unit.prepare(QString::fromUtf8(kHasTemplate));
    has.bind(":PM1", id);
    return has.step();
}

}  // namespace

QList<MemorizedTemplate> MemorizedVouchers::list() const {
    QList<MemorizedTemplate> templates;
    Statement rows = unit_.prepare(QString::fromUtf8(kListTemplates));
    while (rows.step()) templates.append({rows.integer(0), rows.text(1), rows.integer(2)});
    return templates;
}

bool MemorizedVouchers::exists(int id) const { return idInUse(unit_, id); }

int MemorizedVouchers::nextId() const { return unit_.scalar(QString::fromUtf8(kNextId)).toInt(); }

Outcome MemorizedVouchers::add(MemorizedTemplate& entry, bool assignId) const {
    Transaction transaction(unit_);
    if (assignId) entry.ID = nextId();
    if (idInUse(unit_, entry.ID)) return Outcome::warning(QString::fromUtf8(kTemplateIdTaken));
    entry.Name = truncateUtf16(entry.Name, kTemplateNameLength);
    Statement insert = unit_.prepare(QString::fromUtf8(kAddTemplate));
    insert.bind(":PM1", entry.ID).bind(":PM2", textValue(entry.Name)).run();
    transaction.commit();
    return Outcome::done();
}

bool MemorizedVouchers::rename(int id, const QString& name) const {
    Statement update = unit_.prepare(QString::fromUtf8(kRenameTemplate));
    update.bind(":PM1", id).bind(":PM2", textValue(truncateUtf16(name, kTemplateNameLength))).run();
    return unit_.changes() > 0;
}

Outcome MemorizedVouchers::renumber(int from, int to) const {
    if (from == to) return Outcome::done();
    Transaction transaction(unit_);
    if (idInUse(unit_, to)) return Outcome::warning(QString::fromUtf8(kTemplateIdTaken));
    // Lines left under the new number by older data would be mixed in: they go first.
    unit_.prepare(QString::fromUtf8(kDeleteLines)).bind(":PM1", to).run();
    unit_.prepare(QString::fromUtf8(kRenumberLines)).bind(":PM1", from).bind(":PM2", to).run();
    unit_.prepare(QString::fromUtf8(kRenumberTemplate)).bind(":PM1", from).bind(":PM2", to).run();
    transaction.commit();
    return Outcome::done();
}

bool MemorizedVouchers::remove(int id) const {
    Transaction transaction(unit_);
    unit_.prepare(QString::fromUtf8(kDeleteLines)).bind(":PM1", id).run();
    unit_.prepare(QString::fromUtf8(kDeleteTemplate)).bind(":PM1", id).run();
    const bool removed = unit_.changes() > 0;
    transaction.commit();
    return removed;
}

int MemorizedVouchers::store(int id, const VoucherLineArray& lines) const {
    Transaction transaction(unit_);
    if (!idInUse(unit_, id)) unit_.prepare(QString::fromUtf8(kAddTemplate)).bind(":PM1", id).bind(":PM2", {}).run();
    unit_.prepare(QString::fromUtf8(kDeleteLines)).bind(":PM1", id).run();

    Statement insert = unit_.prepare(QString::fromUtf8(kInsertLine));
    int stored = 0;
    for (int i = 0; i < kVoucherLineCount; ++i) {
        const VoucherLine& line = lines[i];
        if (!line.debit.amount.has_value() && !line.credit.amount.has_value()) continue;
        insert.bind(":SNo", id)
            .bind(":Sub_No", i + 1)
            .bind(":Lcode", line.debit.code)
            .bind(":Rcode", line.credit.code)
            .bind(":LHcode", line.debit.subCode)
            .bind(":RHcode", line.credit.subCode)
            .bind(":Lkingaku", amountValue(line.debit.amount))
            .bind(":Rkingaku", amountValue(line.credit.amount))
            .bind(":tekiyou1", line.tekiyou1)
            .bind(":tekiyou2", line.tekiyou2)
            .bind(":LflgS", smallIntValue(line.debit.category))
            .bind(":RflgS", smallIntValue(line.credit.category))
            .bind(":FlgT", smallIntValue(line.flgT))
            .bind(":FlgU", line.flgU)
            .bind(":FlgV", line.flgV)
            .bind(":FlgW", line.flgW)
            .bind(":Lkamoku", line.debit.accountName)
            .bind(":Rkamoku", line.credit.accountName)
            .bind(":LHkamoku", line.debit.subAccountName)
            .bind(":RHkamoku", line.credit.subAccountName)
            .bind(":Bumonmei", line.Bumonmei);
        insert.run();
        ++stored;
    }
    transaction.commit();
    return stored;
}

int MemorizedVouchers::read(int id, VoucherLineArray& lines) const {
    Statement rows = unit_.prepare(QString::fromUtf8(kReadLines));
    rows.bind(":PM1", id);
    int read = 0;
    while (read < kVoucherLineCount && rows.step()) {
        VoucherLine& line = lines[read++];
        line.debit.code = rows.text(0);
        line.credit.code = rows.text(1);
        line.debit.subCode = rows.text(2);
        line.credit.subCode = rows.text(3);
        line.debit.amount = Money::fromVariant(rows.value(4));
        line.credit.amount = Money::fromVariant(rows.value(5));
        line.tekiyou1 = rows.text(6);
        line.tekiyou2 = rows.text(7);
        line.debit.category = rows.text(8);
        line.credit.category = rows.text(9);
        line.flgT = rows.text(10);
        line.flgU = rows.integer(11);
        line.flgV = rows.integer(12);
        line.flgW = rows.integer(13);
        line.debit.accountName = rows.text(14);
        line.credit.accountName = rows.text(15);
        line.debit.subAccountName = rows.text(16);
        line.credit.subAccountName = rows.text(17);
        line.Bumonmei = rows.text(18);
    }
    for (int i = read; i < kVoucherLineCount; ++i) clearTemplateItems(lines[i]);
    return read;
}

int MemorizedVouchers::storeNamed(const MemorizedTemplate& entry, bool rename, const VoucherLineArray& lines) const {
    Transaction transaction(unit_);
    MemorizedTemplate added = entry;
    if (!exists(entry.ID)) {
        Outcome outcome = add(added);
        if (!outcome.ok()) throw std::runtime_error(outcome.message.toStdString());
    } else if (rename) {
        this->rename(entry.ID, entry.Name);
    }
    const int stored = store(entry.ID, lines);
    transaction.commit();
    return stored;
}

}  // namespace mdr

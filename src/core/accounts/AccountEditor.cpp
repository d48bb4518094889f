#include "accounts/AccountEditor.h"

#include "store/Workspace.h"

#include "common/TextRoutines.h"

namespace mdr {

namespace {

const char kRangeMessage[] = "%1 は範囲外の値です。%2 から %3 の範囲で入力してください。";
const char kNotANumber[] = "'%1' は正しい整数値ではありません。";
constexpr int kNameLength = 40;

const char kColumns[] = "code, \"科目名\", FlgA, FlgB, FlgC, FlgD, FlgE, FlgF";

QVariant optionalValue(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }
QVariant textValue(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

std::optional<int> readFlag(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

// Reads a row selected as "rowid, <kColumns>".
AccountRow readRow(const Statement& row) {
    AccountRow account;
    account.rowId = row.int64(0);
    account.code = row.text(1);
    account.name = row.text(2);
    account.flgA = readFlag(row, 3);
    account.flgB = readFlag(row, 4);
    account.flgC = readFlag(row, 5);
    account.flgD = readFlag(row, 6);
    account.flgE = readFlag(row, 7);
    account.flgF = readFlag(row, 8);
    return account;
}

void bindRow(Statement& statement, const AccountRow& row) {
    statement.bind(":code", textValue(row.code))
        .bind(":name", textValue(truncateUtf16(row.name, kNameLength)))
        .bind(":a", optionalValue(row.flgA))
        .bind(":b", optionalValue(row.flgB))
        .bind(":c", optionalValue(row.flgC))
        .bind(":d", optionalValue(row.flgD))
        .bind(":e", optionalValue(row.flgE))
        .bind(":f", optionalValue(row.flgF));
}

}  // namespace

std::optional<int>& AccountRow::flag(AccountField field) {
    switch (field) {
        case AccountField::FlgA:
            return flgA;
        case AccountField::FlgB:
            return flgB;
        case AccountField::FlgC:
            return flgC;
        case AccountField::FlgD:
            return flgD;
        case AccountField::FlgE:
            return flgE;
        case AccountField::FlgF:
            return flgF;
        default:
            break;
    }
    throw std::invalid_argument("AccountRow::flag: not a flag column");
}

std::optional<int> AccountRow::flag(AccountField field) const { return const_cast<AccountRow*>(this)->flag(field); }

std::optional<FieldLimit> fieldLimit(AccountField field) {
    switch (field) {
        case AccountField::FlgA:
            return FieldLimit{0, 5};
        case AccountField::FlgB:
            return FieldLimit{1, 3};
        case AccountField::FlgC:
            return FieldLimit{0, 1};
        case AccountField::FlgE:
            return FieldLimit{1, 50};
        case AccountField::FlgD:
            return FieldLimit{1, 1};
        case AccountField::FlgF:
            return FieldLimit{1, 12};
        default:
            return std::nullopt;
    }
}

int fieldMaxLength(AccountField field) {
    switch (field) {
        case AccountField::Code:
            return 5;
        case AccountField::Name:
            return kNameLength;
        default:
            return 0;
    }
}

Outcome parseFlag(AccountField field, const QString& text, std::optional<int>& value) {
    const std::optional<FieldLimit> limit = fieldLimit(field);
    if (!limit) throw std::invalid_argument("parseFlag: not a flag column");
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        value.reset();
        return Outcome::done();
    }
    bool ok = false;
    const int number = typed.toInt(&ok);
    if (!ok) return Outcome::error(QString::fromUtf8(kNotANumber).arg(typed));
    if (number < limit->low || number > limit->high)
        return Outcome::error(QString::fromUtf8(kRangeMessage).arg(number).arg(limit->low).arg(limit->high));
    value = number;
    return Outcome::done();
}

bool applyKeyRule(AccountRow& row, AccountField field) {
    if (row.isPosting()) return false;
    if (field == AccountField::FlgF) {
        row.flgF.reset();
        return true;
    }
    if (field == AccountField::FlgD) {
        row.flgD.reset();
        return true;
    }
    return false;
}

Outcome checkBeforeSave(const AccountRow& row, int codeLength) {
    if (row.code.size() != codeLength) return Outcome::warning(QString::fromUtf8(kAccountCodeMessage));
    return Outcome::done();
}

QList<AccountRow> loadAccounts(const Database& unit) {
    Statement rows = unit.prepare(
        QStringLiteral("SELECT rowid, %1 FROM kamoku ORDER BY code, rowid").arg(QString::fromUtf8(kColumns)));
    QList<AccountRow> accounts;
    while (rows.step()) accounts << readRow(rows);
    return accounts;
}

std::optional<AccountRow> loadAccount(const Database& unit, qint64 rowId) {
    Statement row =
        unit.prepare(QStringLiteral("SELECT rowid, %1 FROM kamoku WHERE rowid = :id").arg(QString::fromUtf8(kColumns)));
    row.bind(":id", rowId);
    if (!row.step()) return std::nullopt;
    return readRow(row);
}

Outcome saveAccount(const Database& unit, AccountRow& row, int codeLength) {
    Outcome checked = checkBeforeSave(row, codeLength);
    if (!checked.ok()) return checked;
    Statement taken = unit.prepare(QStringLiteral("SELECT 1 FROM kamoku WHERE code = :code AND rowid <> :id"));
    taken.bind(":code", row.code).bind(":id", row.rowId);
    if (taken.step()) return Outcome::warning(QString::fromUtf8(kAccountCodeTaken));

    if (row.rowId == 0) {
        Statement insert =
            unit.prepare(QStringLiteral("INSERT INTO kamoku (%1) VALUES (:code, :name, :a, :b, :c, :d, :e, :f)")
                             .arg(QString::fromUtf8(kColumns)));
        bindRow(insert, row);
        insert.run();
        row.rowId = unit.lastInsertRowId();
    } else {
        Statement update = unit.prepare(QStringLiteral(
            "UPDATE kamoku SET code = :code, \"科目名\" = :name, FlgA = :a, FlgB = :b, FlgC = :c, FlgD = :d, "
            "FlgE = :e, FlgF = :f WHERE rowid = :id"));
        bindRow(update, row);
        update.bind(":id", row.rowId);
        update.run();
    }
    row.name = truncateUtf16(row.name, kNameLength);
    return Outcome::done();
}

void deleteAccount(const Database& unit, qint64 rowId) {
    Statement remove = unit.prepare(QStringLiteral("DELETE FROM kamoku WHERE rowid = :id"));
    remove.bind(":id", rowId).run();
}

int deleteAccountsWithoutCode(const Database& unit) {
    unit.exec(QStringLiteral("DELETE FROM kamoku WHERE code IS NULL"));
    return unit.changes();
}

const QList<CsvField>& accountCsvFields() {
    static const QList<CsvField> fields = {
        {QStringLiteral("code"), QStringLiteral("科目コード")}, {QStringLiteral("科目名"), QStringLiteral("科目名")},
        {QStringLiteral("FlgA"), QStringLiteral("FlgA")},       {QStringLiteral("FlgB"), QStringLiteral("FlgB")},
        {QStringLiteral("FlgC"), QStringLiteral("FlgC")},       {QStringLiteral("FlgD"), QStringLiteral("補助科目")},
        {QStringLiteral("FlgE"), QStringLiteral("小科目")},     {QStringLiteral("FlgF"), QStringLiteral("消費税")}};
    return fields;
}

Outcome exportAccountsCsv(const Database& unit, const QString& file) {
    return saveTableAsCsv(unit, file, QStringLiteral("kamoku"), accountCsvFields(), {QStringLiteral("code")});
}

CsvLoadResult importAccountsCsv(const Database& unit, const QString& file) {
    QStringList columns;
    for (const CsvField& field : accountCsvFields()) columns << field.column;
    return loadCsvIntoTable(unit, file, QStringLiteral("kamoku"), columns, 0);
}

CsvLoadResult replaceChartFromCsv(const Database& unit, const QString& file) {
    Transaction transaction(unit);
    CsvLoadResult result = importAccountsCsv(unit, file);
    deleteAccountsWithoutCode(unit);
    transaction.commit();
    return result;
}

ChartBook::ChartBook(const Workspace& workspace) : workspace_(workspace), unit_(workspace.unit) {}

Outcome ChartBook::save(AccountRow& row) const { return saveAccount(unit_, row, workspace_.state.accountCodeLength); }

QString ChartBook::folder() const { return workspace_.unitFolder(); }

}  // namespace mdr

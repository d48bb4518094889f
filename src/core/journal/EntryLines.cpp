/*
 * Looks up accounts and sub-accounts in the unit's chart (kamoku, hojokamoku) and edits the screen
 * lines kept in wkdenpyo in the master database. Each lookup runs one prepared SELECT and turns
 * "no row" into nullopt. Line insert and delete each run in one transaction and end in
 * renumberLines, so the lines come out numbered from 1 without gaps and all carry the given
 * voucher number.
 */
#include "journal/EntryLines.h"

#include <vector>

namespace mdr {

std::optional<EntryAccount> lookupEntryAccount(const Database& unit, const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    Statement select =
        unit.prepare(QStringLiteral("SELECT code, \"科目名\", FlgA, FlgD, FlgF FROM kamoku WHERE code = :PM1"));
    select.bind(":PM1", code);
    if (!select.step()) return std::nullopt;
    EntryAccount account;
    account.code = select.text(0);
    account.name = select.text(1);
    // A row without a kind is a blank line of the chart, not an account to post to.
    account.FlgA = select.isNull(2) ? -1 : select.integer(2);
    // A NULL FlgD reads as 0 (not kept by sub-account), and a NULL FlgF reads as an empty text (no
    // tax flag).
    account.FlgD = select.isNull(3) ? 0 : select.integer(3);
    account.FlgF = select.isNull(4) ? QString() : select.text(4);
    return account;
}

std::optional<QString> lookupSubAccountName(const Database& unit, const QString& accountCode, const QString& subCode) {
    if (accountCode.isEmpty() || subCode.isEmpty()) return std::nullopt;
    Statement select =
        unit.prepare(QStringLiteral("SELECT \"補助科目名\" FROM hojokamoku WHERE kamoku_CD = :PM1 AND hojo_CD = :PM2"));
    select.bind(":PM1", accountCode).bind(":PM2", subCode);
    if (!select.step()) return std::nullopt;
    return select.text(0);
}

bool entryLineHasContent(const Database& master, int position) {
    Statement select = master.prepare(QStringLiteral(
        "SELECT 1 FROM wkdenpyo WHERE Sub_No = :PM1 AND (IFNULL(Lcode, '') <> '' OR IFNULL(Rcode, '') <> '' "
        "OR LKingaku IS NOT NULL OR RKingaku IS NOT NULL "
        "OR IFNULL(tekiyou1, '') <> '' OR IFNULL(tekiyou2, '') <> '')"));
    // Matches on Sub_No alone, so a row at this position under any SNo counts; the result is true
    // as soon as one row qualifies.
    select.bind(":PM1", position);
    return select.step();
}

namespace {

// Numbers the lines 1..n in their present order. Going through a negative number first keeps
// every step clear of the primary key (SNo, Sub_No).
void renumberLines(const Database& master, int sno) {
    master.prepare(QStringLiteral("UPDATE wkdenpyo SET SNo = :PM1, Sub_No = -1 - Sub_No")).bind(":PM1", sno).run();
    std::vector<double> numbers;
    Statement select = master.prepare(QStringLiteral("SELECT Sub_No FROM wkdenpyo ORDER BY Sub_No DESC"));
    while (select.step()) numbers.push_back(select.real(0));
    Statement update = master.prepare(QStringLiteral("UPDATE wkdenpyo SET Sub_No = :PM1 WHERE Sub_No = :PM2"));
    for (std::size_t i = 0; i < numbers.size(); ++i)
        update.bind(":PM1", static_cast<int>(i + 1)).bind(":PM2", numbers[i]).run();
}

void insertEmptyLine(const Database& master, int sno, double subNo) {
    master.prepare(QStringLiteral("INSERT INTO wkdenpyo (SNo, Sub_No) VALUES (:PM1, :PM2)"))
        .bind(":PM1", sno)
        .bind(":PM2", subNo)
        .run();
}

}  // namespace

void insertEntryLine(const Database& master, int sno, int position) {
    Transaction transaction(master);
    master.prepare(QStringLiteral("DELETE FROM wkdenpyo WHERE Sub_No = 20")).run();
    master.prepare(QStringLiteral("UPDATE wkdenpyo SET SNo = :PM1")).bind(":PM1", sno).run();
    // Position minus 0.1 sorts just before the line now at that position, so the empty line takes
    // that number and every line below it moves down one.
    insertEmptyLine(master, sno, position - 0.1);
    renumberLines(master, sno);
    transaction.commit();
}

void deleteEntryLine(const Database& master, int sno, int position) {
    Transaction transaction(master);
    master.prepare(QStringLiteral("DELETE FROM wkdenpyo WHERE Sub_No = :PM1")).bind(":PM1", position).run();
    renumberLines(master, sno);
    insertEmptyLine(master, sno, 20);
    transaction.commit();
}

}  // namespace mdr

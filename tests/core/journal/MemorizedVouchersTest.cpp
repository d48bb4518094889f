// Templates of recurring vouchers: the list, storing the line buffer under a number and
// reading it back into a new voucher.

#include "core/journal/JournalFixture.h"

#include "journal/MemorizedVouchers.h"

#include <gtest/gtest.h>

namespace mdr::test {
namespace {

// The stored lines of one template as "Sub_No|hizuke|Lcode|Rcode|LHcode|RHcode|Lkingaku|
// Rkingaku|tekiyou1|tekiyou2|LflgS|RflgS|FlgT|FlgU|FlgV|FlgW|Lkamoku|Rkamoku|LHkamoku|RHkamoku|
// Bumonmei" (NULL shown as "~").
QStringList storedLines(const Database& unit, int id) {
    Statement rows = unit.prepare(QStringLiteral(
        "SELECT Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, tekiyou2, LflgS, RflgS, "
        "FlgT, FlgU, FlgV, FlgW, Lkamoku, Rkamoku, LHkamoku, RHkamoku, Bumonmei FROM DMem WHERE SNo = :id "
        "ORDER BY Sub_No"));
    rows.bind(":id", id);
    QStringList lines;
    while (rows.step()) {
        QStringList fields;
        for (int c = 0; c < rows.columnCount(); ++c) fields << (rows.isNull(c) ? QStringLiteral("~") : rows.text(c));
        lines << fields.join(QLatin1Char('|'));
    }
    return lines;
}

std::optional<Money> amount(const QString& text) { return text.isEmpty() ? std::nullopt : Money::parse(text); }

VoucherLine line(const QString& lcode, const QString& lamount, const QString& rcode, const QString& ramount) {
    VoucherLine l;
    l.debit.code = lcode;
    l.debit.amount = amount(lamount);
    l.credit.code = rcode;
    l.credit.amount = amount(ramount);
    return l;
}

// A buffer whose lines 1, 2 and 4 carry amounts; line 3 only a description.
VoucherLineArray gappedVoucher() {
    VoucherLineArray lines;
    for (int i = 0; i < kVoucherLineCount; ++i) lines[i].Sub_No = i + 1;
    VoucherLine& first = lines[0];
    first = line(QStringLiteral("5020"), QStringLiteral("10000"), QString(), QString());
    first.Sub_No = 1;
    first.hizuke = QDate(2025, 4, 1);
    first.debit.subCode = QStringLiteral("001");
    first.debit.accountName = QStringLiteral("仕入");
    first.debit.subAccountName = QStringLiteral("本店");
    first.tekiyou1 = QStringLiteral("家賃　４月分");
    first.tekiyou2 = QStringLiteral("振込");
    first.debit.category = QStringLiteral("3");
    first.debit.taxFlag = QStringLiteral("1");
    first.flgT = QStringLiteral("2");
    first.flgU = 1;
    first.flgV = 5;
    first.flgW = 6;
    first.Cnect = 77;
    first.flgX = 4;
    first.Bumonmei = QStringLiteral("本社");
    lines[1].debit.code = QStringLiteral("6100");
    lines[1].debit.amount = Money::parse(QStringLiteral("-12.5"));
    lines[2].tekiyou1 = QStringLiteral("金額のない行");
    lines[3].credit.code = QStringLiteral("1110");
    lines[3].credit.accountName = QStringLiteral("現金");
    lines[3].credit.amount = Money::parse(QStringLiteral("9987.5"));
    lines[3].credit.category = QStringLiteral("0");
    return lines;
}

TEST(MemorizedVoucherLines, StoredUnderTheirPositionsAndReadBackClosedUp) {
    JournalFixture f;
    MemorizedVouchers templates(f.unit);
    EXPECT_EQ(templates.store(3, gappedVoucher()), 3);
    EXPECT_EQ(storedLines(f.unit, 3),
              (QStringList{"1|~|5020||001||10000|~|家賃　４月分|振込|3|~|2|1|5|6|仕入||本店||本社",
                           "2|~|6100||||-12.5|~|||~|~|~|0|0|0|||||", "4|~||1110|||~|9987.5|||~|0|~|0|0|0||現金|||"}));
    ASSERT_EQ(templates.list().size(), 1);  // the list row is made for an unknown number
    EXPECT_EQ(templates.list()[0].ID, 3);
    EXPECT_EQ(templates.list()[0].lineCount, 3);

    // Read over a buffer that holds other things: lines 1-3 take the template, the rest lose
    // what a template fills; numbers, dates, tax flags, links and notations stay.
    VoucherLineArray buffer;
    for (int i = 0; i < kVoucherLineCount; ++i) {
        buffer[i].SNo = 40;
        buffer[i].Sub_No = i + 1;
        buffer[i].hizuke = QDate(2025, 5, 5);
        buffer[i].debit.taxFlag = QStringLiteral("7");
        buffer[i].credit.bySubAccount = 1;
        buffer[i].Cnect = 9;
        buffer[i].flgX = 2;
        buffer[i].debit.code = QStringLiteral("9999");
        buffer[i].debit.amount = Money::parse(QStringLiteral("1"));
        buffer[i].tekiyou2 = QStringLiteral("old");
        buffer[i].flgU = 1;
        buffer[i].Bumonmei = QStringLiteral("old");
    }
    EXPECT_EQ(templates.read(3, buffer), 3);
    const VoucherLine& first = buffer[0];
    EXPECT_EQ(first.debit.code + first.debit.subCode + first.debit.accountName + first.debit.subAccountName,
              QStringLiteral("5020001仕入本店"));
    EXPECT_EQ(first.debit.amount, Money::parse(QStringLiteral("10000")));
    EXPECT_TRUE(!first.credit.amount);
    EXPECT_EQ(first.tekiyou1 + first.tekiyou2, QStringLiteral("家賃　４月分振込"));
    EXPECT_EQ(first.debit.category, QStringLiteral("3"));
    EXPECT_TRUE(first.credit.category.isEmpty());
    EXPECT_EQ(first.flgT, QStringLiteral("2"));
    EXPECT_EQ(QList<int>({first.flgU, first.flgV, first.flgW}), QList<int>({1, 5, 6}));
    EXPECT_EQ(first.Bumonmei, QStringLiteral("本社"));
    EXPECT_EQ(buffer[1].debit.amount, Money::parse(QStringLiteral("-12.5")));
    EXPECT_TRUE(buffer[1].tekiyou2.isEmpty());
    EXPECT_EQ(buffer[2].credit.code + buffer[2].credit.accountName + buffer[2].credit.amount->toPlainString() +
                  buffer[2].credit.category,
              QStringLiteral("1110現金9987.50"));
    EXPECT_TRUE(buffer[2].debit.code.isEmpty() && !buffer[2].debit.amount);
    for (int i = 3; i < kVoucherLineCount; ++i) {
        const VoucherLine& rest = buffer[i];
        EXPECT_TRUE(rest.debit.code.isEmpty() && !rest.debit.amount && rest.tekiyou2.isEmpty() &&
                    rest.Bumonmei.isEmpty() && rest.flgU == 0)
            << "line " << i + 1;
    }
    for (int i = 0; i < kVoucherLineCount; ++i) {
        const VoucherLine& kept = buffer[i];
        EXPECT_TRUE(kept.SNo == 40 && kept.Sub_No == i + 1 && kept.hizuke == QDate(2025, 5, 5) &&
                    kept.debit.taxFlag == QStringLiteral("7") && kept.credit.bySubAccount == 1 && kept.Cnect == 9 &&
                    kept.flgX == 2)
            << "line " << i + 1;
    }

    // A template without lines clears all twenty.
    EXPECT_EQ(templates.read(8, buffer), 0);
    EXPECT_TRUE(buffer[0].debit.code.isEmpty() && !buffer[0].debit.amount);
}

TEST(MemorizedVoucherLines, StoringAgainReplacesAllLinesAndDeletingTakesThemAlong) {
    JournalFixture f;
    MemorizedVouchers templates(f.unit);
    templates.store(5, gappedVoucher());
    VoucherLineArray other;
    other[0] = line(QStringLiteral("6100"), QStringLiteral("300"), QStringLiteral("1110"), QStringLiteral("300"));
    templates.store(6, other);

    VoucherLineArray shorter;
    shorter[1] = line(QStringLiteral("7000"), QStringLiteral("50"), QStringLiteral("1110"), QStringLiteral("50"));
    EXPECT_EQ(templates.store(5, shorter), 1);
    EXPECT_EQ(storedLines(f.unit, 5), QStringList{"2|~|7000|1110|||50|50|||~|~|~|0|0|0|||||"});

    EXPECT_TRUE(templates.remove(5));
    EXPECT_TRUE(storedLines(f.unit, 5).isEmpty());
    EXPECT_FALSE(templates.exists(5));
    EXPECT_EQ(storedLines(f.unit, 6).size(), 1);  // another template keeps its lines
    EXPECT_FALSE(templates.remove(5));
}

TEST(MemorizedVoucherLines, AFailedStoreLeavesTheTemplateAsItWas) {
    JournalFixture f;
    MemorizedVouchers templates(f.unit);
    templates.store(5, gappedVoucher());
    const QStringList before = storedLines(f.unit, 5);

    VoucherLineArray broken;
    broken[0] = line(QStringLiteral("6100"), QStringLiteral("300"), QStringLiteral("1110"), QStringLiteral("300"));
    broken[1] = line(QStringLiteral("6100"), QStringLiteral("300"), QString(), QString());
    broken[1].debit.category = QStringLiteral("3O");  // no number: the second line cannot be stored
    EXPECT_THROW(templates.store(5, broken), std::exception);
    EXPECT_EQ(storedLines(f.unit, 5), before);
    EXPECT_THROW(templates.store(9, broken), std::exception);
    EXPECT_FALSE(templates.exists(9));
    EXPECT_TRUE(storedLines(f.unit, 9).isEmpty());
}

TEST(MemorizedVoucherList, AddRenameAndRenumber) {
    JournalFixture f;
    MemorizedVouchers templates(f.unit);
    MemorizedTemplate rent{0, QStringLiteral("家賃")};
    ASSERT_TRUE(templates.add(rent, true).ok());
    EXPECT_EQ(rent.ID, 1);  // first number of an empty list
    MemorizedTemplate salary{10, QStringLiteral("給与支払　月末締め翌月２５日払い　振込手数料含む")};
    ASSERT_TRUE(templates.add(salary).ok());
    EXPECT_EQ(salary.Name, QStringLiteral("給与支払　月末締め翌月２５日払い　振込手"));  // 20 characters
    EXPECT_EQ(templates.nextId(), 11);

    MemorizedTemplate twice{10, QStringLiteral("x")};
    Outcome taken = templates.add(twice);
    EXPECT_FALSE(taken.ok());
    EXPECT_EQ(taken.message, QString::fromUtf8(kTemplateIdTaken));

    EXPECT_TRUE(templates.rename(1, QStringLiteral("事務所家賃（本店・支店・倉庫・駐車場の合計）")));
    EXPECT_FALSE(templates.rename(2, QStringLiteral("none")));

    // A new number takes the lines along; a number in use is refused and nothing moves.
    templates.store(1, gappedVoucher());
    ASSERT_TRUE(templates.renumber(1, 4).ok());
    EXPECT_EQ(storedLines(f.unit, 4).size(), 3);
    EXPECT_TRUE(storedLines(f.unit, 1).isEmpty());
    EXPECT_FALSE(templates.renumber(4, 10).ok());
    EXPECT_EQ(storedLines(f.unit, 4).size(), 3);

    const QList<MemorizedTemplate> list = templates.list();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].ID, 4);
    EXPECT_EQ(list[0].Name, QStringLiteral("事務所家賃（本店・支店・倉庫・駐車場の合"));
    EXPECT_EQ(list[0].lineCount, 3);
    EXPECT_EQ(list[1].ID, 10);
    EXPECT_EQ(list[1].lineCount, 0);
}

// The whole round: a voucher loaded for correction is stored, then read into a new voucher,
// shown on the grid and written as a voucher of its own.
TEST(MemorizedVoucherLines, AVoucherStoredInCorrectionBecomesANewVoucher) {
    JournalFixture f;
    f.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1 WHERE code = '5020'"));
    f.open();
    f.type({{1, "5020", "10000", "", "", "家賃"}, {3, "", "", "1110", "10000"}});
    {
        std::vector<EntryRow> rows = readEntryRows(f.master);
        rows[0].debit.category = QStringLiteral("3");
        fillEntryRows(f.master, rows);
    }
    ASSERT_TRUE(f.entry->writeVoucher().ok());
    f.entry->openForCorrection(1);
    ASSERT_EQ(f.entry->voucherLines[0].debit.taxFlag, QStringLiteral("1"));
    MemorizedVouchers templates(f.unit);
    EXPECT_EQ(templates.store(2, f.entry->voucherLines), 2);

    f.entry->startNewEntry();
    ASSERT_EQ(f.entry->currentVoucherNo, 2);
    EXPECT_EQ(templates.read(2, f.entry->voucherLines), 2);
    f.entry->refillEntryTable();
    std::vector<EntryRow> rows = readEntryRows(f.master);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0].SNo, 2);
    EXPECT_EQ(rows[0].debit.code + rows[0].debit.accountName + rows[0].tekiyou1, QStringLiteral("5020仕入家賃"));
    EXPECT_EQ(rows[0].debit.category, QStringLiteral("3"));  // the category comes with the template
    EXPECT_EQ(rows[0].debit.categoryLabel, QStringLiteral("   10%"));
    EXPECT_TRUE(rows[0].debit.taxFlag.isEmpty());  // the account's tax flag does not
    EXPECT_EQ(rows[1].credit.code, QStringLiteral("1110"));
    EXPECT_EQ(f.entry->totals.debit, Money::fromYen(10000));
    EXPECT_EQ(f.entry->totals.credit, Money::fromYen(10000));

    // Without the account's tax flag, Enter on the amount empties the category.
    EntryRow confirmed = rows[0];
    f.entry->proposeTaxCategory(confirmed, true);
    EXPECT_TRUE(confirmed.debit.category.isEmpty());

    f.entry->dateFields = EntryDateFields::of(QDate(2025, 7, 1));
    PutOutcome put = f.entry->writeVoucher();
    ASSERT_TRUE(put.ok()) << put.message.toStdString();
    EXPECT_EQ(put.SNo, 2);
    EXPECT_EQ(f.journal(), (QStringList{"1/1 2025-06-01 5020 10000  ", "1/3 2025-06-01   1110 10000",
                                        "2/1 2025-07-01 5020 10000  ", "2/2 2025-07-01   1110 10000"}));
}

}  // namespace
}  // namespace mdr::test

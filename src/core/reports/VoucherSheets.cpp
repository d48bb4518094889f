/*
 * Lays the journal lines of denpyou1 out as printed voucher sheets, selecting lines by a date
 * range or a voucher number range and joining account and sub-account names. Each voucher's lines
 * are placed on fixed-size sheets by Sub_No, and filler rows pad the gaps and each sheet's end.
 * When kinds are shown, settleKinds then gives every row of a voucher a common payment, receipt or
 * transfer kind. All rows are written into a freshly re-created WTBL8 in the master database
 * within one transaction. The table is then read back in sheet order, and a page number, notation
 * name and sheet heading fields are added to every row.
 */
#include "reports/VoucherSheets.h"

#include "common/Money.h"
#include "common/TextRoutines.h"
#include "tax/SpecialNotationStore.h"
#include "tax/TaxCategories.h"

#include <QHash>

#include <optional>

namespace mdr {

namespace {

const char kTitle[] = "仕　訳　伝　票";
const char kPaymentTitle[] = "出金伝票";
const char kReceiptTitle[] = "入金伝票";
const char kTransferTitle[] = "振替伝票";

constexpr int kKindPayment = 0;
constexpr int kKindReceipt = 1;
constexpr int kKindTransfer = 2;
constexpr int kProfitAndLoss = 2;  // kamoku.FlgB
constexpr int kDebitSide = 0;      // kamoku.FlgC
constexpr int kCreditSide = 1;
constexpr int kPagePartRows = 7;  // the page part of the number counts 7 lines

// The table is dropped and re-created on every call, so it holds only this run's sheets. Its key
// (SNo1, SNo2) is the sheet number and the row on that sheet, which the layout makes unique.
const char kRecreateTable[] =
    "DROP TABLE IF EXISTS \"WTBL8\";\n"
    "CREATE TABLE \"WTBL8\" (\"SNo1\" INTEGER, \"SNo2\" INTEGER, \"SNo\" INTEGER, \"Sub_No\" INTEGER, "
    "\"hizuke\" DATE, \"Lcode\" VARCHAR(5), \"Rcode\" VARCHAR(5), \"LHcode\" VARCHAR(3), \"RHcode\" VARCHAR(3), "
    "\"Lkamoku\" VARCHAR(40), \"Rkamoku\" VARCHAR(40), \"LHkamoku\" VARCHAR(20), \"RHkamoku\" VARCHAR(20), "
    "\"Lkingaku\" MONEY, \"Rkingaku\" MONEY, \"tekiyou1\" VARCHAR(40), \"tekiyou2\" VARCHAR(40), "
    "\"Bumonmei\" VARCHAR(80), \"LflgS\" SMALLINT, \"RflgS\" SMALLINT, \"FlgT\" SMALLINT, \"FlgU\" SMALLINT, "
    "\"FlgV\" SMALLINT, \"FlgW\" SMALLINT, \"FlgC\" SMALLINT, \"LkubunS\" VARCHAR(20), \"RkubunS\" VARCHAR(20), "
    "\"FlgX\" SMALLINT, PRIMARY KEY (\"SNo1\", \"SNo2\"));\n"
    // HM.db already has an index named "hizuke" (on tmpDenpyo): this one is then not made.
    "CREATE INDEX IF NOT EXISTS \"hizuke\" ON \"WTBL8\" (\"hizuke\");\n";

// Bumonmei is not in the insert. WTBL8's FlgC receives the sheet kind (payment, receipt or
// transfer), not the account's side.
const char kInsertRow[] =
    "INSERT INTO WTBL8 (SNo1, SNo2, SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, RHcode, Lkamoku, Rkamoku, "
    "LHkamoku, RHkamoku, Lkingaku, Rkingaku, tekiyou1, tekiyou2, LflgS, RflgS, FlgT, FlgU, FlgV, FlgW, FlgC, "
    "LkubunS, RkubunS, FlgX) VALUES (:SNo1, :SNo2, :SNo, :Sub_No, :hizuke, :Lcode, :Rcode, :LHcode, :RHcode, "
    ":Lkamoku, :Rkamoku, :LHkamoku, :RHkamoku, :Lkingaku, :Rkingaku, :tekiyou1, :tekiyou2, :LflgS, :RflgS, "
    ":FlgT, :FlgU, :FlgV, :FlgW, :FlgC, :LkubunS, :RkubunS, :FlgX)";

// The LEFT JOINs keep lines whose account or sub-account has no match; their names and flags then
// come back NULL.
#define MDR_VOUCHER_LINES_SELECT                                                                                              \
    "SELECT d.SNo, d.Sub_No, d.hizuke, d.Lcode, d.Rcode, d.LHcode, d.RHcode, d.Lkingaku, d.Rkingaku, "                        \
    "d.tekiyou1, d.tekiyou2, d.LflgS, d.RflgS, d.FlgT, d.FlgU, d.FlgV, d.FlgW, d.FlgX, "                                      \
    "k1.\"科目名\", k2.\"科目名\", h1.\"補助科目名\", h2.\"補助科目名\", k1.FlgB, k1.FlgC, k2.FlgB, k2.FlgC " \
    "FROM denpyou1 d "                                                                                                        \
    "LEFT JOIN kamoku k1 ON k1.code = d.Lcode "                                                                               \
    "LEFT JOIN kamoku k2 ON k2.code = d.Rcode "                                                                               \
    "LEFT JOIN hojokamoku h1 ON h1.kamoku_CD = d.Lcode AND h1.hojo_CD = d.LHcode "                                            \
    "LEFT JOIN hojokamoku h2 ON h2.kamoku_CD = d.Rcode AND h2.hojo_CD = d.RHcode "
const char kLinesByDate[] =
    MDR_VOUCHER_LINES_SELECT "WHERE d.hizuke >= :PM1 AND d.hizuke <= :PM2 ORDER BY d.hizuke, d.SNo, d.Sub_No";
const char kLinesByNumber[] = MDR_VOUCHER_LINES_SELECT "WHERE d.SNo >= :PM1 AND d.SNo <= :PM2 ORDER BY d.SNo, d.Sub_No";
#undef MDR_VOUCHER_LINES_SELECT

// Columns of WTBL8 that come straight from the journal line, by their place in the select.
const char* const kCopiedColumns[] = {"SNo",    "Sub_No",   "hizuke",   "Lcode",    "Rcode",    "LHcode",
                                      "RHcode", "Lkingaku", "Rkingaku", "tekiyou1", "tekiyou2", "LflgS",
                                      "RflgS",  "FlgT",     "FlgU",     "FlgV",     "FlgW",     "FlgX"};
// These indexes follow the 18 copied columns at indexes 0 to 17. The four name columns and the two
// pairs of statement and side flags come after them.
constexpr int kLeftName = 18, kRightName = 19, kLeftSubName = 20, kRightSubName = 21;
constexpr int kLeftStatement = 22, kLeftSide = 23, kRightStatement = 24, kRightSide = 25;

// One printed row of a sheet; a filler row has no line.
struct SheetRow {
    // One-based sheet number, stored as SNo1.
    int sheet = 0;
    // One-based row on the sheet, stored as SNo2.
    int row = 0;
    // The voucher number. Filler rows carry their sheet's voucher number so that settleKinds
    // groups them with it.
    int sno = 0;
    bool filler = true;
    QVariantMap values;  // the columns copied from the line and those computed for it
    // The row's kind; it is empty for filler rows and for lines with no kind.
    std::optional<int> kind;
};

// Floor division and modulo, so that a line number below 1 still has a row of 1..N.
int floorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }
// With a divisor of 7, floorDiv(-1, 7) is -1 and floorMod(-1, 7) is 6, so a Sub_No of 0 lands on
// row 7 of the page before.
int floorMod(int value, int divisor) { return value - floorDiv(value, divisor) * divisor; }

int integerOf(const Statement& statement, int column, int fallback = 0) {
    // A NULL SNo or Sub_No counts as 0.
    return statement.isNull(column) ? fallback : statement.integer(column);
}

// The kind is payment when the debit-side account belongs to profit and loss and is a debit
// account. It is receipt when the credit-side account belongs to profit and loss and is a credit
// account. When both hold, receipt wins because it is tested last; when neither holds, the kind
// stays empty.
std::optional<int> lineKind(const Statement& line) {
    std::optional<int> kind;
    if (!line.isNull(kLeftStatement) && line.integer(kLeftStatement) == kProfitAndLoss && !line.isNull(kLeftSide) &&
        line.integer(kLeftSide) == kDebitSide)
        kind = kKindPayment;
    if (!line.isNull(kRightStatement) && line.integer(kRightStatement) == kProfitAndLoss && !line.isNull(kRightSide) &&
        line.integer(kRightSide) == kCreditSide)
        kind = kKindReceipt;
    return kind;
}

// Walks each voucher from its last row to its first: the first kind met is the reference,
// every earlier row of another kind (empty included) becomes a transfer.
void settleKinds(std::vector<SheetRow>& rows) {
    std::optional<int> reference;
    int voucher = 0;
    // Walking from the end, empty kinds met before any real kind leave the reference empty. For
    // example, a voucher whose kinds read payment, empty, receipt, filler gives filler (left
    // empty), receipt (becomes the reference), empty (becomes transfer), payment (becomes
    // transfer).
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // The reference resets at each change of voucher number. All sheets of one voucher
        // therefore share a single reference.
        if (row == rows.rbegin() || row->sno != voucher) {
            voucher = row->sno;
            reference.reset();
        }
        if (!reference) {
            reference = row->kind;
        } else if (row->kind != reference) {
            row->kind = kKindTransfer;
        }
    }
}

QVariant nullable(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }

}  // namespace

int voucherNumberBound(const QString& text) {
    bool ok = false;
    // Surrounding blanks are ignored, so " 12 " gives 12. Empty or non-numeric text gives 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString voucherSheetTitle(const QVariant& kind) {
    // A NULL kind, an invalid kind or an unknown number falls through to the general
    // journal-voucher title.
    if (kind.isValid() && !kind.isNull()) {
        switch (kind.toInt()) {
            case kKindPayment:
                return QString::fromUtf8(kPaymentTitle);
            case kKindReceipt:
                return QString::fromUtf8(kReceiptTitle);
            case kKindTransfer:
                return QString::fromUtf8(kTransferTitle);
            default:
                break;
        }
    }
    return QString::fromUtf8(kTitle);
}

ReportRows buildVoucherSheets(const Database& master, const Database& unit, const AppState& state,
                              const VoucherSelection& selection, int rowsPerSheet, bool showKinds) {
    // A row count below 1 is treated as 1, which also keeps the divisions in floorDiv and floorMod
    // away from zero.
    const int rowCount = std::max(rowsPerSheet, 1);
    // Order 0 selects by date; any other value selects by voucher number.
    Statement lines = unit.prepare(QString::fromUtf8(selection.order == 0 ? kLinesByDate : kLinesByNumber));
    if (selection.order == 0) {
        lines.bind(":PM1", selection.from).bind(":PM2", selection.to);
    } else {
        lines.bind(":PM1", voucherNumberBound(selection.fromNumber));
        lines.bind(":PM2", voucherNumberBound(selection.toNumber));
    }

    // The sheets: a run of lines of one voucher and one page, each line at its row.
    std::vector<SheetRow> rows;
    int sheet = 0;
    int sheetVoucher = 0, sheetPage = 0;
    int nextRow = 1;  // the next row of the current sheet not yet written
    // Appends filler rows up to lastRow on the current sheet and advances nextRow past them.
    auto fillTo = [&](int lastRow) {
        for (; nextRow <= lastRow; ++nextRow) rows.push_back({sheet, nextRow, sheetVoucher, true, {}, std::nullopt});
    };
    while (lines.step()) {
        const int sno = integerOf(lines, 0);
        const int subNo = integerOf(lines, 1);
        // For example, with 5 rows per sheet, Sub_No 7 gives page 1 and row 2, while Sub_No 1
        // gives page 0 and row 1.
        const int page = floorDiv(subNo - 1, rowCount);
        const int rowOnSheet = floorMod(subNo - 1, rowCount) + 1;
        // A new sheet starts at the first line, at a new voucher, at a new page, or when a row
        // would go backwards (such as a repeated Sub_No). The sheet being left is first padded to
        // its full row count.
        if (sheet == 0 || sno != sheetVoucher || page != sheetPage || rowOnSheet < nextRow) {
            if (sheet > 0) fillTo(rowCount);
            ++sheet;
            sheetVoucher = sno;
            sheetPage = page;
            nextRow = 1;
        }
        // Fills any gap inside the sheet. For example, Sub_Nos 1 and 4 leave filler rows at rows 2
        // and 3.
        fillTo(rowOnSheet - 1);

        SheetRow row{sheet, rowOnSheet, sno, false, {}, std::nullopt};
        for (int column = 0; column < int(std::size(kCopiedColumns)); ++column)
            row.values.insert(QString::fromLatin1(kCopiedColumns[column]), lines.value(column));
        const QDate date = lines.date(2);
        // Replaces the copied hizuke with a QDate, or with a null value when the column does not
        // read as a valid date.
        row.values.insert(QStringLiteral("hizuke"), date.isValid() ? QVariant(date) : QVariant());
        // Account names pass through removeSpaces; sub-account names are kept as the database
        // holds them.
        row.values.insert(QStringLiteral("Lkamoku"), removeSpaces(lines.text(kLeftName)));
        row.values.insert(QStringLiteral("Rkamoku"), removeSpaces(lines.text(kRightName)));
        row.values.insert(QStringLiteral("LHkamoku"), lines.value(kLeftSubName));
        row.values.insert(QStringLiteral("RHkamoku"), lines.value(kRightSubName));
        // Columns 11 and 12 are LflgS and RflgS, turned into their tax-category labels.
        row.values.insert(QStringLiteral("LkubunS"), taxLabel(state, lines.value(11)));
        row.values.insert(QStringLiteral("RkubunS"), taxLabel(state, lines.value(12)));
        // Without showKinds every line is a transfer and filler rows keep no kind. This leaves the
        // titles of these sheets to the transfer kind.
        row.kind = showKinds ? lineKind(lines) : std::optional<int>(kKindTransfer);
        rows.push_back(std::move(row));
        nextRow = rowOnSheet + 1;
    }
    // Pads the last sheet to its full row count. With no lines at all, no rows are produced.
    if (sheet > 0) fillTo(rowCount);
    lines.reset();
    // settleKinds runs only after all padding is done, so the filler rows already sit at the end
    // of each voucher's run.
    if (showKinds) settleKinds(rows);

    {
        Transaction transaction(master);
        master.execScript(QString::fromUtf8(kRecreateTable));
        Statement insert = master.prepare(QString::fromUtf8(kInsertRow));
        for (const SheetRow& row : rows) {
            // Filler rows have an empty values map, so each column bound from it gets an empty
            // QVariant.
            insert.bind(":SNo1", row.sheet).bind(":SNo2", row.row).bind(":SNo", row.sno);
            for (const char* column : {"Sub_No",  "hizuke",   "Lcode",    "Rcode",    "LHcode",   "RHcode",  "Lkamoku",
                                       "Rkamoku", "LHkamoku", "RHkamoku", "tekiyou1", "tekiyou2", "LflgS",   "RflgS",
                                       "FlgT",    "FlgU",     "FlgV",     "FlgW",     "LkubunS",  "RkubunS", "FlgX"}) {
                const QByteArray name = QByteArray(":") + column;
                insert.bind(name.constData(), row.values.value(QString::fromLatin1(column)));
            }
            // The amounts are rebound in Money's variant form, or as an empty QVariant when they
            // do not read as Money.
            for (const char* column : {"Lkingaku", "Rkingaku"}) {
                const std::optional<Money> amount = Money::fromVariant(row.values.value(QString::fromLatin1(column)));
                const QByteArray name = QByteArray(":") + column;
                insert.bind(name.constData(), amount ? amount->toVariant() : QVariant());
            }
            insert.bind(":FlgC", nullable(row.kind));
            insert.run();
        }
        transaction.commit();
    }

    // Read back as the report reads it, with the page part, the notation name and the heading
    // of each sheet.
    QHash<int, QString> notationNames;
    // Notation names are looked up by their id, taken from the unit database's store.
    for (const SpecialNotationItem& item : SpecialNotationStore(unit).list()) notationNames.insert(item.id, item.name);
    ReportRows printed;
    // The table is read back in sheet and row order, the same order the rows were laid out in.
    Statement table = master.prepare(QStringLiteral("SELECT * FROM WTBL8 ORDER BY SNo1, SNo2"));
    while (table.step()) {
        QVariantMap row;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QString name = table.columnName(column);
            const QDate date = name == QLatin1String("hizuke") ? table.date(column) : QDate();
            // Only hizuke is read as a date. If it is not a valid date, the raw column value is
            // kept instead.
            row.insert(name, date.isValid() ? QVariant(date) : table.value(column));
        }
        for (const char* column : {"Lkingaku", "Rkingaku"}) {
            const QString name = QString::fromLatin1(column);
            if (const std::optional<Money> amount = Money::fromVariant(row.value(name)))
                row[name] = QVariant::fromValue(*amount);
        }
        const QVariant subNo = row.value(QStringLiteral("Sub_No"));
        if (subNo.isValid() && !subNo.isNull()) {
            // The page number counts 7 lines per page, whatever the sheet size. For example,
            // Sub_No 1 to 7 give page 1, 8 gives 2 and 15 gives 3.
            row.insert(QStringLiteral("pageNo"), floorDiv(subNo.toInt() - 1, kPagePartRows) + 1);
        } else {
            row.insert(QStringLiteral("pageNo"), QVariant());
        }
        const QVariant notation = row.value(QStringLiteral("FlgX"));
        // A NULL FlgX gives an empty name, and so does an id that is not in the list, through
        // QHash::value's default.
        row.insert(QStringLiteral("FlgXmei"), notation.isNull() ? QString() : notationNames.value(notation.toInt()));
        printed.push_back(std::move(row));
    }
    table.reset();

    // The heading of each sheet, from its first line.
    for (qsizetype first = 0; first < printed.size();) {
        qsizetype last = first;
        const QVariant sheetNo = printed[first].value(QStringLiteral("SNo1"));
        while (last + 1 < printed.size() && printed[last + 1].value(QStringLiteral("SNo1")) == sheetNo) ++last;
        qsizetype line = first;
        while (line < last && printed[line].value(QStringLiteral("Sub_No")).isNull()) ++line;
        const QVariantMap& source = printed[line];
        for (qsizetype index = first; index <= last; ++index) {
            QVariantMap& row = printed[index];
            // Every row of the sheet, filler rows included, gets the same heading fields, so a
            // sheet heading can read them from any row.
            row.insert(QStringLiteral("sheetSNo"), source.value(QStringLiteral("SNo")));
            row.insert(QStringLiteral("sheetPageNo"), source.value(QStringLiteral("pageNo")));
            row.insert(QStringLiteral("sheetDate"), source.value(QStringLiteral("hizuke")));
            row.insert(QStringLiteral("sheetKind"), source.value(QStringLiteral("FlgC")));
        }
        first = last + 1;
    }
    return printed;
}

}  // namespace mdr

/*
 * Builds the consumption-tax worksheets in scratch tables of the master database and reads them
 * back as grids. A compute call first loads the unit's chart into Chart, then drops and recreates
 * its tables inside one transaction. It walks the dated journal lines of the range through
 * forEachLine, writes one list row per counted side through ListInsert, and accumulates
 * per-account totals in SummaryRows, which are stored when the walk ends. The general method fills
 * WTBL and WTBL2, the simplified one WTBL9 and WTBL9b. The read functions build each grid's
 * columns and load rows only when the matching table is present, so a read before any compute
 * gives an empty grid.
 */
#include "tax/TaxWorksheet.h"

#include "common/TextRoutines.h"
#include "engine/ColumnValues.h"
#include "tax/IncludedTax.h"
#include "tax/SpecialNotationStore.h"
#include "tax/TaxCategories.h"

#include <QHash>

#include <sqlite3.h>

#include <array>
#include <memory>

namespace mdr {

using engine::readCategory;
using engine::readMoney;
using Kind = WorksheetColumn::Kind;

namespace {

// ---- the scratch tables ----------------------------------------------------------------

constexpr int kGeneralAmounts = 31;  // kin1..kin31
// Twelve simplified classes make fourteen groups of three amounts: code 0, the total of 1..12,
// then each class, 42 summary columns in all.
constexpr int kSimplifiedClasses = 12;
constexpr int kSimplifiedGroups = kSimplifiedClasses + 2;  // code 0, all of 1..12, then each

// Both tables are dropped before they are created, so each run starts empty and WTBL2's IDs
// restart at 1, the order readGeneralList reads them in.
constexpr char kGeneralScript[] =
    "DROP TABLE IF EXISTS WTBL;"
    "DROP TABLE IF EXISTS WTBL2;"
    "CREATE TABLE IF NOT EXISTS WTBL (code VARCHAR(5) PRIMARY KEY, kamoku VARCHAR(40), kin1 MONEY, kin2 MONEY, "
    "kin3 MONEY, kin4 MONEY, kin5 MONEY, kin6 MONEY, kin7 MONEY, kin8 MONEY, kin9 MONEY, kin10 MONEY, kin11 MONEY, "
    "kin12 MONEY, kin13 MONEY, kin14 MONEY, kin15 MONEY, kin16 MONEY, kin17 MONEY, kin18 MONEY, kin19 MONEY, "
    "kin20 MONEY, kin21 MONEY, kin22 MONEY, kin23 MONEY, kin24 MONEY, kin25 MONEY, kin26 MONEY, kin27 MONEY, "
    "kin28 MONEY, kin29 MONEY, kin30 MONEY, kin31 MONEY);"
    // A fresh table numbers its rows 1, 2, ... as AUTOINCREMENT would, without its bookkeeping.
    "CREATE TABLE IF NOT EXISTS WTBL2 (ID INTEGER PRIMARY KEY, SNo INTEGER, Sub_No INTEGER, "
    "hizuke DATE, code VARCHAR(5), kamoku VARCHAR(40), tekiyoumei VARCHAR(60), LflgS VARCHAR(10), kin3 MONEY, "
    "RflgS VARCHAR(10), kin4 MONEY, FlgX INTEGER);";

// The list keeps one row per side: a line whose two sides both count has two rows, told
// apart by `side` ('L' debit, 'R' credit).
constexpr char kSimplifiedScript[] =
    "DROP TABLE IF EXISTS WTBL9;"
    "DROP TABLE IF EXISTS WTBL9b;"
    "CREATE TABLE IF NOT EXISTS WTBL9b (SNo INTEGER, Sub_No INTEGER, side VARCHAR(1), code VARCHAR(5), "
    "kamoku VARCHAR(40), FlgS VARCHAR(5), tekiyo VARCHAR(80), kin1 MONEY, kin2 MONEY, kin3 MONEY, hizuke DATE, "
    "\"消費税区分\" VARCHAR(20), PRIMARY KEY (SNo, Sub_No, side));";

// WTBL9: code, kamoku, then kin/akin/bkin for code 0, kin0/akin0/bkin0 for all classes and
// kinN/akinN/bkinN for each class N.
QString simplifiedGroupSuffix(int group) { return group == 0 ? QString() : QString::number(group - 1); }

// Field 3 × group + k pairs with SummaryRows column group × 3 + k. Group 0 gives kin, akin and
// bkin, group 1 gives kin0..bkin0, and group 2, class 1, gives kin1..bkin1.
QStringList simplifiedAmountFields() {
    QStringList fields;
    for (int group = 0; group < kSimplifiedGroups; ++group)
        for (const char* prefix : {"kin", "akin", "bkin"})
            fields << QString::fromLatin1(prefix) + simplifiedGroupSuffix(group);
    return fields;
}

// The columns come from simplifiedAmountFields, so this CREATE and the INSERT in
// SummaryRows::store name the same 42 fields.
QString simplifiedSummaryScript() {
    QString script =
        QStringLiteral("CREATE TABLE IF NOT EXISTS WTBL9 (code VARCHAR(5) PRIMARY KEY, kamoku VARCHAR(40)");
    for (const QString& field : simplifiedAmountFields())
        script += QStringLiteral(", ") + field + QStringLiteral(" MONEY");
    return script + QStringLiteral(");");
}

// ---- the journal lines -----------------------------------------------------------------

// The lines of a range through the date index. A range that holds every dated line of the
// journal reads the table straight through and compares no dates, which is far quicker; a line
// without a date is in no range.
#define MDR_LINE_COLUMNS                                                                                         \
    "SELECT SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, LflgS, RflgS, FlgX, tekiyou1, tekiyou2 FROM " \
    "denpyou1 "
// ?1 and ?2 take the ISO texts of from and to, both ends included; a NULL hizuke fails both
// comparisons and is never read.
constexpr char kLineQuery[] = MDR_LINE_COLUMNS "WHERE hizuke >= ?1 AND hizuke <= ?2";
constexpr char kAllLinesQuery[] = MDR_LINE_COLUMNS "WHERE hizuke IS NOT NULL";
#undef MDR_LINE_COLUMNS
// Positions of the selected columns; the order must stay that of the SELECT list above.
enum LineColumn { cSNo, cSubNo, cDate, cLcode, cRcode, cLkingaku, cRkingaku, cLflgS, cRflgS, cFlgX, cText1, cText2 };

// Lets unique_ptr finalize a raw statement on every exit, thrown or not.
struct StatementDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// Reads with the byte count sqlite3 reports; a NULL column gives a null QString.
QString columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// An account as the worksheets read it from kamoku.
struct Account {
    QString code;
    QString name;  // blanks removed
    std::optional<int> FlgC;
    std::optional<int> FlgF;
    // Used by SummaryRows to find the account's summary row without hashing.
    int index = 0;                    // position in the chart
    // Encoded once per account so every list row can bind them as static text.
    QByteArray codeBytes, nameBytes;  // UTF-8, as bound into the lists
};

// The chart, found by the code text a voucher side holds (as the join on code finds it).
class Chart {
public:
    // fourDigit_ has a slot for each code "0000".."9999", so the common case is an array lookup;
    // any other text goes to the hash. When a code is read twice, the later row stays in the
    // lookup, though both rows remain in accounts_.
    explicit Chart(const Database& unit) : fourDigit_(10000, -1) {
        Statement rows = unit.prepare(QStringLiteral("SELECT code, \"科目名\", FlgC, FlgF FROM kamoku"));
        while (rows.step()) {
            Account account;
            account.code = rows.text(0);
            account.name = removeSpaces(rows.text(1));
            if (!rows.isNull(2)) account.FlgC = rows.integer(2);
            if (!rows.isNull(3)) account.FlgF = rows.integer(3);
            const QByteArray key = account.code.toUtf8();
            const int index = static_cast<int>(accounts_.size());
            account.index = index;
            account.codeBytes = key;
            account.nameBytes = account.name.toUtf8();
            accounts_.push_back(std::move(account));
            if (isFourDigits(key.constData(), key.size()))
                fourDigit_[slot(key.constData())] = index;
            else
                others_.insert(key, index);
        }
    }

    // The account a side's code column names; nullptr when there is none.
    const Account* find(sqlite3_stmt* stmt, int column) const {
        // Matches the exact bytes of the column. A code stored as the integer 123 is read as the
        // text "123", which is not four digits, so it is looked up in the hash rather than in slot
        // 123.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        if (!text) return nullptr;
        const int bytes = sqlite3_column_bytes(stmt, column);
        int index = -1;
        if (isFourDigits(text, bytes))
            index = fourDigit_[slot(text)];
        else
            index = others_.value(QByteArray(text, bytes), -1);
        // The pointer stays valid while the Chart lives, since accounts_ is only filled in the
        // constructor.
        return index < 0 ? nullptr : &accounts_[index];
    }

private:
    static bool isFourDigits(const char* text, qsizetype bytes) {
        if (bytes != 4) return false;
        for (int i = 0; i < 4; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        return true;
    }
    static int slot(const char* text) {
        // Digit-wise decimal value: "0123" lands in slot 123.
        return (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    }

public:
    int size() const { return static_cast<int>(accounts_.size()); }

private:
    std::vector<Account> accounts_;
    std::vector<int> fourDigit_;
    QHash<QByteArray, int> others_;
};

// Runs the line query over the range, calling `visit` with each row.
template <typename Visit>
void forEachLine(const Database& unit, QDate from, QDate to, Visit visit) {
    // The ISO form of from and to, compared byte for byte with the journal's extreme dates below.
    const QByteArray first = from.toString(Qt::ISODate).toUtf8();
    const QByteArray last = to.toString(Qt::ISODate).toUtf8();
    // Numbers sort before texts and blobs after them, so first and last are texts only when every
    // dated line holds a text.
    Statement span =
        unit.prepare(QStringLiteral("SELECT first, last, typeof(first) = 'text' AND typeof(last) = 'text' "
                                    "FROM (SELECT MIN(hizuke) AS first, MAX(hizuke) AS last FROM denpyou1)"));
    span.step();
    // The whole-journal scan needs every dated line to be text, with the earliest and latest
    // inside from..to. For example, lines dated from the 3rd to the 20th of a month and a range of
    // the whole month take the plain scan.
    const bool wholeJournal = span.integer(2) == 1 && span.text(0).toUtf8() >= first && span.text(1).toUtf8() <= last;
    span.reset();
    const char* query = wholeJournal ? kAllLinesQuery : kLineQuery;

    // Prepared on the raw handle rather than through Statement, and finalized even when preparing
    // fails, before the throw.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(unit.handle(), query, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        throw DbError(unit.path(), QString::fromUtf8(query), unit.lastErrorMessage());
    }
    std::unique_ptr<sqlite3_stmt, StatementDeleter> statement(raw);
    if (!wholeJournal) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes; the whole-journal query has no parameters
        // to bind.
        sqlite3_bind_text(raw, 1, first.constData(), static_cast<int>(first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, last.constData(), static_cast<int>(last.size()), SQLITE_TRANSIENT);
    }
    // visit sees the statement on its current row; pointers it reads from the row last only until
    // the next step.
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) visit(raw);
    if (rc != SQLITE_DONE) throw DbError(unit.path(), QString::fromUtf8(query), unit.lastErrorMessage());
}

// The two descriptions are joined with nothing between them and blanks kept, as the simplified
// list stores them.
QString description(sqlite3_stmt* stmt) { return columnText(stmt, cText1) + columnText(stmt, cText2); }

// The two description columns joined, as UTF-8, with every half- and full-width blank left out.
QByteArray descriptionWithoutBlanks(sqlite3_stmt* stmt) {
    QByteArray joined;
    for (int column : {cText1, cText2}) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        for (int i = 0; text && i < bytes; ++i) {
            if (text[i] == ' ') continue;
            // U+3000 is the three bytes E3 80 80 in UTF-8; the bounds check keeps the look-ahead
            // inside the column.
            if (i + 2 < bytes && text[i] == '\xE3' && text[i + 1] == '\x80' && text[i + 2] == '\x80') {  // U+3000
                i += 2;
                continue;
            }
            joined += text[i];
        }
    }
    return joined;
}

// An INSERT of a list row, bound straight from the values read: the lists take a row for every
// counted side, so they skip the conversions of the general Statement.
class ListInsert {
public:
    // Prepared once and run for each row; a failed prepare throws with the SQL and the database's
    // message.
    ListInsert(const Database& master, const QString& sql) : master_(master), sql_(sql.toUtf8()) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(master.handle(), sql_.constData(), -1, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            fail();
        }
        stmt_.reset(raw);
    }

    void integer(int index, sqlite3_int64 value) { sqlite3_bind_int64(stmt_.get(), index, value); }
    void null(int index) { sqlite3_bind_null(stmt_.get(), index); }
    // Text that stays valid until run().
    void text(int index, const char* text, int bytes) {
        // Bound as SQLITE_STATIC, so SQLite keeps the pointer, not a copy, and the bytes must
        // outlive run(); a null pointer binds NULL.
        if (text)
            sqlite3_bind_text(stmt_.get(), index, text, bytes, SQLITE_STATIC);
        else
            null(index);
    }
    void text(int index, const QByteArray& text) { this->text(index, text.constData(), static_cast<int>(text.size())); }
    // A column of the line being read, as it is stored.
    void copy(int index, sqlite3_stmt* line, int column) {
        // sqlite3_bind_value copies the stored value with its type, so the date goes into the list
        // as the journal holds it.
        sqlite3_bind_value(stmt_.get(), index, sqlite3_column_value(line, column));
    }
    void money(int index, const std::optional<Money>& amount) {
        // nullopt binds NULL, and a whole amount binds an integer, for example 1,500 yen as 1500.
        // Only a fractional amount goes in as a double.
        if (!amount)
            null(index);
        else if (amount->isWhole())
            sqlite3_bind_int64(stmt_.get(), index, amount->units() / Money::kScale);
        else
            sqlite3_bind_double(stmt_.get(), index, amount->toDouble());
    }
    void run() {
        const int rc = sqlite3_step(stmt_.get());
        // Reset and cleared on every run, so the next row starts with all parameters NULL and an
        // index left unbound stays NULL.
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
        if (rc != SQLITE_DONE) fail();
    }

private:
    [[noreturn]] void fail() const {
        throw DbError(master_.path(), QString::fromUtf8(sql_), master_.lastErrorMessage());
    }

    const Database& master_;
    QByteArray sql_;
    std::unique_ptr<sqlite3_stmt, StatementDeleter> stmt_;
};

// The summary rows of a worksheet in the order they were first made.
template <int Width>
class SummaryRows {
public:
    struct Row {
        QString code;
        QString name;
        std::array<std::optional<Money>, Width> amounts;
    };

    // One slot per chart account, -1 until the account first gets a row.
    explicit SummaryRows(int accounts) : index_(accounts, -1) {}

    // Makes the row on first use, so rows keep the order in which accounts are first met in the
    // journal walk, which is the rowid order the grids read.
    Row& of(const Account& account) {
        int& index = index_[account.index];
        if (index < 0) {
            index = static_cast<int>(rows_.size());
            rows_.push_back(Row{account.code, account.name, {}});
        }
        return rows_[index];
    }

    static void add(Row& row, int column, Money amount) {
        std::optional<Money>& cell = row.amounts[column];
        // An untouched cell stays NULL; the first add turns it into 0 + amount, so a column with
        // no entries reads as empty rather than zero.
        cell = cell.value_or(Money()) + amount;
    }

    // INSERT INTO table (code, kamoku, fields...) of every row, in order.
    void store(const Database& master, const QString& table, const QStringList& fields) const {
        // fields must number Width, one placeholder each after code and kamoku.
        QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (code, kamoku, ") +
                      fields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?");
        for (int i = 0; i < fields.size(); ++i) sql += QStringLiteral(", ?");
        sql += QLatin1Char(')');
        Statement insert = master.prepare(sql);
        for (const Row& row : rows_) {
            insert.bind(1, row.code).bind(2, row.name);
            for (int i = 0; i < Width; ++i)
                insert.bind(3 + i, row.amounts[i] ? row.amounts[i]->toVariant() : QVariant());
            insert.run();
        }
    }

private:
    std::vector<Row> rows_;
    std::vector<int> index_;  // by account
};

QStringList generalAmountFields() {
    QStringList fields;
    for (int i = 1; i <= kGeneralAmounts; ++i) fields << QStringLiteral("kin%1").arg(i);
    return fields;
}

// The first of the three WTBL columns (tax-exclusive, paid, received) of a general code;
// -1 for a code without columns. Columns are 0-based: 0 is kin1.
int generalColumns(int code) {
    // Codes 1 and 2 share kin2..kin4, and each transitional code has its own triple. The
    // tax-exclusive amount goes to first, and the tax to first + 1 on a purchase account or first
    // + 2 on a sales one. Code 14 gives 22, that is kin23, with its tax in kin24 or kin25.
    switch (code) {
        case 1:
        case 2:
            return 1;  // kin2..kin4
        case 3:
            return 4;  // kin5..kin7
        case 6:
            return 7;
        case 7:
            return 10;
        case 8:
            return 13;
        case 9:
            return 16;  // kin17..kin19
        case 13:
            return 19;
        case 14:
            return 22;
        case 15:
            return 25;
        case 16:
            return 28;  // kin29..kin31
        default:
            return -1;
    }
}

// trunc(numerator / denominator + 1/2) toward zero, in exact integers.
std::int64_t roundHalfUpTruncated(__int128 numerator, __int128 denominator) {
    // (2n + d) / (2d) equals n/d + 1/2 under C++ division, which truncates toward zero; d must be
    // positive. For n = 7, d = 2 it gives 16 / 4 = 4. For n = −7 it gives −12 / 4 = −3, so a
    // negative half moves toward zero.
    return static_cast<std::int64_t>((numerator * 2 + denominator) / (denominator * 2));
}

// The simplified worksheet's tax-exclusive amount: trunc(A / (1 + r) + 0.5), in whole yen.
Money simplifiedExclusive(Money amount, TaxFraction rate) {
    const __int128 q = rate.denominator, p = rate.numerator;
    // A / (1 + p/q) is rewritten as A × q / (q + p), with kScale in the divisor so the result is
    // in whole yen. For example, 1,000 yen at 10/100 gives 100,000 / 110 = 909.09, stored as 909.
    return Money::fromYen(roundHalfUpTruncated(static_cast<__int128>(amount.units()) * q, (q + p) * Money::kScale));
}

// The tax payable: trunc(B × factor × r + 0.5), in whole yen; 0 without a factor.
Money simplifiedPayable(Money exclusive, TaxFraction factor, TaxFraction rate) {
    // A zero factor or rate, as simplifiedFactor and simplifiedTaxRate return outside their
    // tables, yields 0 with no division.
    if (factor.isZero() || rate.isZero()) return Money();
    const __int128 numerator = static_cast<__int128>(exclusive.units()) * factor.numerator * rate.numerator;
    const __int128 denominator = static_cast<__int128>(factor.denominator) * rate.denominator * Money::kScale;
    // For example, 10,000 yen at factor 4/10 and rate 10/100 gives 10,000 × 4 × 10 / (10 × 100) =
    // 400.
    return Money::fromYen(roundHalfUpTruncated(numerator, denominator));
}

std::optional<Money> optionalMoney(const QVariant& value) { return Money::fromVariant(value); }

// ---- reading grids ---------------------------------------------------------------------

WorksheetColumn money(const QString& field, const QString& caption, int width = 90, bool visible = true) {
    return {field, caption, Kind::Money, width, visible};
}
WorksheetColumn text(const QString& field, const QString& caption, int width, bool visible = true) {
    return {field, caption, Kind::Text, width, visible};
}
WorksheetColumn integer(const QString& field, const QString& caption, int width, bool visible = true) {
    return {field, caption, Kind::Integer, width, visible};
}
// Dates always take width 90 and stay visible; dateFormat is the Qt format displayText applies.
WorksheetColumn date(const QString& field, const QString& caption, const QString& format) {
    WorksheetColumn column{field, caption, Kind::Date, 90, true};
    column.dateFormat = format;
    return column;
}

// Reads the stored columns of `grid` that the table holds (every one but `skip`).
void readRows(const Database& master, WorksheetGrid& grid, const QString& table, const QString& order,
              const QString& skip = {}) {
    // Values are read in column order with skip left out, so indexes line up only while a skipped
    // column is the last one. readGeneralList skips its last column, the notation, and appends
    // that value itself.
    QStringList fields;
    for (const WorksheetColumn& column : grid.columns)
        if (column.field != skip) fields << quoteIdentifier(column.field);
    Statement rows = master.prepare(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) +
                                    QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY ") + order);
    while (rows.step()) {
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i) values << rows.value(i);
        grid.rows.push_back(std::move(values));
    }
}

QString u(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---- WorksheetGrid ---------------------------------------------------------------------

int WorksheetGrid::column(const QString& field) const {
    // Linear search; returns the first column of that field, or -1 when there is none.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i].field == field) return i;
    return -1;
}

QVariant WorksheetGrid::value(int row, const QString& field) const {
    const int index = column(field);
    // Out-of-range rows and unknown fields give an invalid QVariant; QVariantList::value does the
    // same for a short row.
    if (index < 0 || row < 0 || row >= rowCount()) return {};
    return rows[row].value(index);
}

std::optional<Money> WorksheetGrid::money(int row, const QString& field) const {
    return optionalMoney(value(row, field));
}

Money WorksheetGrid::sum(const QString& field) const {
    Money total;
    // Cells that give no Money count as zero.
    for (int row = 0; row < rowCount(); ++row) total += money(row, field).value_or(Money());
    return total;
}

std::vector<int> WorksheetGrid::visibleColumns() const {
    std::vector<int> visible;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i].visible) visible.push_back(i);
    return visible;
}

QString WorksheetGrid::displayText(int row, int column) const {
    const QVariant value = rows[row].value(column);
    // NULL cells display empty, whatever the column's kind.
    if (value.isNull()) return {};
    switch (columns[column].kind) {
        case Kind::Money: {
            const std::optional<Money> amount = optionalMoney(value);
            return amount ? amount->format(true) : QString();
        }
        case Kind::Date: {
            // Only the first ten characters are parsed, so a stored value with a time after the
            // day still shows in the column's format. Text that is no ISO date is shown as stored.
            const QDate day = QDate::fromString(value.toString().left(10), Qt::ISODate);
            return day.isValid() ? day.toString(columns[column].dateFormat) : value.toString();
        }
        default:
            return value.toString();
    }
}

QString WorksheetGrid::plainText(int row, int column) const {
    const QVariant value = rows[row].value(column);
    if (value.isNull()) return {};
    // Unlike displayText, money here uses toPlainString and dates are left as stored.
    if (columns[column].isMoney()) {
        const std::optional<Money> amount = optionalMoney(value);
        return amount ? amount->toPlainString() : QString();
    }
    return value.toString();
}

QStringList WorksheetGrid::footerTexts() const {
    QStringList texts;
    bool first = true;
    for (int index : visibleColumns()) {
        // The first visible column shows the row count, whatever its kind; later money columns
        // show their sum, other columns nothing.
        if (first)
            texts << QString::number(rowCount());
        else if (columns[index].isMoney())
            texts << sum(columns[index].field).format(false);
        else
            texts << QString();
        first = false;
    }
    return texts;
}

// ---- the general worksheet ---------------------------------------------------------------

void computeGeneralTaxWorksheet(const Database& master, const Database& unit, const AppState& state, QDate from,
                                QDate to) {
    // The chart comes from the unit and the scratch tables live in master. Everything written
    // below is inside one transaction, committed only after the summary is stored.
    const Chart chart(unit);
    Transaction transaction(master);
    master.execScript(QString::fromUtf8(kGeneralScript));
    ListInsert insert(master,
                      QStringLiteral("INSERT INTO WTBL2 (SNo, Sub_No, hizuke, code, kamoku, tekiyoumei, "
                                     "LflgS, kin3, RflgS, kin4, FlgX) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Width 31 matches kin1..kin31 of WTBL.
    SummaryRows<kGeneralAmounts> summary(chart.size());
    const int roundingMode = state.roundingMode;

    forEachLine(unit, from, to, [&](sqlite3_stmt* line) {
        for (int side = 0; side < 2; ++side) {
            const bool credit = side == 1;
            const Account* account = chart.find(line, credit ? cRcode : cLcode);
            // Only accounts with FlgF 1 are listed; a side whose code is not in the chart is
            // skipped.
            if (!account || account->FlgF != 1) continue;

            sqlite3_value* categoryValue = sqlite3_column_value(line, credit ? cRflgS : cLflgS);
            // When readCategory gives nothing, the side counts as code 0.
            const int code = readCategory(categoryValue).value_or(0);
            const Money amount = readMoney(sqlite3_column_value(line, credit ? cRkingaku : cLkingaku));
            const IncludedTax parts = splitIncludedTax(amount, code, roundingMode);

            // A debit of a debit-normal account and a credit of a credit-normal one add; the
            // other side of the same account subtracts (a return).
            const bool purchase = account->FlgC == 0;
            const bool sale = account->FlgC == 1;
            // For example, a debit to a purchase account (FlgC 0) adds its tax; a credit to the
            // same account is a return and subtracts it.
            const bool added = (purchase && !credit) || (sale && credit);
            auto& row = summary.of(*account);
            std::optional<Money> paid, received;
            // Other listed accounts, with FlgC neither 0 nor 1, get a list row with both tax
            // columns NULL. Their summary row is still created by summary.of above, with every
            // amount NULL.
            if (purchase || sale) {
                const Money tax = added ? parts.tax : -parts.tax;
                if (code == 0) {
                    summary.add(row, 0, amount);
                } else if (const int first = generalColumns(code); first >= 0) {
                    summary.add(row, first, added ? parts.exclusive : -parts.exclusive);
                    summary.add(row, first + (purchase ? 1 : 2), tax);
                }
                (purchase ? paid : received) = tax;
            }

            // Kept in a local so the static binding of column 6 stays valid until run().
            const QByteArray text = descriptionWithoutBlanks(line);
            insert.integer(1, sqlite3_column_int64(line, cSNo));
            insert.integer(2, sqlite3_column_int64(line, cSubNo));
            insert.copy(3, line, cDate);
            insert.text(4, account->codeBytes);
            insert.text(5, account->nameBytes);
            insert.text(6, text);
            // The category goes under LflgS for a debit and RflgS for a credit, as the text SQLite
            // gives for the stored value. The other side's column stays NULL since run() clears
            // the bindings.
            const int categoryColumn = credit ? 9 : 7;  // the code as text under its own side
            if (sqlite3_value_type(categoryValue) == SQLITE_NULL)
                insert.null(categoryColumn);
            else
                insert.text(categoryColumn, reinterpret_cast<const char*>(sqlite3_value_text(categoryValue)),
                            sqlite3_value_bytes(categoryValue));
            insert.money(8, paid);
            insert.money(10, received);
            insert.integer(11, sqlite3_column_int64(line, cFlgX));
            insert.run();
        }
    });
    summary.store(master, QStringLiteral("WTBL"), generalAmountFields());
    transaction.commit();
}

// ---- the simplified worksheet ------------------------------------------------------------

void computeSimplifiedTaxWorksheet(const Database& master, const Database& unit, QDate from, QDate to) {
    const Chart chart(unit);
    AppState labels;  // the labels of the simplified table, whatever the unit's method
    labels.taxMode = kTaxModeSimplified;
    fillTaxLabels(labels);

    Transaction transaction(master);
    master.execScript(QString::fromUtf8(kSimplifiedScript) + simplifiedSummaryScript());
    ListInsert insert(master, QStringLiteral("INSERT INTO WTBL9b (SNo, Sub_No, side, code, kamoku, FlgS, tekiyo, "
                                             "kin1, kin2, kin3, hizuke, \"消費税区分\") "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Built once for codes 0..12 and kept for the whole walk, since ListInsert binds them without
    // copying.
    std::vector<QByteArray> labelBytes, codeBytes;  // the label and the text of codes 0..12
    for (int code = 0; code <= kSimplifiedClasses; ++code) {
        labelBytes.push_back(taxLabel(labels, code).toUtf8());
        codeBytes.push_back(QByteArray::number(code));
    }
    const QByteArray noLabel("");  // codes outside the table
    SummaryRows<kSimplifiedGroups * 3> summary(chart.size());

    forEachLine(unit, from, to, [&](sqlite3_stmt* line) {
        for (int side = 0; side < 2; ++side) {
            const bool credit = side == 1;
            const Account* account = chart.find(line, credit ? cRcode : cLcode);
            // Only sales accounts (FlgC 1) whose FlgF holds a value are counted; a NULL FlgF skips
            // the side.
            if (!account || !account->FlgF || account->FlgC != 1) continue;

            const int code = readCategory(sqlite3_column_value(line, credit ? cRflgS : cLflgS)).value_or(0);
            const Money amount = readMoney(sqlite3_column_value(line, credit ? cRkingaku : cLkingaku));
            // Outside 0..12 the rate is zero, so the tax-exclusive amount is the amount rounded to
            // whole yen and the payable is 0.
            const TaxFraction rate = simplifiedTaxRate(code);
            const Money exclusive = simplifiedExclusive(amount, rate);
            const Money payable = simplifiedPayable(exclusive, simplifiedFactor(code), rate);
            // A credit of the sales account adds, a debit (a return) subtracts.
            const Money a = credit ? amount : -amount;
            const Money b = credit ? exclusive : -exclusive;
            const Money t = credit ? payable : -payable;

            auto& row = summary.of(*account);
            auto addGroup = [&](int group) {
                summary.add(row, group * 3, a);
                summary.add(row, group * 3 + 1, b);
                summary.add(row, group * 3 + 2, t);
            };
            // Code 8, for example, adds to group 1 (columns 3..5, kin0..bkin0) and group 9
            // (columns 27..29, kin8..bkin8).
            if (code == 0) {
                addGroup(0);
            } else if (code >= 1 && code <= kSimplifiedClasses) {
                addGroup(1);
                addGroup(code + 1);
            }

            // A code outside 0..12 counts in no group but is still listed, with its number in FlgS
            // and an empty label.
            const bool listed = code >= 0 && code <= kSimplifiedClasses;
            const QByteArray text = description(line).toUtf8();
            const QByteArray codeText = listed ? QByteArray() : QByteArray::number(code);
            insert.integer(1, sqlite3_column_int64(line, cSNo));
            insert.integer(2, sqlite3_column_int64(line, cSubNo));
            // side keeps the key (SNo, Sub_No, side) unique when both sides of a line count.
            insert.text(3, credit ? "R" : "L", 1);
            insert.text(4, account->codeBytes);
            insert.text(5, account->nameBytes);
            insert.text(6, listed ? codeBytes[code] : codeText);
            insert.text(7, text);
            insert.money(8, a);
            insert.money(9, b);
            insert.money(10, t);
            insert.copy(11, line, cDate);
            insert.text(12, listed ? labelBytes[code] : noLabel);
            insert.run();
        }
    });
    summary.store(master, QStringLiteral("WTBL9"), simplifiedAmountFields());
    transaction.commit();
}

// ---- the grids -----------------------------------------------------------------------------

namespace {

// The general list's shown column filled from syohizeiset; it is never stored in WTBL2.
const QString kNotation = QStringLiteral("記載事項");

WorksheetGrid generalSummaryColumns() {
    WorksheetGrid grid;
    grid.title = u(kGeneralSummaryTitle);
    grid.columns = {text(QStringLiteral("code"), QStringLiteral("code"), 50),
                    text(QStringLiteral("kamoku"), u("科目名"), 150), money(QStringLiteral("kin1"), u("非課税金額"))};
    const char* const captions[][2] = {{"支払8%", "受取8%"},
                                       {"支払10%", "受取10%"},
                                       {"支払8%（経過80%）", "受取8%（経過80%）"},
                                       {"支払10%（経過80%）", "受取10%（経過80%）"},
                                       {"支払8%（経過50%）", "受取8%（経過50%）"},
                                       {"支払10%（経過50%）", "受取10%（経過50%）"},
                                       {"支払8%（経過70%）", "受取8%（経過70%）"},
                                       {"支払10%（経過70%）", "受取10%（経過70%）"},
                                       {"支払8%（経過30%）", "受取8%（経過30%）"},
                                       {"支払10%（経過30%）", "受取10%（経過30%）"}};
    // The ten pairs fill kin2..kin31 in the order generalColumns assigns them, each triple being
    // tax-exclusive, paid and received. The first triple, for codes 1 and 2, is captioned 8%.
    int field = 2;
    for (const auto& pair : captions) {
        grid.columns.push_back(money(QStringLiteral("kin%1").arg(field++), u("課税対象額")));
        grid.columns.push_back(money(QStringLiteral("kin%1").arg(field++), u(pair[0]), 130));
        grid.columns.push_back(money(QStringLiteral("kin%1").arg(field++), u(pair[1]), 130));
    }
    return grid;
}

WorksheetGrid generalListColumns() {
    WorksheetGrid grid;
    grid.title = u(kGeneralListTitle);
    grid.columns = {integer(QStringLiteral("ID"), QStringLiteral("ID"), 40, false),
                    integer(QStringLiteral("SNo"), u("伝票NO"), 60),
                    integer(QStringLiteral("Sub_No"), u("枝番"), 40),
                    date(QStringLiteral("hizuke"), u("日付け"), QStringLiteral("yyyy/MM/dd")),
                    text(QStringLiteral("code"), u("科目コード"), 70),
                    text(QStringLiteral("kamoku"), u("科目名"), 130),
                    text(QStringLiteral("tekiyoumei"), u("摘要名"), 220),
                    text(QStringLiteral("LflgS"), u("税区分"), 50),
                    money(QStringLiteral("kin3"), u("支払消費税")),
                    text(QStringLiteral("RflgS"), u("税区分"), 50),
                    money(QStringLiteral("kin4"), u("受取消費税")),
                    integer(QStringLiteral("FlgX"), QStringLiteral("code"), 40),
                    text(kNotation, kNotation, 160)};
    return grid;
}

WorksheetGrid simplifiedSummaryColumns() {
    WorksheetGrid grid;
    grid.title = u(kSimplifiedSummaryTitle);
    grid.columns = {text(QStringLiteral("code"), QStringLiteral("Code"), 50),
                    text(QStringLiteral("kamoku"), u("科目名"), 150),
                    money(QStringLiteral("kin"), u("対象外")),
                    money(QStringLiteral("akin"), QStringLiteral("akin"), 90, false),
                    money(QStringLiteral("bkin"), QStringLiteral("bkin"), 90, false),
                    money(QStringLiteral("kin0"), u("税込")),
                    money(QStringLiteral("akin0"), u("税抜き")),
                    money(QStringLiteral("bkin0"), u("消費税"))};
    for (int code = 1; code <= kSimplifiedClasses; ++code) {
        const bool reduced = code <= 6;
        // The ratio runs from 90 down to 40 by tens and repeats for 7..12: code 3 gives 70, and so
        // does code 9. Codes 1..6 are prefixed as reduced.
        const int ratio = 90 - 10 * ((code - 1) % 6);
        const QString head = (reduced ? u("軽減") : QString()) + QString::number(ratio) + QStringLiteral("%");
        const QString n = QString::number(code);
        // kinN here is the summary's group N + 1, the suffix simplifiedGroupSuffix gives to class
        // N.
        grid.columns.push_back(money(QStringLiteral("kin") + n, head + u("(税込)"), 110));
        grid.columns.push_back(money(QStringLiteral("akin") + n, head + u("(税抜)"), 110));
        grid.columns.push_back(money(QStringLiteral("bkin") + n, head + u("(消費税)"), 110));
    }
    return grid;
}

WorksheetGrid simplifiedListColumns() {
    WorksheetGrid grid;
    grid.title = u(kSimplifiedListTitle);
    grid.columns = {integer(QStringLiteral("SNo"), u("伝票番号"), 60),
                    integer(QStringLiteral("Sub_No"), u("枝番"), 40),
                    text(QStringLiteral("side"), QStringLiteral("side"), 30, false),
                    text(QStringLiteral("code"), u("科目コード"), 70),
                    text(QStringLiteral("kamoku"), u("科目名"), 130),
                    text(QStringLiteral("FlgS"), QStringLiteral("FlgS"), 40, false),
                    text(QStringLiteral("tekiyo"), u("摘要名"), 240),
                    money(QStringLiteral("kin1"), u("税込金額")),
                    money(QStringLiteral("kin2"), u("税抜金額")),
                    money(QStringLiteral("kin3"), u("消費税額")),
                    date(QStringLiteral("hizuke"), u("日付"), QStringLiteral("yy/MM/dd")),
                    text(u("消費税区分"), u("消費税区分"), 90)};
    return grid;
}

}  // namespace

WorksheetGrid worksheetColumns(TaxWorksheetMethod method, int index) {
    // Index 0 is the summary; any other index gives the list.
    if (method == TaxWorksheetMethod::General) return index == 0 ? generalSummaryColumns() : generalListColumns();
    return index == 0 ? simplifiedSummaryColumns() : simplifiedListColumns();
}

WorksheetGrid readGeneralSummary(const Database& master) {
    WorksheetGrid grid = generalSummaryColumns();
    // WTBL is shared with other screens' scratch work: read it only when this worksheet made it.
    if (master.columnNames(QStringLiteral("WTBL")).contains(QStringLiteral("kin31")))
        readRows(master, grid, QStringLiteral("WTBL"), QStringLiteral("rowid"));
    return grid;
}

WorksheetGrid readGeneralList(const Database& master, const Database& unit) {
    WorksheetGrid grid = generalListColumns();
    if (!master.tableExists(QStringLiteral("WTBL2"))) return grid;
    readRows(master, grid, QStringLiteral("WTBL2"), QStringLiteral("ID"), kNotation);

    QHash<int, QString> names;
    // Names are read only when the unit is open and has syohizeiset; otherwise every notation cell
    // is empty.
    if (unit.isOpen() && unit.tableExists(QStringLiteral("syohizeiset")))
        for (const SpecialNotationItem& item : SpecialNotationStore(unit).list()) names.insert(item.id, item.name);
    const int flag = grid.column(QStringLiteral("FlgX"));
    // Appended as the last value of each row, matching the notation column readRows skipped. A
    // FlgX of 0, or an id with no item, gives an empty name.
    for (QVariantList& row : grid.rows) row << names.value(row.value(flag).toInt());
    return grid;
}

WorksheetGrid readSimplifiedSummary(const Database& master) {
    WorksheetGrid grid = simplifiedSummaryColumns();
    if (master.tableExists(QStringLiteral("WTBL9")))
        readRows(master, grid, QStringLiteral("WTBL9"), QStringLiteral("rowid"));
    return grid;
}

WorksheetGrid readSimplifiedList(const Database& master) {
    WorksheetGrid grid = simplifiedListColumns();
    if (master.tableExists(QStringLiteral("WTBL9b")))
        readRows(master, grid, QStringLiteral("WTBL9b"), QStringLiteral("code, hizuke, SNo, Sub_No, side"));
    return grid;
}

}  // namespace mdr

/*
 * Keeps a hash-chained audit trail of changes to the journal table denpyou1 in
 * main.JournalHistory. attach() gives a connection a Recorder, SQL functions and temporary
 * triggers: deletes, updates and single inserts leave line images in the temp pending table, while
 * inserts made in bulk are only counted and hashed in the Recorder. Before each commit,
 * flushRecorder() turns the pending images into one record per voucher and the bulk lines into one
 * summary record, each record's hash chaining it to the one before. HistoryScope names the
 * operation and switches bulk mode for a stretch of work, RemovedLinesHistory records lines about
 * to be removed in steps, and the reading functions list, verify and label the stored records.
 */
#include "journal/JournalHistory.h"

#include "common/Sha256.h"
#include "common/StreamingSha256.h"
#include "journal/BulkStatement.h"
#include "store/CommitHook.h"
#include "store/Workspace.h"

#include <sodium.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mdr {

namespace {

// The settings row is inserted only while the table is empty, so rerunning the script keeps a
// changed value. The pending table is TEMP: each connection has its own, it is never stored in the
// file, and its side column holds 0 for a line's image before the change and 1 for after.
constexpr char kTablesScript[] = R"SQL(
CREATE TABLE IF NOT EXISTS main.JournalHistory (
  id INTEGER PRIMARY KEY,
  at TEXT NOT NULL,
  operation TEXT NOT NULL,
  SNo INTEGER,
  kind TEXT NOT NULL,
  late INTEGER NOT NULL DEFAULT 0,
  linesBefore TEXT,
  linesAfter TEXT,
  hash TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS main.JournalHistoryVoucher ON JournalHistory (SNo);
CREATE TABLE IF NOT EXISTS main.JournalHistorySettings (lateAdditionDays INTEGER NOT NULL);
INSERT INTO main.JournalHistorySettings (lateAdditionDays)
  SELECT 60 WHERE NOT EXISTS (SELECT 1 FROM main.JournalHistorySettings);
CREATE TEMP TABLE IF NOT EXISTS JournalHistoryPending (SNo, side INTEGER, hizuke, image TEXT);
)SQL";

// What the connection has collected since its last flush.
struct Recorder {
    // The name written into each record; HistoryScope sets it for its operation and restores the
    // one before.
    QString operation = QString::fromLatin1(kHistoryChange);
    // Read by journal_history_bulk() in the insert triggers: while it is true an inserted line is
    // only hashed into `added`, not kept as an image.
    bool bulk = false;
    // Lines added in bulk: counted, hashed and their oldest date (as stored).
    struct Lines {
        qint64 count = 0;
        StreamingSha256 hash;  // hundreds of megabytes for a large journal: on a thread of its own
        std::string earliest;
        void reset() {
            count = 0;
            earliest.clear();
            hash.reset();
        }
    };
    // Both are pointers so that recordCopiedLines() can exchange the two tallies by swapping them.
    std::unique_ptr<Lines> added = std::make_unique<Lines>();
    std::unique_ptr<Lines> copied = std::make_unique<Lines>();  // hashed as they were copied, added later
    // The rows fed to journal_history_copied must rise; 0 means none yet in this copy.
    qint64 lastCopiedRow = 0;                                   // of the lines copied
    // Run from the rollback hook as well, so lines of an undone transaction are not recorded.
    void resetAdded() {
        added->reset();
        copied->reset();
        lastCopiedRow = 0;
    }
};

// Maps a connection handle to its recorder, since the callers hold a Database rather than the
// function's user data; every access takes recordersMutex.
std::mutex recordersMutex;
std::unordered_map<sqlite3*, Recorder*>& recorders() {
    static std::unordered_map<sqlite3*, Recorder*> map;
    return map;
}

// nullptr when attach() never registered this connection or its recorder was destroyed with the
// connection.
Recorder* recorderOf(const Database& db) {
    std::lock_guard lock(recordersMutex);
    auto found = recorders().find(db.handle());
    return found == recorders().end() ? nullptr : found->second;
}

// --- SQL functions of the triggers ---------------------------------------------------------

void bulkFunction(sqlite3_context* context, int, sqlite3_value**) {
    // The user data is the recorder given when the function was registered in attach().
    auto* recorder = static_cast<Recorder*>(sqlite3_user_data(context));
    sqlite3_result_int(context, recorder->bulk ? 1 : 0);
}

std::string_view viewOf(QByteArrayView bytes) {
    return std::string_view(bytes.data(), static_cast<size_t>(bytes.size()));
}

// The text is fetched before its byte count, so the count is that of the UTF-8 form; a NULL value
// gives an empty view.
std::string_view textOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// One line added in bulk: its image goes into the hash, its date may be the earliest.
void addLine(Recorder::Lines& lines, std::string_view date, std::string_view image) {
    // Each image is followed by a newline, so two lines hash as "image1\nimage2\n". Dates compare
    // as text, which follows date order for ISO yyyy-MM-dd values; an empty date never becomes the
    // earliest.
    lines.hash.add(image);
    lines.hash.add("\n");
    ++lines.count;
    if (!date.empty() && (lines.earliest.empty() || date < lines.earliest)) lines.earliest = date;
}

// Whether any of the 8 bytes in `word` is one that JSON text escapes: below 0x20, '"' or '\\'.
bool escapesAny(std::uint64_t word) {
    // Each mask sets a byte's high bit when the byte is a hit: x - kOnes borrows into a byte that
    // is zero, XOR with a repeated '"' or '\\' turns those bytes into zeros, and subtracting 0x20
    // from each byte flags values below 0x20, with & ~word leaving out bytes of 0x80 and above. A
    // hit only sends quoted() to its byte-by-byte loop, which checks each byte itself.
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    auto zeroIn = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighs;  // a byte below 0x20
    return (control | zeroIn(word ^ ('"' * kOnes)) | zeroIn(word ^ ('\\' * kOnes))) != 0;
}

// Writes images of lines into a buffer of its own, reused by the next image.
class ImageWriter {
public:
    // The image of a line, its column values `values` (kHistoryImageColumns), as JSON array text
    // exactly as SQLite's json_array() writes it: integers in decimal, reals as SQLite renders
    // them, text quoted with '"', '\\' and control characters escaped. Valid until the next
    // call; none for a BLOB, which JSON cannot hold.
    std::optional<std::string_view> image(sqlite3_value** values, int count) {
        size_t at = 0;
        char* out = room(at, 2);
        out[at++] = '[';
        for (int i = 0; i < count; ++i) {
            sqlite3_value* value = values[i];
            switch (sqlite3_value_type(value)) {
                case SQLITE_NULL:
                    out = room(at, 5);
                    if (i > 0) out[at++] = ',';
                    std::memcpy(out + at, "null", 4);
                    at += 4;
                    break;
                case SQLITE_INTEGER:
                    out = room(at, 24);
                    if (i > 0) out[at++] = ',';
                    at = static_cast<size_t>(std::to_chars(out + at, out + at + 21, sqlite3_value_int64(value)).ptr -
                                             out);
                    break;
                case SQLITE_FLOAT: {
                    // SQLite's own text of the real is copied, so the number reads as SQLite
                    // renders it.
                    const std::string_view text = textOf(value);
                    out = room(at, text.size() + 1);
                    if (i > 0) out[at++] = ',';
                    std::memcpy(out + at, text.data(), text.size());
                    at += text.size();
                    break;
                }
                case SQLITE_TEXT: {
                    const std::string_view text = textOf(value);
                    out = room(at, 6 * text.size() + 3);  // every byte escaped at worst
                    if (i > 0) out[at++] = ',';
                    out[at++] = '"';
                    at = quoted(out, at, text);
                    out[at++] = '"';
                    break;
                }
                // A BLOB: nothing is returned, and the caller reports the error.
                default:
                    return std::nullopt;
            }
        }
        out = room(at, 1);
        out[at++] = ']';
        return std::string_view(out, at);
    }

private:
    // The buffer with room for `more` bytes after `at`.
    char* room(size_t at, size_t more) {
        // Growth at least doubles, so a line costs amortised constant copying, and the buffer
        // reused across calls stops growing once the largest line fits.
        if (buffer_.size() < at + more) buffer_.resize(std::max(2 * buffer_.size(), at + more + 256));
        return buffer_.data();
    }

    // Writes `text` at `at` with JSON's escapes; the end of what was written.
    static size_t quoted(char* out, size_t at, std::string_view text) {
        static constexpr char kHex[] = "0123456789abcdef";
        const char* from = text.data();
        const char* const end = from + text.size();
        while (from < end) {
            // The run of bytes that stay as they are, eight at a time while none in them is escaped.
            const char* plain = from;
            for (std::uint64_t word; end - plain >= 8; plain += 8) {
                std::memcpy(&word, plain, 8);
                if (escapesAny(word)) break;
            }
            // The tail shorter than a word, or the word that had a hit, is checked one byte at a
            // time up to the first byte to escape.
            while (plain < end) {
                const auto c = static_cast<unsigned char>(*plain);
                if (c < 0x20 || c == '"' || c == '\\') break;
                ++plain;
            }
            std::memcpy(out + at, from, static_cast<size_t>(plain - from));
            at += static_cast<size_t>(plain - from);
            // No byte left to escape: the whole rest was copied.
            if (plain == end) break;
            const auto c = static_cast<unsigned char>(*plain);
            out[at++] = '\\';
            // The escapes JSON has a letter for; \u00XX for the other control characters.
            constexpr std::string_view kEscaped("\"\\\b\t\n\f\r"), kLetters("\"\\btnfr");
            if (const size_t k = kEscaped.find(static_cast<char>(c)); k != std::string_view::npos) {
                out[at++] = kLetters[k];
            } else {
                std::memcpy(out + at, "u00", 3);
                at += 3;
                out[at++] = kHex[c >> 4];
                out[at++] = kHex[c & 0xf];
            }
            // Continues after the escaped byte.
            from = plain + 1;
        }
        return at;
    }

    std::string buffer_;
};

// The SQL functions take this many arguments, one more for journal_history_add and
// journal_history_copied, whose first argument is a date or a row.
constexpr int kImageColumns = static_cast<int>(std::size(kHistoryImageColumns));
constexpr int kImageDateColumn = 2;  // hizuke
static_assert(std::string_view(kHistoryImageColumns[kImageDateColumn]) == "hizuke");
constexpr char kBlobRefused[] = "JSON cannot hold BLOB values";

// The image of the line whose values are `values`, in a buffer of the thread reused by the next
// call; none after setting the function's error for a BLOB.
std::optional<std::string_view> lineImage(sqlite3_context* context, sqlite3_value** values, int count) {
    // Each thread that runs the functions keeps its own buffer, so an image lasts only until the
    // next image made on the same thread.
    thread_local ImageWriter writer;
    const std::optional<std::string_view> image = writer.image(values, count);
    if (!image) sqlite3_result_error(context, kBlobRefused, -1);
    return image;
}

// journal_history_image(SNo, ..., FlgZ): the image of a line.
void imageFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    // SQLITE_TRANSIENT makes SQLite copy the text, which the reused buffer needs.
    if (const std::optional<std::string_view> image = lineImage(context, values, count))
        sqlite3_result_text(context, image->data(), static_cast<int>(image->size()), SQLITE_TRANSIENT);
}

// journal_history_add(hizuke, SNo, ..., FlgZ): one line added in bulk.
void addFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    // values[0] is the date, so the line's columns start at values + 1. The NULL result is
    // discarded by the trigger's SELECT.
    const std::optional<std::string_view> image = lineImage(context, values + 1, count - 1);
    if (!image) return;
    addLine(*static_cast<Recorder*>(sqlite3_user_data(context))->added, textOf(values[0]), *image);
    sqlite3_result_null(context);
}

// journal_history_copied(row, SNo, ..., FlgZ): one line added in bulk as it is copied to `row`.
void copiedFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    auto* recorder = static_cast<Recorder*>(sqlite3_user_data(context));
    // The hash depends on the order lines are fed, so each row must be above the last: after row
    // 7, row 5 fails the statement with this error.
    const qint64 row = sqlite3_value_int64(values[0]);
    if (row <= recorder->lastCopiedRow)
        return sqlite3_result_error(context, "journal lines hashed out of the order of their rows", -1);
    recorder->lastCopiedRow = row;
    const std::optional<std::string_view> image = lineImage(context, values + 1, count - 1);
    if (!image) return;
    // The date is read from the line's own columns, one place past the row argument.
    addLine(*recorder->copied, textOf(values[1 + kImageDateColumn]), *image);
    sqlite3_result_null(context);
}

// Registered as the destructor of journal_history_bulk in attach(), so SQLite calls it when that
// function goes away with its connection; it drops the map entry and the before-commit step under
// the lock before freeing the recorder.
void destroyRecorder(void* data) {
    auto* recorder = static_cast<Recorder*>(data);
    {
        std::lock_guard lock(recordersMutex);
        for (auto it = recorders().begin(); it != recorders().end(); ++it) {
            if (it->second == recorder) {
                setBeforeCommit(it->first, {});
                recorders().erase(it);
                break;
            }
        }
    }
    delete recorder;
}

// The pending table is temporary and rolls back with the transaction, but the tallies live in
// memory and are cleared here.
void rolledBack(void* data) { static_cast<Recorder*>(data)->resetAdded(); }

// The image columns of `row`, e.g. "NEW.<SNo>, NEW.<...>", each name passed through
// quoteIdentifier, in the order of kHistoryImageColumns.
QString columnList(const char* row) {
    QStringList values;
    for (const char* column : kHistoryImageColumns)
        values << QStringLiteral("%1.%2").arg(QLatin1String(row), quoteIdentifier(QString::fromLatin1(column)));
    return values.join(QStringLiteral(", "));
}

QString imageExpression(const char* row) { return QStringLiteral("journal_history_image(%1)").arg(columnList(row)); }

// Four temporary triggers, the count attach() checks for: a delete keeps the old image, an update
// both images, a single insert the new one, and an insert in bulk only feeds journal_history_add.
// Temporary triggers belong to the connection, so each connection must run attach().
QString triggersScript() {
    const QString pendingOld = QStringLiteral(
                                   "INSERT INTO JournalHistoryPending (SNo, side, hizuke, image) VALUES (OLD.SNo, 0, "
                                   "OLD.hizuke, %1);")
                                   .arg(imageExpression("OLD"));
    const QString pendingNew = QStringLiteral(
                                   "INSERT INTO JournalHistoryPending (SNo, side, hizuke, image) VALUES (NEW.SNo, 1, "
                                   "NEW.hizuke, %1);")
                                   .arg(imageExpression("NEW"));
    QString script;
    script += QStringLiteral(
                  "CREATE TEMP TRIGGER IF NOT EXISTS JournalHistoryDelete AFTER DELETE ON main.denpyou1 "
                  "BEGIN %1 END;\n")
                  .arg(pendingOld);
    script += QStringLiteral(
                  "CREATE TEMP TRIGGER IF NOT EXISTS JournalHistoryUpdate AFTER UPDATE ON main.denpyou1 "
                  "BEGIN %1 %2 END;\n")
                  .arg(pendingOld, pendingNew);
    script += QStringLiteral(
                  "CREATE TEMP TRIGGER IF NOT EXISTS JournalHistoryInsert AFTER INSERT ON main.denpyou1 "
                  "WHEN journal_history_bulk() = 0 BEGIN %1 END;\n")
                  .arg(pendingNew);
    script += QStringLiteral(
                  "CREATE TEMP TRIGGER IF NOT EXISTS JournalHistoryInsertBulk AFTER INSERT ON "
                  "main.denpyou1 WHEN journal_history_bulk() <> 0 BEGIN SELECT "
                  "journal_history_add(NEW.hizuke, %1); END;\n")
                  .arg(columnList("NEW"));
    return script;
}

// A record's fields as UTF-8, as its chain value covers them.
struct RecordBytes {
    qint64 id = 0;
    std::string_view at, operation;
    std::optional<qint64> voucher;
    std::string_view kind;
    bool late = false;
    std::string_view before, after;
};

// The digest a record's hash (hex) stands for; zeros for none.
Sha256::Digest digestOfHex(std::string_view hex) {
    // Anything other than 64 hex digits, as for the previous hash of the first record, leaves the
    // digest all zeros.
    Sha256::Digest digest{};
    if (hex.size() == 2 * digest.size())
        sodium_hex2bin(digest.data(), digest.size(), hex.data(), hex.size(), nullptr, nullptr, nullptr);
    return digest;
}

// The chain value of a record following the record whose digest is `previous`: SHA-256 of the
// previous digest (zeros for the first record) and the fields joined by U+001F.
Sha256::Digest chainDigest(const Sha256::Digest& previous, const RecordBytes& record) {
    // Hashed in one piece: a record is small, and each part handed to the hash costs a call.
    thread_local std::string bytes;
    // The bytes are the previous digest's 32 raw bytes, the id in decimal, then at, operation,
    // voucher (empty when none), kind, '1' or '0' for late, before and after, each after a 0x1F
    // separator; e.g. id 5 with no voucher gives "...5<US>at<US>op<US><US>kind<US>0<US>...".
    bytes.assign(reinterpret_cast<const char*>(previous.data()), previous.size());
    char digits[24];
    auto number = [&](qint64 value) {
        bytes.append(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    };
    constexpr char kSeparator = '\x1f';
    number(record.id);
    for (std::string_view field : {record.at, record.operation}) {
        bytes += kSeparator;
        bytes += field;
    }
    bytes += kSeparator;
    if (record.voucher) number(*record.voucher);
    bytes += kSeparator;
    bytes += record.kind;
    bytes += kSeparator;
    bytes += record.late ? '1' : '0';
    bytes += kSeparator;
    bytes += record.before;
    bytes += kSeparator;
    bytes += record.after;
    thread_local Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

// The same from and to hex.
std::string chainHex(std::string_view previousHex, const RecordBytes& record) {
    return Sha256::hex(chainDigest(digestOfHex(previousHex), record));
}

// Writes records of one operation with consecutive ids after the last one, each chained to the
// one before.
class RecordWriter {
public:
    // The last record's id and hash are read once, so the records of one writer get consecutive
    // ids after it; all of them share one time, as "yyyy-MM-dd HH:mm:ss" text.
    RecordWriter(const Database& db, const QString& operation)
        : operation_(operation.toStdString()),
          insert_(db,
                  QStringLiteral("INSERT INTO main.JournalHistory (id, at, operation, SNo, kind, late, linesBefore, "
                                 "linesAfter, hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")) {
        Statement last =
            db.prepare(QStringLiteral("SELECT id, hash FROM main.JournalHistory ORDER BY id DESC LIMIT 1"));
        if (last.step()) {
            nextId_ = last.int64(0) + 1;
            previousHash_ = last.text(1).toStdString();
            previousDigest_ = digestOfHex(previousHash_);
        }
        at_ = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    }

    // `before` and `after` are JSON texts; empty ones are stored as NULL.
    void write(std::optional<qint64> voucher, std::string_view kind, bool late, std::string_view before,
               std::string_view after) {
        const RecordBytes record{nextId_++, at_, operation_, voucher, kind, late, before, after};
        // The new hash is made before binding because it is the value stored in the hash column,
        // and it becomes the previous one for the next write.
        previousDigest_ = chainDigest(previousDigest_, record);
        previousHash_ = Sha256::hex(previousDigest_);
        auto utf8 = [](std::string_view text) {
            return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
        };
        // The texts live until the insert is done: SQLite need not copy them.
        insert_.bindInt64(1, record.id);
        insert_.bindUtf8Kept(2, utf8(at_));
        insert_.bindUtf8Kept(3, utf8(operation_));
        // With no voucher the parameter stays unbound and the column NULL.
        if (voucher) insert_.bindInt64(4, *voucher);
        insert_.bindUtf8Kept(5, utf8(kind));
        insert_.bindInt64(6, late ? 1 : 0);
        if (!before.empty()) insert_.bindUtf8Kept(7, utf8(before));
        if (!after.empty()) insert_.bindUtf8Kept(8, utf8(after));
        insert_.bindUtf8Kept(9, utf8(previousHash_));
        insert_.execute();  // also clears the bindings: NULL where nothing was bound
    }

private:
    std::string operation_;
    BulkStatement insert_;
    qint64 nextId_ = 1;
    std::string previousHash_;
    Sha256::Digest previousDigest_{};
    std::string at_;
};

// Writes the record of one voucher's lines: `before` and `after` hold their images joined by
// commas, `earliest` the oldest date among the lines after.
void writeVoucherRecord(RecordWriter& writer, std::optional<qint64> voucher, std::string& before, std::string& after,
                        std::string_view earliest, std::string_view lateBefore) {
    // No lines before means added, none after means deleted, both means corrected. Only an
    // addition can be late, when its earliest date is before `lateBefore`.
    const char* kind = before.empty() ? kHistoryAdded : after.empty() ? kHistoryDeleted : kHistoryCorrected;
    const bool late = before.empty() && !earliest.empty() && earliest < lateBefore;
    // "a,b" becomes "[a,b]"; an empty side stays empty and is stored as NULL.
    auto array = [](std::string& images) {
        if (images.empty()) return;
        images.insert(images.begin(), '[');
        images += ']';
    };
    array(before);
    array(after);
    writer.write(voucher, kind, late, before, after);
    // The strings are the caller's and are reused for the next voucher.
    before.clear();
    after.clear();
}

// With 60 days, a line dated 61 days back compares below this date and is late, one dated 60 days
// back is not, since the test is a strict <.
std::string lateBeforeDate(const Database& db) {
    // Lines dated before this day are late additions.
    return QDate::currentDate().addDays(-lateAdditionDays(db)).toString(Qt::ISODate).toStdString();
}

std::optional<qint64> voucherOf(const BulkStatement& row, int column) {
    return row.isNull(column) ? std::nullopt : std::optional<qint64>(row.int64(column));
}

// Images of one side are joined by commas; writeVoucherRecord() adds the brackets.
void append(std::string& images, QByteArrayView image) {
    if (!images.empty()) images += ',';
    images.append(image.data(), static_cast<size_t>(image.size()));
}

// All lines added in bulk since the last flush make one record with no voucher and, as its after
// text, {"lines":N,"sha256":"hex"}; the tally is reset so the next flush starts anew.
void writeAddedRecord(RecordWriter& writer, Recorder& recorder, std::string_view lateBefore) {
    if (recorder.added->count == 0) return;
    const Sha256::Digest digest = recorder.added->hash.finish();
    const bool late = !recorder.added->earliest.empty() && recorder.added->earliest < lateBefore;
    const std::string after = QStringLiteral("{\"lines\":%1,\"sha256\":\"%2\"}")
                                  .arg(recorder.added->count)
                                  .arg(QString::fromStdString(Sha256::hex(digest)))
                                  .toStdString();
    recorder.added->reset();
    writer.write(std::nullopt, kHistoryAdded, late, {}, after);
}

// Nothing pending and no bulk lines means no writer is made and no record written.
void flushRecorder(const Database& db, Recorder& recorder) {
    const bool pending = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM temp.JournalHistoryPending)")).toBool();
    if (!pending && recorder.added->count == 0) return;

    const std::string lateBefore = lateBeforeDate(db);
    RecordWriter writer(db, recorder.operation);
    if (pending) {
        // Lines of one voucher come together: sorted by voucher for a single change, in the order
        // they were touched for a bulk one (which changes whole runs of a voucher's lines at once).
        BulkStatement lines(
            db, recorder.bulk
                    ? QStringLiteral("SELECT SNo, side, hizuke, image FROM temp.JournalHistoryPending ORDER BY rowid")
                    : QStringLiteral(
                          "SELECT SNo, side, hizuke, image FROM temp.JournalHistoryPending ORDER BY SNo, rowid"));
        // Consecutive rows with the same SNo make one record; a NULL SNo groups with other NULLs,
        // since empty optionals compare equal. In bulk order a voucher whose lines are not
        // adjacent gets more than one record.
        std::optional<qint64> voucher;
        bool open = false;
        std::string before, after, earliest;
        while (lines.step()) {
            const std::optional<qint64> sno = voucherOf(lines, 0);
            if (!open || sno != voucher) {
                if (open) writeVoucherRecord(writer, voucher, before, after, earliest, lateBefore);
                earliest.clear();
                voucher = sno;
                open = true;
            }
            if (lines.int64(1) == 0) {
                append(before, lines.utf8(3));
            } else {
                append(after, lines.utf8(3));
                const std::string_view day = viewOf(lines.utf8(2));
                // Only lines after the change give the earliest date, as only additions can be
                // late.
                if (!day.empty() && (earliest.empty() || day < earliest)) earliest = day;
            }
        }
        if (open) writeVoucherRecord(writer, voucher, before, after, earliest, lateBefore);
    }
    // The images are consumed in this transaction, so the next flush does not write them again.
    db.exec(QStringLiteral("DELETE FROM temp.JournalHistoryPending"));
    // The summary of bulk lines comes after the voucher records.
    writeAddedRecord(writer, recorder, lateBefore);
}

}  // namespace

// --- the recorder --------------------------------------------------------------------------

void JournalHistory::attach(const Database& db) {
    // The SELECT counts the four triggers made by triggersScript(); with the recorder present and
    // all four there, nothing is left to do.
    if (!db.isOpen()) return;
    // Attached already, with the triggers on the journal of today.
    if (recorderOf(db) && db.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE type = 'trigger' "
                                                   "AND name GLOB 'JournalHistory*'"))
                                  .toInt() == 4)
        return;
    // The triggers need the journal table; without it nothing is attached.
    if (!db.tableExists(QStringLiteral("denpyou1"))) return;
    db.ensureSchema(kTablesScript);
    if (!recorderOf(db)) {
        // Freed by destroyRecorder(), through the function registered next.
        auto* recorder = new Recorder;
        recorder->resetAdded();
        sqlite3* handle = db.handle();
        // The first function owns the recorder and frees it when the connection closes.
        if (sqlite3_create_function_v2(handle, "journal_history_bulk", 0, SQLITE_UTF8, recorder, bulkFunction, nullptr,
                                       nullptr, destroyRecorder) != SQLITE_OK)
            throw DbError(db.path(), QStringLiteral("JournalHistory"), db.lastErrorMessage());
        {
            std::lock_guard lock(recordersMutex);
            // Put in the map once the function that will remove it exists.
            recorders()[handle] = recorder;
        }
        // journal_history_image carries no recorder and is deterministic; the other two write into
        // the recorder.
        if (sqlite3_create_function_v2(handle, "journal_history_add", kImageColumns + 1, SQLITE_UTF8, recorder,
                                       addFunction, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_create_function_v2(handle, "journal_history_copied", kImageColumns + 1, SQLITE_UTF8, recorder,
                                       copiedFunction, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_create_function_v2(handle, "journal_history_image", kImageColumns,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, imageFunction, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            throw DbError(db.path(), QStringLiteral("JournalHistory"), db.lastErrorMessage());
        sqlite3_rollback_hook(handle, rolledBack, recorder);
        // Flushing before each commit puts the records in the same transaction as the changes they
        // describe.
        setBeforeCommit(handle, [](const Database& connection) { flush(connection); });
        // An INSERT OR REPLACE records the line it replaces.
        if (!db.inTransaction()) db.exec(QStringLiteral("PRAGMA recursive_triggers = ON"));
    }
    // Built once per process; IF NOT EXISTS lets the script run again, which restores triggers
    // dropped with the table.
    static const QByteArray triggers = triggersScript().toUtf8();
    db.execScript(triggers.constData());
}

bool JournalHistory::recording(const Database& db) { return recorderOf(db) != nullptr; }

void JournalHistory::flush(const Database& db) {
    if (Recorder* recorder = recorderOf(db)) flushRecorder(db, *recorder);
}

// The lines come in SNo, Sub_No order so a voucher's lines are adjacent; `none` stays empty as the
// after side, so each record is a deletion.
struct RemovedLinesHistory::State {
    State(const Database& db, Recorder& recorder, const QString& condition)
        : db(db),
          writer(db, recorder.operation),
          lines(db, QStringLiteral("SELECT %1 FROM main.denpyou1 AS d %2 ORDER BY SNo, Sub_No")
                        .arg(columnList("d"), condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition)) {
    }
    const Database& db;
    RecordWriter writer;
    BulkStatement lines;  // the image columns of the lines, SNo first
    ImageWriter images;
    std::optional<qint64> voucher;  // of the lines in `before`
    bool open = false;
    std::string before, none;
};
static_assert(std::string_view(kHistoryImageColumns[0]) == "SNo");

// Without a recorder state_ stays empty and recordSome() returns false at once. The flush comes
// before State's writer reads the last id, so ids stay consecutive and distinct.
RemovedLinesHistory::RemovedLinesHistory(const Database& db, const QString& condition) {
    Recorder* recorder = recorderOf(db);
    if (!recorder) return;
    flushRecorder(db, *recorder);  // what was collected before comes first
    state_ = std::make_unique<State>(db, *recorder, condition);
}

RemovedLinesHistory::~RemovedLinesHistory() = default;

// Takes up to `lines` lines per call and returns true while more may remain. With 250 lines and
// calls of 100, the first two return true; the third takes 50, finds no more, writes the last
// voucher and returns false.
bool RemovedLinesHistory::recordSome(qint64 lines) {
    if (!state_) return false;
    State& s = *state_;
    sqlite3_value* values[kImageColumns];
    for (qint64 done = 0; done < lines; ++done) {
        if (!s.lines.step()) {
            if (s.open) writeVoucherRecord(s.writer, s.voucher, s.before, s.none, {}, {});  // never late
            state_.reset();
            return false;
        }
        for (int column = 0; column < kImageColumns; ++column) values[column] = s.lines.value(column);
        const std::optional<std::string_view> image = s.images.image(values, kImageColumns);
        // Thrown here, as this runs outside an SQL function with no context to set an error on.
        if (!image) throw DbError(s.db.path(), QStringLiteral("JournalHistory"), QString::fromLatin1(kBlobRefused));
        const std::optional<qint64> sno = voucherOf(s.lines, 0);
        // A new voucher closes the record of the one before.
        if (s.open && sno != s.voucher) writeVoucherRecord(s.writer, s.voucher, s.before, s.none, {}, {});
        s.voucher = sno;
        s.open = true;
        append(s.before, QByteArrayView(image->data(), static_cast<qsizetype>(image->size())));
    }
    return true;
}

// Each selected row runs journal_history_add, hashing that line into the recorder's `added` tally;
// the step loop has no body because the function does the work. `condition`, when given, goes into
// the WHERE clause as it stands.
void JournalHistory::recordAddedLines(const Database& db, const QString& table, const QString& condition) {
    Recorder* recorder = recorderOf(db);
    if (!recorder) return;
    BulkStatement lines(db,
                        QStringLiteral("SELECT journal_history_add(d.hizuke, %1) FROM main.%2 AS d %3 ORDER BY rowid")
                            .arg(columnList("d"), quoteIdentifier(table),
                                 condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition));
    while (lines.step()) {
    }
}

// Bulk lines collected before get their own record first; the swap then makes the copied lines the
// ones the next flush writes, and the emptied tally and row counter are ready for the next copy.
void JournalHistory::recordCopiedLines(const Database& db) {
    Recorder* recorder = recorderOf(db);
    if (!recorder) return;
    if (recorder->added->count > 0) flushRecorder(db, *recorder);  // what was collected before comes first
    std::swap(recorder->added, recorder->copied);
    recorder->copied->reset();
    recorder->lastCopiedRow = 0;
}

// An SQL expression for a copy statement, empty when the connection does not record. The CASE has
// no ELSE, so a row failing `when` gives NULL and is not hashed; `values` must be the image
// columns in the order of kHistoryImageColumns.
QString JournalHistory::copiedLineExpression(const Database& db, const QString& when, const QString& row,
                                             const QStringList& values) {
    if (!recorderOf(db)) return {};
    return QStringLiteral("CASE WHEN %1 THEN journal_history_copied(%2, %3) END")
        .arg(when, row, values.join(QStringLiteral(", ")));
}

// The strings hold the UTF-8 bytes while RecordBytes views them.
QString JournalHistory::chainHash(const QString& previousHash, const HistoryRecord& record) {
    const std::string at = record.at.toStdString(), operation = record.operation.toStdString(),
                      kind = record.kind.toStdString(), before = record.before.toStdString(),
                      after = record.after.toStdString();
    return QString::fromStdString(chainHex(
        previousHash.toStdString(), {record.id, at, operation, record.voucher, kind, record.late, before, after}));
}

// The count of uncaught exceptions lets the destructor tell whether it runs during unwinding.
HistoryScope::HistoryScope(const Database& db, const char* operation, bool bulk)
    : db_(db), exceptionsAtStart_(std::uncaught_exceptions()) {
    Recorder* recorder = recorderOf(db);
    if (!recorder) return;       // a connection that does not record
    JournalHistory::attach(db);  // the triggers again, should the journal have been made anew
    // What was collected before belongs to the operation before.
    JournalHistory::flush(db);
    active_ = true;
    previousOperation_ = recorder->operation;
    previousBulk_ = recorder->bulk;
    recorder->operation = QString::fromLatin1(operation);
    recorder->bulk = bulk;
}

// During unwinding nothing is flushed: the collected changes stay for the next commit on the
// connection. Otherwise an open transaction is flushed into, and with none open an empty
// transaction is committed for its before-commit flush. Errors are swallowed because a destructor
// must not throw; the previous operation and bulk mode are restored either way.
HistoryScope::~HistoryScope() {
    if (!active_) return;
    Recorder* recorder = recorderOf(db_);
    if (!recorder) return;
    // Changes still collected (no transaction committed them yet, or none was open) are
    // recorded under this operation: inside the open transaction, or in one of their own.
    if (std::uncaught_exceptions() == exceptionsAtStart_) {
        try {
            if (db_.inTransaction()) {
                JournalHistory::flush(db_);
            } else if (recorder->added->count > 0 ||
                       db_.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM temp.JournalHistoryPending)"))
                           .toBool()) {
                Transaction transaction(db_);
                transaction.commit();  // the commit step flushes
            }
        } catch (...) {
            // Left collected: the next commit on the connection records them.
        }
    }
    recorder->operation = previousOperation_;
    recorder->bulk = previousBulk_;
}

// --- reading -------------------------------------------------------------------------------

namespace {
constexpr char kSelectRecords[] =
    "SELECT id, at, operation, SNo, kind, late, linesBefore, linesAfter, hash FROM main.JournalHistory";

HistoryRecord readRecord(const Statement& row) {
    HistoryRecord record;
    record.id = row.int64(0);
    record.at = row.text(1);
    record.operation = row.text(2);
    if (!row.isNull(3)) record.voucher = row.int64(3);
    record.kind = row.text(4);
    record.late = row.integer(5) != 0;
    record.before = row.text(6);
    record.after = row.text(7);
    record.hash = row.text(8);
    return record;
}
}  // namespace

// Without the history table the list is empty. `to` covers its whole day: the bound is one day
// after it with a strict <, compared as text with the stored "yyyy-MM-dd HH:mm:ss" times.
std::vector<HistoryRecord> readHistory(const Database& unit, const HistoryFilter& filter) {
    std::vector<HistoryRecord> records;
    if (!unit.tableExists(QStringLiteral("JournalHistory"))) return records;
    QStringList conditions;
    if (filter.from.isValid()) conditions << QStringLiteral("at >= :from");
    if (filter.to.isValid()) conditions << QStringLiteral("at < :to");
    if (filter.voucher) conditions << QStringLiteral("SNo = :sno");
    if (!filter.operation.isEmpty()) conditions << QStringLiteral("operation = :op");
    QString sql = QString::fromLatin1(kSelectRecords);
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY id");
    Statement rows = unit.prepare(sql);
    if (filter.from.isValid()) rows.bind(":from", filter.from.toString(Qt::ISODate));
    if (filter.to.isValid()) rows.bind(":to", filter.to.addDays(1).toString(Qt::ISODate));
    if (filter.voucher) rows.bind(":sno", *filter.voucher);
    if (!filter.operation.isEmpty()) rows.bind(":op", filter.operation);
    while (rows.step()) records.push_back(readRecord(rows));
    return records;
}

// Rebuilds each hash in id order from the stored hash before it, the first from an empty one. The
// walk stops at the first record whose id is not one above the previous or whose hash differs, and
// firstBroken holds its id; `records` counts the records read, the broken one included.
HistoryVerification verifyHistory(const Database& unit) {
    HistoryVerification result;
    if (!unit.tableExists(QStringLiteral("JournalHistory"))) return result;
    Statement rows = unit.prepare(QString::fromLatin1(kSelectRecords) + QStringLiteral(" ORDER BY id"));
    QString previous;
    qint64 expectedId = 0;
    while (rows.step()) {
        const HistoryRecord record = readRecord(rows);
        ++result.records;
        // A record taken out of the middle leaves a gap the next one shows.
        if ((expectedId != 0 && record.id != expectedId) ||
            JournalHistory::chainHash(previous, record) != record.hash) {
            result.firstBroken = record.id;
            break;
        }
        previous = record.hash;
        expectedId = record.id + 1;
    }
    return result;
}

// The default stands in when the settings table is missing or the value is NULL.
int lateAdditionDays(const Database& unit) {
    if (!unit.tableExists(QStringLiteral("JournalHistorySettings"))) return kDefaultLateAdditionDays;
    const QVariant days =
        unit.scalar(QStringLiteral("SELECT lateAdditionDays FROM main.JournalHistorySettings LIMIT 1"));
    return days.isNull() ? kDefaultLateAdditionDays : days.toInt();
}

// Sets the value in every row of the settings table, which the table script fills with one.
void setLateAdditionDays(const Database& unit, int days) {
    Statement update = unit.prepare(QStringLiteral("UPDATE main.JournalHistorySettings SET lateAdditionDays = :d"));
    update.bind(":d", days).run();
}

// Text in object form is a bulk summary and gives one line. Otherwise each array of at least 11
// values becomes a line: values 0 and 1 joined by '-', value 2, values 3 and 5 as "code/sub",
// value 7, "|", values 4 and 6, value 8, then values 9 and 10; empty parts are dropped.
QStringList describeHistoryImages(const QString& images) {
    QStringList lines;
    if (images.isEmpty()) return lines;
    const QJsonDocument document = QJsonDocument::fromJson(images.toUtf8());
    if (document.isObject()) {
        const QJsonObject summary = document.object();
        lines << QStringLiteral("%1 lines, SHA-256 %2")
                     .arg(summary.value(QLatin1String("lines")).toInteger())
                     .arg(summary.value(QLatin1String("sha256")).toString());
        return lines;
    }
    auto text = [](const QJsonValue& value) {
        if (value.isNull() || value.isUndefined()) return QString();
        if (value.isDouble()) {
            const double number = value.toDouble();
            // Whole numbers lose their fraction, others keep four places: 1500.0 shows as "1500",
            // 0.5 as "0.5000".
            return number == static_cast<double>(static_cast<qint64>(number)) ? QString::number(value.toInteger())
                                                                              : QString::number(number, 'f', 4);
        }
        return value.toString();
    };
    auto account = [&](const QJsonArray& line, int code, int sub) {
        const QString subCode = text(line.at(sub)).trimmed();
        return text(line.at(code)).trimmed() + (subCode.isEmpty() ? QString() : QLatin1Char('/') + subCode);
    };
    for (const QJsonValue& value : document.array()) {
        const QJsonArray line = value.toArray();
        if (line.size() < 11) continue;
        QString description = text(line.at(9)).trimmed();
        const QString second = text(line.at(10)).trimmed();
        if (!second.isEmpty()) description += QLatin1Char(' ') + second;
        QStringList parts{text(line.at(0)) + QLatin1Char('-') + text(line.at(1)),
                          text(line.at(2)),
                          account(line, 3, 5),
                          text(line.at(7)),
                          QStringLiteral("|"),
                          account(line, 4, 6),
                          text(line.at(8)),
                          description};
        parts.removeAll(QString());
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

namespace {
struct Label {
    const char* name;
    const char* label;
};
// A name with no entry here is shown as it stands.
constexpr Label kOperationLabels[] = {
    {kHistoryVoucher, "伝票入力"},
    {kHistoryImportAdd, "CSV取込（追加）"},
    {kHistoryImportOverwrite, "CSV取込（上書き）"},
    {kHistoryImportReplace, "CSV取込（全件置換）"},
    {kHistoryRenumber, "伝票番号の振り直し"},
    {kHistoryRangeDelete, "範囲指定削除"},
    {kHistoryCodeReassign, "科目コードの付け替え"},
    {kHistoryConversion, "旧データの変換"},
    {kHistorySalesLink, "販売管理連携"},
    {kHistoryNewFiscalYear, "新年度更新"},
    {kHistoryTableCopy, "テーブルのコピー"},
    {kHistoryChange, "その他"},
};
constexpr Label kKindLabels[] = {{kHistoryAdded, "追加"}, {kHistoryCorrected, "訂正"}, {kHistoryDeleted, "削除"}};

template <size_t N>
QString labelOf(const Label (&labels)[N], const QString& name) {
    for (const Label& label : labels)
        if (name == QLatin1String(label.name)) return QString::fromUtf8(label.label);
    return name;
}
}  // namespace

QString historyOperationLabel(const QString& operation) { return labelOf(kOperationLabels, operation); }
QString historyKindLabel(const QString& kind) { return labelOf(kKindLabels, kind); }

// The names in the order of kOperationLabels.
QStringList historyOperations() {
    QStringList names;
    for (const Label& label : kOperationLabels) names << QString::fromLatin1(label.name);
    return names;
}

// The service reads from the workspace's unit database through the free functions above.
ReportHeading JournalHistoryService::heading() const { return readReportHeading(workspace_.unit); }

JournalHistoryService::JournalHistoryService(Workspace& workspace) : workspace_(workspace) {}

std::vector<HistoryRecord> JournalHistoryService::records(const HistoryFilter& filter) const {
    return readHistory(workspace_.unit, filter);
}

HistoryVerification JournalHistoryService::verify() const { return verifyHistory(workspace_.unit); }

}  // namespace mdr

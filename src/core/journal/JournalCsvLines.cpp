/*
 * Reads the file's data lines on a worker thread, refuses lines that cannot be stored, and
 * converts the rest into batches of typed values for the importer to bind. The constructor puts
 * every batch on the free list and starts the thread. read takes a free batch, fills it and queues
 * it as ready; next hands ready batches out in file order, and done returns them for reuse. The
 * lists and the stop, finish and error flags are shared under mutex_, and every change is
 * signalled on changed_; the destructor stops and joins the thread.
 */
#include "journal/JournalCsvLines.h"

#include "common/Limits.h"
#include "common/Money.h"
#include "common/TextRoutines.h"
#include "journal/JournalCsv.h"
#include "journal/Voucher.h"

#include <QStringEncoder>

#include <optional>

namespace mdr {

namespace {

// Whole numbers written plainly ("-300", "10000"): the common case, read without allocating.
std::optional<qint64> plainInteger(QStringView text, int maxDigits) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative || (!text.isEmpty() && text[0] == u'+')) ++i;
    // A sign alone, an empty text or more digits than maxDigits give nullopt; with the limits used
    // here (at most 12 digits) the sum cannot overflow. Example: "-300" skips the sign, reads 300
    // and returns -300.
    if (i == text.size() || text.size() - i > maxDigits) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// "yyyy/MM/dd" as the export writes it, as 'yyyy-MM-dd'; empty for any other form.
QString exportedDate(QStringView text) {
    // Example: "2024/03/31" passes and becomes "2024-03-31", while "2024/3/31" (nine characters)
    // is left to parseJournalCsvDate.
    if (text.size() != 10 || text[4] != u'/' || text[7] != u'/') return {};
    const auto year = plainInteger(text.first(4), 4), month = plainInteger(text.sliced(5, 2), 2),
               day = plainInteger(text.sliced(8, 2), 2);
    if (!year || !month || !day || !QDate::isValid(int(*year), int(*month), int(*day))) return {};
    QString iso = text.toString();
    iso[4] = u'-';
    iso[7] = u'-';
    return iso;
}

bool withinJournalYears(int year) { return year >= kJournalFirstYear && year <= kJournalLastYear; }

bool isTaxCategory(const JournalColumn& column) {
    return column.name.compare(QLatin1String("LflgS"), Qt::CaseInsensitive) == 0 ||
           column.name.compare(QLatin1String("RflgS"), Qt::CaseInsensitive) == 0;
}

// Why a data line cannot be stored at all; empty when it can.
QString refusalOf(const CsvRecord& record, qsizetype expected, qsizetype snoColumn, qsizetype subNoColumn,
                  const std::vector<JournalColumn>& columns, qsizetype assigned) {
    // The count is checked first: with exactly `expected` values, and assigned never above
    // expected, every column index below assigned (SNo and Sub_No included) is within the record.
    if (record.values.size() != expected) return QString::fromUtf8(kCsvWrongValueCount);
    if (record.containsNul()) return QString::fromUtf8(kCsvNulCharacter);
    auto numberIn = [&](qsizetype column, qint64 last) {
        // A negative column means that number is not among the assigned columns, so it is not
        // checked.
        if (column < 0) return true;
        // Example: " 12 " trims to 12 and passes when within 1..last; "0", "1.0" and an empty
        // value are refused.
        const auto number = plainInteger(QStringView(record.values[column]).trimmed(), 10);
        return number && *number >= 1 && *number <= last;
    };
    if (!numberIn(snoColumn, kMaxVoucherNumber))
        return QString::fromUtf8(kCsvBadVoucherNumber).arg(record.values[snoColumn].trimmed()).arg(kMaxVoucherNumber);
    if (!numberIn(subNoColumn, kVoucherLineCount))
        return QString::fromUtf8(kCsvBadLineNumber).arg(record.values[subNoColumn].trimmed()).arg(kVoucherLineCount);
    // A number too large to be an amount refuses the line; other text converts as below.
    for (qsizetype c = 0; c < assigned; ++c) {
        const JournalColumn& column = columns[static_cast<size_t>(c)];
        if (column.kind != JournalColumn::Kind::Money) continue;
        const QStringView value = QStringView(record.values[c]).trimmed();
        // Whole yen of at most twelve digits are within the limit: the usual case, without parsing.
        if (value.isEmpty() || plainInteger(value, 12)) continue;
        if (Money::exceedsLimit(value.toString()))
            return QString::fromUtf8(kAmountTooLarge) + QStringLiteral("（%1 %2）").arg(column.name, value);
    }
    return {};
}

// Binds file values converted to their columns' types: empty gives NULL, and so does a value
// that cannot be converted, the first of which is kept for the notice.
void appendUtf8(std::string& text, QStringView value) {
    // Grows the buffer by the encoder's upper bound, encodes in place, then shrinks it to the
    // bytes actually written.
    QStringEncoder utf8(QStringConverter::Utf8);
    const size_t at = text.size();
    text.resize(at + static_cast<size_t>(utf8.requiredSpace(value.size())));
    char* end = utf8.appendToBuffer(text.data() + at, value);
    text.resize(static_cast<size_t>(end - text.data()));
}

}  // namespace

JournalCsvLines::JournalCsvLines(CsvFileReader& reader, CsvRecord firstLine, const std::vector<JournalColumn>& columns,
                                 qsizetype expected, qsizetype assigned)
    : reader_(reader), firstLine_(std::move(firstLine)), columns_(columns), expected_(expected), assigned_(assigned) {
    // The columns are compared case-insensitively, as insertStatement does for the conflict key.
    for (qsizetype c = 0; c < assigned; ++c) {
        const QString& name = columns[static_cast<size_t>(c)].name;
        if (name.compare(QLatin1String("SNo"), Qt::CaseInsensitive) == 0) snoColumn_ = c;
        if (name.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) == 0) subNoColumn_ = c;
    }
    // Each batch is reserved for a full batch of lines up front, so filling it does not
    // reallocate; only these batches circulate, which bounds how far reading runs ahead of
    // storing.
    for (ConvertedLines& batch : batches_) {
        batch.width = assigned;
        batch.lineNumbers.reserve(ConvertedLines::kLines);
        batch.values.reserve(static_cast<size_t>(ConvertedLines::kLines * assigned));
        free_.push_back(&batch);
    }
    // The thread starts last, once the free list is filled, since read begins by waiting for a
    // free batch.
    thread_ = std::thread([this] { read(); });
}

// A reader waiting for a free batch wakes and leaves; one still filling a batch finishes it first,
// then sees stopping_ before taking another.
JournalCsvLines::~JournalCsvLines() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

ConvertedLines* JournalCsvLines::next() {
    std::unique_lock lock(mutex_);
    // Ready batches are handed out before any error, so an exception from reading surfaces only
    // after every batch converted before it; nullptr means the file is done.
    changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
    if (!ready_.empty()) {
        ConvertedLines* lines = ready_.front();
        ready_.erase(ready_.begin());
        return lines;
    }
    if (error_) std::rethrow_exception(error_);
    return nullptr;
}

// Lets the caller do other work, such as recording old lines, instead of blocking in next.
bool JournalCsvLines::ready() {
    std::lock_guard lock(mutex_);
    return !ready_.empty() || finished_;
}

void JournalCsvLines::done(ConvertedLines* lines) {
    {
        std::lock_guard lock(mutex_);
        // The batch goes back for reuse; read clears it before filling it again, so the caller
        // must not touch it after this call.
        free_.push_back(lines);
    }
    changed_.notify_all();
}

void JournalCsvLines::read() {
    try {
        bool more = true;
        // The importer passes an empty record when the file holds only a header, and then nothing
        // is taken from firstLine_.
        bool first = !firstLine_.values.isEmpty();
        CsvRecord record;
        while (more) {
            ConvertedLines* lines = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return !free_.empty() || stopping_; });
                if (stopping_) break;
                lines = free_.back();
                free_.pop_back();
            }
            lines->lineNumbers.clear();
            lines->values.clear();
            lines->text.clear();
            // Only accepted lines count toward the batch, so one batch may span more file lines
            // than kLines when lines are refused.
            while (lines->lines() < ConvertedLines::kLines) {
                if (first) {
                    record = std::move(firstLine_);
                    first = false;
                } else if (!reader_.next(record)) {
                    // At the end of the file the partly filled batch, possibly empty, is still
                    // queued; the importer's loops store nothing for an empty one.
                    more = false;
                    break;
                }
                if (const QString reason = refusalOf(record, expected_, snoColumn_, subNoColumn_, columns_, assigned_);
                    !reason.isEmpty()) {
                    ++tally_.skipped;
                    tally_.refusals << QStringLiteral("%1 行目: ").arg(record.lineNumber) + reason;
                    continue;
                }
                ++tally_.accepted;
                convertLine(record, *lines);
            }
            // The reader's byte position, which the importer reports as progress against the file
            // size.
            lines->position = reader_.position();  // a reading error is the reader's to tell
            {
                std::lock_guard lock(mutex_);
                ready_.push_back(lines);
            }
            changed_.notify_all();
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        error_ = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

// Converts the values to their columns' types: empty gives NULL, and so does a value that cannot
// be converted, the first of which is kept for the notice.
void JournalCsvLines::convertLine(const CsvRecord& record, ConvertedLines& lines) {
    // Every assigned column gets one entry below, even one left unset, so each line holds exactly
    // assigned_ values in column order.
    lines.lineNumbers.push_back(record.lineNumber);
    using Kind = JournalColumn::Kind;
    using Type = StoredValue::Type;
    for (qsizetype c = 0; c < assigned_; ++c) {
        const QString& text = record.values[c];
        const JournalColumn& column = columns_[static_cast<size_t>(c)];
        StoredValue& value = lines.values.emplace_back();
        // Text goes into the batch's shared buffer; the value keeps its offset and byte length
        // rather than a pointer, since the buffer may move as it grows.
        auto setText = [&](QStringView stored) {
            value.type = Type::Text;
            value.integer = static_cast<qint64>(lines.text.size());
            appendUtf8(lines.text, stored);
            value.size = static_cast<qint64>(lines.text.size()) - value.integer;
        };
        auto fail = [&](const char* what) {
            // Only the first failure of the whole import makes the notice.
            if (tally_.notice.isEmpty())
                tally_.notice = QString::fromLatin1(kCsvConversionError) + QLatin1Char('\n') +
                                QString::fromUtf8(what).arg(text).arg(record.lineNumber).arg(column.name) +
                                QLatin1Char('\n') + QString::fromUtf8(kCsvConversionContinues);
        };
        // Text columns are not trimmed; only an empty value gives NULL.
        if (column.kind == Kind::Text) {
            if (text.isEmpty()) continue;
            // A CP932 character takes at most two bytes, so a text of at most width/2 UTF-16 units
            // surely fits. Example: width 40 with 20 units is stored without truncateCp932.
            if (column.width > 0 && text.size() > column.width / 2)
                setText(truncateCp932(text, column.width));
            else
                setText(text);
            continue;
        }
        const QStringView trimmed = QStringView(text).trimmed();
        if (trimmed.isEmpty()) continue;
        switch (column.kind) {
            case Kind::Integer: {
                std::optional<qint64> number = plainInteger(trimmed, 9);
                // Forms plainInteger refuses but toInt reads still count. Example: "1234567890"
                // has ten digits, more than nine, yet fits an int, so it is taken.
                if (bool ok = false; !number && ((void)trimmed.toInt(&ok, 10), ok)) number = trimmed.toInt(nullptr, 10);
                if (!number) {
                    fail(kCsvNotAnInteger);
                } else if (isTaxCategory(column) && *number > kLastTaxCategory) {
                    // A category above the valid ones is cleared, as opening an older unit does.
                    ++tally_.clearedCategories;
                } else {
                    value.type = Type::Integer;
                    value.integer = *number;
                }
                break;
            }
            case Kind::Money:
                if (const auto yen = plainInteger(trimmed, 12)) {
                    value.type = Type::Integer;
                    value.integer = *yen;
                } else if (const std::optional<Money> amount = Money::parse(trimmed.toString())) {
                    if (amount->isWhole()) {
                        value.type = Type::Integer;
                        // Whole amounts are stored as whole yen, and fractions as a double.
                        value.integer = amount->units() / Money::kScale;
                    } else {
                        value.type = Type::Real;
                        value.real = amount->toDouble();
                    }
                } else {
                    fail(kCsvNotAnAmount);
                }
                break;
            case Kind::Real:
                if (bool ok = false; (void)trimmed.toDouble(&ok), ok) {
                    value.type = Type::Real;
                    value.real = trimmed.toDouble();
                } else {
                    fail(kCsvNotANumber);
                }
                break;
            case Kind::Date:
                // The exported form is tried first, without allocating a QDate; other forms go
                // through parseJournalCsvDate. Example: "2024/3/5" fails the first test and
                // becomes "2024-03-05". A year outside the journal's years fails as not a date.
                if (const QString iso = exportedDate(trimmed);
                    !iso.isEmpty() && withinJournalYears(iso.left(4).toInt()))
                    setText(iso);
                else if (const QDate date = parseJournalCsvDate(trimmed.toString());
                         date.isValid() && withinJournalYears(date.year()))
                    setText(date.toString(Qt::ISODate));
                else
                    fail(kCsvNotADate);
                break;
            case Kind::Text:
                break;
        }
    }
}

}  // namespace mdr

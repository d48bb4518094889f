#pragma once
// The data lines of a journal file, checked and converted to the values the journal stores, on
// a thread of their own: while the importing thread stores one batch of lines, the next ones are
// read and converted. The rules are those of JournalCsv.h (refused lines, conversions, the one
// notice, cleared tax categories).

#include "common/CsvReader.h"
#include "journal/JournalColumns.h"

#include <QStringList>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mdr {

// A value as it is bound: NULL, a whole number, a real or UTF-8 text.
struct StoredValue {
    enum class Type : unsigned char { Null, Integer, Real, Text };
    Type type = Type::Null;
    qint64 integer = 0;  // Integer; for Text its offset in the batch's text
    double real = 0;
    qint64 size = 0;  // Text: its bytes
};

// Lines converted together. A full batch holds kLines lines.
struct ConvertedLines {
    static constexpr int kLines = 4000;
    qsizetype width = 0;              // values per line
    std::vector<qint64> lineNumbers;  // the file's line of each line
    std::vector<StoredValue> values;  // width values per line
    std::string text;                 // the text values, one after the other
    qint64 position = 0;              // the bytes of the file read once the batch was made

    qsizetype lines() const { return static_cast<qsizetype>(lineNumbers.size()); }
    const StoredValue* line(qsizetype i) const { return values.data() + i * width; }
    std::string_view textOf(const StoredValue& value) const {
        return std::string_view(text).substr(static_cast<size_t>(value.integer), static_cast<size_t>(value.size));
    }
};

// What the reading found besides the lines, complete once every batch was taken.
struct LineTally {
    qint64 accepted = 0;
    qint64 skipped = 0;
    QStringList refusals;          // "N 行目: reason", in file order
    QString notice;                // the first conversion error, as the notice shows it
    qint64 clearedCategories = 0;  // tax categories above the last one stored as NULL
};

class JournalCsvLines {
public:
    // The lines come from `reader`, past its header; `expected` values per line, the first
    // `assigned` of them going to `columns`. `firstLine`, when it has values, is the first data
    // line, read already. The reading starts at once.
    JournalCsvLines(CsvFileReader& reader, CsvRecord firstLine, const std::vector<JournalColumn>& columns,
                    qsizetype expected, qsizetype assigned);
    // Stops the reading when the lines were not all taken.
    ~JournalCsvLines();
    JournalCsvLines(const JournalCsvLines&) = delete;
    JournalCsvLines& operator=(const JournalCsvLines&) = delete;

    // The next batch (waits for it), or nullptr after the last. An error of the reading is
    // thrown here. The batch is the caller's until it is handed back with done().
    ConvertedLines* next();
    // True when next() would return without waiting.
    bool ready();
    void done(ConvertedLines* lines);

    // Complete after next() returned nullptr.
    const LineTally& tally() const { return tally_; }

private:
    void read();
    void convertLine(const CsvRecord& record, ConvertedLines& lines);

    CsvFileReader& reader_;
    CsvRecord firstLine_;
    const std::vector<JournalColumn>& columns_;
    qsizetype expected_, assigned_;
    qsizetype snoColumn_ = -1, subNoColumn_ = -1;
    LineTally tally_;

    // Batches in turn: one being converted while another is stored.
    static constexpr int kBatches = 3;
    ConvertedLines batches_[kBatches];
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ConvertedLines*> free_, ready_;  // ready_ in file order
    bool finished_ = false, stopping_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace mdr

// The one CSV reader: encodings, line ends, quoting, blank lines and the line numbers it reports.

#include "common/CsvReader.h"

#include "common/Cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace mdr;

namespace {

// Records as "line:value|value" for compact expectations.
QStringList flatten(const QList<CsvRecord>& records) {
    QStringList out;
    for (const CsvRecord& record : records)
        out << QString::number(record.lineNumber) + QLatin1Char(':') + record.values.join(QLatin1Char('|'));
    return out;
}

}  // namespace

TEST(CsvReader, SplitsRecordsWhateverTheLineEnds) {
    struct Case {
        const char* name;
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {"CR LF", QStringLiteral("a,b\r\n1,2\r\n"), {"1:a|b", "2:1|2"}},
        {"LF only", QStringLiteral("a,b\n1,2\n3,4"), {"1:a|b", "2:1|2", "3:3|4"}},
        {"CR only", QStringLiteral("a,b\r1,2\r"), {"1:a|b", "2:1|2"}},
        {"blank line before the header", QStringLiteral("\r\n\r\na,b\r\n1,2\r\n"), {"3:a|b", "4:1|2"}},
        {"blank lines between and after", QStringLiteral("a,b\n\n1,2\n  \n\n"), {"1:a|b", "3:1|2"}},
        {"quoted comma and doubled quote", QStringLiteral("\"x,y\",\"say \"\"hi\"\"\"\n"), {"1:x,y|say \"hi\""}},
        {"quoted line break keeps later line numbers",
         QStringLiteral("h\r\n\"one\r\ntwo\",3\r\nz\r\n"),
         {"1:h", "2:one\r\ntwo|3", "4:z"}},
        {"empty values kept", QStringLiteral(",,\n\"\"\n"), {"1:||", "2:"}},
        {"trailing Ctrl-Z", QStringLiteral("a\r\n1\r\n\x1A"), {"1:a", "2:1"}},
        {"Ctrl-Z then a line break", QStringLiteral("a\n1\n\x1A\n"), {"1:a", "2:1"}},
        {"quote inside an unquoted value", QStringLiteral("ab\"c,d\"e,f\n"), {"1:abc,de|f"}},
        {"unterminated quote runs to the end", QStringLiteral("a,\"b\nc"), {"1:a|b\nc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flatten(parseCsv(c.text)), c.expected) << c.name;
        // Fed in two pieces split anywhere (a doubled quote, a CR LF, the final Ctrl-Z): the same.
        for (qsizetype at = 0; at <= c.text.size(); ++at) {
            QList<CsvRecord> records;
            CsvParser parser;
            auto take = [&](CsvRecord&& record) { records << std::move(record); };
            parser.feed(QStringView(c.text).first(at), false, take);
            parser.feed(QStringView(c.text).sliced(at), true, take);
            EXPECT_EQ(flatten(records), c.expected) << c.name << " split at " << at;
        }
    }
}

TEST(CsvReader, DecodesByMarkThenUtf8ThenCp932) {
    const QString text = QStringLiteral("科目,摘要");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Builds UTF-16 by hand after each byte-order mark: FF FE followed by low then high byte, and
    // FE FF followed by high then low byte.
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    for (QChar c : text) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    const Case cases[] = {
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-8 without mark", text.toUtf8()},
        {"UTF-16 LE", utf16le},
        {"UTF-16 BE", utf16be},
        {"CP932", cp932::encode(text)},
    };
    // Each encoding must decode to the same text. The case names give the order: byte-order mark
    // first, then UTF-8, then CP932.
    for (const Case& c : cases) EXPECT_EQ(decodeCsvBytes(c.bytes), text) << c.name;
    // A final Ctrl-Z byte goes before the code page could turn it into another character.
    EXPECT_EQ(decodeCsvBytes(cp932::encode(text) + "\r\n\x1A\r\n"), text + QStringLiteral("\r\n"));
}

TEST(CsvReader, FlagsEmbeddedNul) {
    // The NUL sits in the second record, so only that record is flagged.
    const QList<CsvRecord> records = parseCsv(QStringLiteral("a,b\n1,x") + QChar(u'\0') + QStringLiteral("y\n"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_FALSE(records[0].containsNul());
    EXPECT_TRUE(records[1].containsNul());
}

TEST(CsvReader, AFileReadPartByPartGivesTheRecordsOfTheWholeText) {
    // Larger than the part read at once, with values that run over line breaks and quotes.
    QString text = QStringLiteral("\"SNo\",\"摘要\"\r\n");
    // Each of the 20000 records has a doubled quote and a quoted CR LF, so each spans two lines.
    // With the header that makes 20001 records.
    for (int i = 1; i <= 20000; ++i) text += QStringLiteral("%1,\"取引 \"\"%1\"\"\r\n,二行目\"\r\n").arg(i);
    text += QStringLiteral("\x1A\r\n");
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-8 without mark", text.toUtf8()},
        {"CP932", cp932::encode(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        // The expected result is the whole-text parse, so the file reader must match it record for
        // record.
        const QStringList expected = flatten(parseCsv(decodeCsvBytes(c.bytes)));
        ASSERT_EQ(expected.size(), 20001);
        CsvFileReader reader(path);
        ASSERT_TRUE(reader.open());
        QList<CsvRecord> records;
        for (CsvRecord record; reader.next(record);) records << record;
        EXPECT_TRUE(reader.errorString().isEmpty());
        EXPECT_EQ(flatten(records), expected);
        // The text ends with Ctrl-Z CR LF in every case. The reader's position must stop those 3
        // bytes short of the file size.
        EXPECT_EQ(reader.position(), reader.size() - (c.bytes.endsWith("\x1A\r\n") ? 3 : 0));
    }
    // Opening a file that does not exist reports failure.
    EXPECT_FALSE(CsvFileReader(dir.filePath(QStringLiteral("missing.csv"))).open());
}

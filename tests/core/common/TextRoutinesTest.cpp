#include "common/Cp932.h"
#include "common/TextRoutines.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

const QString emoji = QStringLiteral("\U0001F600");  // a surrogate pair in UTF-16

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

TEST(Cp932, UsesTheWindowsCodePage) {
    // The Windows variant maps the full-width tilde and the NEC circled digits.
    EXPECT_EQ(cp932::encode(QStringLiteral("～")), QByteArray("\x81\x60"));
    EXPECT_EQ(cp932::encode(QStringLiteral("①")), QByteArray("\x87\x40"));
    EXPECT_EQ(cp932::encode(QStringLiteral("表\\")), QByteArray("\x95\x5c\x5c"));
    EXPECT_EQ(cp932::decode(QByteArray("\x95\x5c\x5c\xb1")), QStringLiteral("表\\ｱ"));
    const QString mixed = QStringLiteral("摘要ABCｱｲ髙～①");
    EXPECT_EQ(cp932::decode(cp932::encode(mixed)), mixed);
}

TEST(Cp932, CountsBytesAndReplacesWhatItCannotHold) {
    EXPECT_EQ(cp932::byteLength(QStringLiteral("摘要ABCｱ")), 8);
    EXPECT_EQ(cp932::byteLength(QString()), 0);
    EXPECT_EQ(cp932::encode(emoji + QStringLiteral("a")), QByteArray("?a"));
}

TEST(TextRoutines, truncateUtf16) {
    const QString plain40 = repeated(QStringLiteral("あ"), 40);
    const QString plain39 = repeated(QStringLiteral("あ"), 39);
    struct Case {
        QString text;
        qsizetype n;
        QString expected;
    };
    const Case cases[] = {
        {repeated(QStringLiteral("あ"), 50), 40, plain40},
        {plain39 + emoji + QStringLiteral("x"), 40, plain39},                   // 40th unit starts a pair
        {repeated(QStringLiteral("あ"), 38) + emoji + QStringLiteral("x"), 40,  // pair ends at 40: kept
         repeated(QStringLiteral("あ"), 38) + emoji},
        {plain39, 40, plain39},
        {plain40, 40, plain40},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(truncateUtf16(c.text, c.n), c.expected) << c.text.toStdString();
}

TEST(TextRoutines, truncateCp932) {
    struct Case {
        QString text;
        qsizetype n;
        QString expected;
    };
    const Case cases[] = {
        // A double-byte character that would be split at byte 40 is dropped.
        {QStringLiteral("a") + repeated(QStringLiteral("あ"), 20), 40,
         QStringLiteral("a") + repeated(QStringLiteral("あ"), 19)},
        {repeated(QStringLiteral("あ"), 21), 40, repeated(QStringLiteral("あ"), 20)},
        // The trail byte of "高" (8D 82) lies in the lead-byte range: only walking from the
        // start tells that byte 2 ends a character.
        {QStringLiteral("高高"), 2, QStringLiteral("高")},
        // Half-width katakana take one byte.
        {QStringLiteral("ｱｲｳ"), 2, QStringLiteral("ｱｲ")},
        {QStringLiteral("摘要"), 40, QStringLiteral("摘要")},
        {QStringLiteral("摘要"), 0, QString()},
        // A character the code page lacks is kept and counts as two bytes; never a "?".
        {emoji + QStringLiteral("あ"), 2, emoji},
        {emoji + QStringLiteral("あ"), 3, emoji},
        {QStringLiteral("a髙") + emoji, 5, QStringLiteral("a髙") + emoji},
        {QStringLiteral("?a"), 1, QStringLiteral("?")},
    };
    for (const Case& c : cases) EXPECT_EQ(truncateCp932(c.text, c.n), c.expected) << c.text.toStdString();
}

TEST(TextRoutines, removeSpaces) {
    EXPECT_EQ(removeSpaces(QStringLiteral(" 現　金 預\u3000金 ")), QStringLiteral("現金預金"));
    EXPECT_EQ(removeSpaces(QStringLiteral("\t売上\n")), QStringLiteral("\t売上\n"));
    EXPECT_EQ(removeSpaces(QStringLiteral("　 ")), QString());
}

TEST(TextRoutines, afterSlash) {
    const QString long120 = repeated(QStringLiteral("x"), 120);
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("　　売上高／純売上高"), QStringLiteral("　　純売上高")},
        {QStringLiteral("　　売上高"), QStringLiteral("　　売上高")},
        // Blanks are counted over the whole text, half-width ones first.
        {QStringLiteral("　a b／c　d "), QStringLiteral("  　　c　d ")},
        {QStringLiteral("仕入／"), QString()},
        {QStringLiteral("／a／b"), QStringLiteral("a／b")},
        {QStringLiteral("a／") + long120, repeated(QStringLiteral("x"), 100)},
        // The limit does not cut a surrogate pair in half.
        {QStringLiteral("a／") + repeated(QStringLiteral("x"), 99) + emoji, repeated(QStringLiteral("x"), 99)},
    };
    for (const Case& c : cases) EXPECT_EQ(afterSlash(c.text), c.expected) << c.text.toStdString();
}

}  // namespace
}  // namespace mdr

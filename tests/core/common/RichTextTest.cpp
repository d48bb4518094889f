// The note's rich text: a document written by another program (CP932 escapes split across a
// double-byte character, \u escapes with their replacements, skipped destinations, fields,
// escaped braces) read as text, and our own documents read back unchanged.

#include "common/RichText.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

using namespace mdr;

namespace {

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(MDR_FIXTURES "/notes/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

TEST(RichTextTest, ReadsADocumentOfAnotherProgram) {
    const QByteArray document = fixture("note-from-another-program.rtf");
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(richtext::isRichText(document));
    EXPECT_EQ(richtext::plainText(document), QStringLiteral("１．重要な会計方針\n"
                                                            "棚卸資産の評価基準は最終仕入原価法による。\n"
                                                            "２．固定資産の減価償却累計額　1,234,567円\n"
                                                            "設備は定額法 (straight-line)\n"
                                                            "あと資料\t3{1}"));
}

TEST(RichTextTest, SmallDocuments) {
    struct Case {
        const char* document;
        const char* text;
    };
    const Case cases[] = {
        {R"({\rtf1 a\line b})", "a\nb"},
        {R"({\rtf1{\*\unknown hidden}shown})", "shown"},
        {R"({\rtf1\uc0\u8364 x})", "€x"},            // no replacement to skip
        {R"({\rtf1{\uc1\u26085?}?})", "日?"},        // the skip ends with the group
        {R"({\rtf1\ansicpg1252 caf\'e9})", "café"},  // a single-byte code page
        {R"({\rtf1 a{\pict\bin4 {}\}x}b})", "ab"},   // binary data is skipped
        {R"({\rtf1 \'93\'fa\'96\'7b})", "日本"},
        {"plain \x93\xfa\x96\x7b\r\n\r\n", "plain 日本"},  // no RTF: CP932 text
        {R"({\rtf1 unclosed {\b group)", "unclosed group"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(richtext::plainText(QByteArray(c.document)), QString::fromUtf8(c.text)) << c.document;
}

TEST(RichTextTest, OurDocumentsReadBackUnchanged) {
    const QString texts[] = {
        QStringLiteral("１．重要な会計方針\n　棚卸資産は最終仕入原価法。\n\n金額 1,234円 {注} \\ 終"),
        QStringLiteral("髙橋 ① ㈱ €\U0001F600 ∑"),  // beyond CP932 and a surrogate pair
        QStringLiteral("tab\there"),
        QString(),
    };
    for (const QString& text : texts) {
        const QByteArray document = richtext::fromPlainText(text);
        EXPECT_TRUE(richtext::isRichText(document));
        EXPECT_EQ(richtext::plainText(document), text) << document.toStdString();
        EXPECT_TRUE(std::all_of(document.begin(), document.end(), [](char b) { return (b & 0x80) == 0; }))
            << "a 7-bit document";
    }
    EXPECT_TRUE(richtext::fromPlainText(QStringLiteral("日本")).contains("\\'93\\'fa\\'96\\'7b"));
    EXPECT_EQ(richtext::plainText(richtext::fromPlainText(QStringLiteral("a\r\nb\n\n"))), QStringLiteral("a\nb"));
}

}  // namespace

#pragma once
// Small tables in the previous release's file format, written by the fixture writer.

#include "maintenance/OldTableWriter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace mdr::test {

// One field of every type the reader knows, a multi-block memo, a compressed memo, a NULL row
// and a deleted row between live ones.
inline OldTableContents everyTypeTable() {
    using namespace oldtable;
    OldTableContents contents;
    contents.blobBlockSize = 64;
    contents.fields = {{QStringLiteral("名前"), kString, 0, 20},  {QStringLiteral("code"), kString, kSubFixedChar, 4},
                       {QStringLiteral("hizuke"), kDate},         {QStringLiteral("jikoku"), kTime},
                       {QStringLiteral("nichiji"), kTimeStamp},   {QStringLiteral("flag"), kBoolean},
                       {QStringLiteral("small"), kSmallInt},      {QStringLiteral("word"), kWord},
                       {QStringLiteral("num"), kInteger},         {QStringLiteral("big"), kLargeInt},
                       {QStringLiteral("ratio"), kFloat},         {QStringLiteral("kingaku"), kFloat, kSubCurrency},
                       {QStringLiteral("memo"), kBlob, kSubMemo}, {QStringLiteral("packed"), kBlob, kSubMemo, 0, 0, 6},
                       {QStringLiteral("raw"), kBytes, 0, 3}};
    const QString longMemo = QString(QStringLiteral("長い摘要のメモ")).repeated(30);
    contents.rows = {
        {{QStringLiteral("現金"), QStringLiteral("1110"), QDate(2025, 1, 2), QTime(13, 45, 6, 7),
          QDateTime(QDate(1970, 1, 1), QTime(0, 0)), true, -5, 65535, -123456, Q_INT64_C(9000000000000), 0.25, 1234.5,
          longMemo, longMemo, QByteArray("\x01\x02\x03", 3)}},
        {{QStringLiteral("消したもの"), QStringLiteral("9999")}, true},
        {{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, 0, 0, 0, 0, 0.0, -0.5,
          QStringLiteral("短い"), QVariant(), QVariant()}},
    };
    return contents;
}

}  // namespace mdr::test

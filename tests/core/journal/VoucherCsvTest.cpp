// Reading one voucher from a file in the journal's CSV layout.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "common/Cp932.h"
#include "journal/VoucherCsv.h"

namespace mdr {
namespace {

const QByteArray kHeader =
    "\"SNo\",\"Sub_No\",\"hizuke\",\"Lcode\",\"Rcode\",\"LHcode\",\"RHcode\",\"Lkingaku\",\"Rkingaku\",\"tekiyou1\","
    "\"tekiyou2\",\"LflgS\",\"RflgS\",\"FlgT\",\"FlgU\",\"FlgV\",\"FlgW\",\"cnect\",\"FlgX\",\"FlgY\",\"FlgZ\"\r\n";

struct File {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("v.csv"));
    explicit File(const QByteArray& bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

TEST(VoucherCsv, TakesNumberDateLinesAndFlagsInEveryEncoding) {
    const QString body = QStringLiteral(
        "7,1,\"2025/06/01\",\"5020\",\"\",\"\",\"\",1000,,\"仕入,東京\",\"\",3,,,,,,,,,\r\n"
        "7,,\"2025-06-01\",\"\",\"1110\",\"\",\"\",,1000,\"\",\"\",,,,1,2,3,4,5,,\r\n"
        "7,5,\"2025/6/1\",\"6100\",\"1110\",\"\",\"\",0,0,\"\",\"\",,,,,,,,,,\r\n");
    const QString text = QString::fromUtf8(kHeader) + body;
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QByteArray encodings[] = {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text.toUtf8(),
                                    QByteArray("\xFF\xFE") + QByteArray(utf16(text)), cp932::encode(text)};
    for (const QByteArray& bytes : encodings) {
        File file(bytes);
        QString error;
        std::optional<VoucherFile> voucher = readVoucherCsv(file.path, &error);
        ASSERT_TRUE(voucher) << error.toStdString();
        EXPECT_EQ(voucher->SNo, 7);
        EXPECT_EQ(voucher->date, QDate(2025, 6, 1));
        EXPECT_TRUE(voucher->adjustment);
        ASSERT_EQ(voucher->lines.size(), 3u);
        const VoucherFileLine& first = voucher->lines[0];
        EXPECT_EQ(first.position, 1);
        EXPECT_EQ(first.Lkingaku, Money::fromYen(1000));
        EXPECT_FALSE(first.Rkingaku.has_value());
        EXPECT_EQ(first.tekiyou1, QStringLiteral("仕入,東京"));  // a quoted comma is kept
        EXPECT_EQ(first.LflgS, QStringLiteral("3"));
        EXPECT_EQ(voucher->lines[1].position, 5);
        const VoucherFileLine& unnumbered = voucher->lines[2];
        EXPECT_EQ(unnumbered.position, 2);  // the first free position
        EXPECT_EQ(unnumbered.Rcode, QStringLiteral("1110"));
        EXPECT_EQ(unnumbered.FlgV, 2);
        EXPECT_EQ(unnumbered.FlgW, 3);
        EXPECT_EQ(unnumbered.cnect, 4);
        EXPECT_EQ(unnumbered.FlgX, 5);
    }
}

TEST(VoucherCsv, RefusesWhatIsNotOneVoucher) {
    const QByteArray line = "1,1,\"2025/06/01\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",,,,,,,,,,\r\n";
    QByteArray tooMany = kHeader;
    for (int i = 0; i < 21; ++i) tooMany += QByteArray(line).replace("1,1,", "1,,");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"header only", kHeader},
        {"a value too many", kHeader + QByteArray(line).replace("\r\n", ",\r\n")},
        {"two numbers", kHeader + line + QByteArray(line).replace("1,1,", "2,2,")},
        {"two dates", kHeader + line + QByteArray(line).replace("1,1,\"2025/06/01\"", "1,2,\"2025/06/02\"")},
        {"same line twice", kHeader + line + line},
        {"line 21", kHeader + QByteArray(line).replace("1,1,", "1,21,")},
        {"21 lines", tooMany},
        {"amount not a number", kHeader + QByteArray(line).replace(",100,100,", ",1O0,100,")},
        {"no date", kHeader + QByteArray(line).replace("2025/06/01", "")},
        {"date before 1900", kHeader + QByteArray(line).replace("2025/06/01", "1899/12/31")},
        {"amount of 10^13 yen", kHeader + QByteArray(line).replace(",100,100,", ",10000000000000,100,")},
        {"negative number", kHeader + QByteArray(line).replace("1,1,", "-1,1,")},
        {"NUL in a description", kHeader + QByteArray(line).replace(",\"\",\"\",", QByteArray(",\"a\0b\",\"\",", 10))},
    };
    for (const auto& c : cases) {
        File file(c.bytes);
        QString error;
        EXPECT_FALSE(readVoucherCsv(file.path, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

}  // namespace
}  // namespace mdr

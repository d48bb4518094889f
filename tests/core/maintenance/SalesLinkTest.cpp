// The sales-management link: import with the 20-line split by document, the counts, the link
// numbers written back, changes and deletions from the sales side, the two modes, and refusals
// that leave both sides as they were.

#include "maintenance/SalesLink.h"

#include "core/maintenance/MaintenanceFixture.h"
#include "maintenance/OldTableReader.h"
#include "maintenance/OldTableWriter.h"

#include <QDate>

using namespace mdr;
using namespace mdr::oldtable;

namespace {

// Drives SalesLink against a sales folder made here, whose Dat subfolder holds a two-company
// KanriMaster table and a SiwakeMeisai table that writeSales builds from Line values. Each run
// links company 001. Results are read from both sides as pipe-joined text: vouchers lists the
// unit's linked denpyou1 rows, and salesState lists the live sales rows. Between runs the sales
// file is changed with OldTableWriter.
struct Line {
    int document;
    QDate date;
    QString company = QStringLiteral("001");
    QString description = QStringLiteral("売上");
};

class SalesLinkTest : public test::MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        product = dir.file(QStringLiteral("sales"));
        QDir().mkpath(product + QStringLiteral("/Dat"));
        OldTableContents companies;
        companies.fields = {{QStringLiteral("会社コード"), kString, 0, 4},
                            {QStringLiteral("会社名１"), kString, 0, 40}};
        companies.rows = {{{QStringLiteral("001"), QStringLiteral("ミドリ商店")}},
                          {{QStringLiteral("002"), QStringLiteral("他社")}}};
        writeOldTable(product + QStringLiteral("/Dat/KanriMaster.dat"), companies);
    }

    QString salesFile() const { return product + QStringLiteral("/Dat/SiwakeMeisai.dat"); }

    // Every line starts unlinked: voucher number 0, no ledger date and update flag 1. 行番号 counts
    // from 1 in list order, and 管理番号 takes the Line's document.
    void writeSales(const QVector<Line>& lines, const QVector<QVector<quint16>>& indexes = {}) const {
        OldTableContents contents;
        contents.fields = {{QStringLiteral("会計伝票番号"), kInteger},
                           {QStringLiteral("会計伝票行番号"), kInteger},
                           {QStringLiteral("会計日付"), kDate},
                           {QStringLiteral("借方科目コード"), kString, 0, 4},
                           {QStringLiteral("貸方科目コード"), kString, 0, 4},
                           {QStringLiteral("借方金額"), kFloat, kSubCurrency},
                           {QStringLiteral("貸方金額"), kFloat, kSubCurrency},
                           {QStringLiteral("摘要"), kString, 0, 60},
                           {QStringLiteral("摘要２"), kString, 0, 60},
                           {QStringLiteral("借方消費税区分"), kSmallInt},
                           {QStringLiteral("貸方消費税区分"), kSmallInt},
                           {QStringLiteral("伝票日付"), kDate},
                           {QStringLiteral("管理番号"), kInteger},
                           {QStringLiteral("行番号"), kInteger},
                           {QStringLiteral("会社コード"), kString, 0, 4},
                           {QStringLiteral("更新区分"), kSmallInt}};
        int lineNumber = 0;
        for (const Line& l : lines)
            contents.rows.push_back(
                {{0, 0, QVariant(), QStringLiteral("1110"), QStringLiteral("4110"), 1000.0, 1000.0, l.description,
                  QVariant(), 1, 2, l.date, l.document, ++lineNumber, l.company, 1}});
        contents.indexes = indexes;
        writeOldTable(salesFile(), contents);
    }

    QStringList vouchers() const {
        Statement statement = workspace.unit.prepare(
            QStringLiteral("SELECT SNo, Sub_No, cnect, hizuke, Lcode, Rcode, Lkingaku, tekiyou1, LflgS FROM denpyou1 "
                           "WHERE cnect IS NOT NULL ORDER BY SNo, Sub_No"));
        QStringList lines;
        while (statement.step()) {
            QStringList fields;
            for (int i = 0; i < statement.columnCount(); ++i) fields << statement.text(i);
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    }

    // 会計伝票番号, 会計日付 and 更新区分 of every live sales line.
    QStringList salesState() const {
        const OldTable table = readOldTable(salesFile());
        QStringList lines;
        for (const OldRow& row : table.rows)
            lines << QStringLiteral("%1|%2|%3")
                         .arg(row.values[0].toString(), row.values[2].toDate().toString(Qt::ISODate),
                              row.values[15].toString());
        return lines;
    }

    SalesLinkResult run(SalesLink::Mode mode) { return SalesLink(workspace).run(product, QStringLiteral("001"), mode); }
    static QString counts(const SalesLinkResult& r) {
        // The counts read deleted/entered/corrected.
        return QStringLiteral("%1/%2/%3").arg(r.counts.deleted).arg(r.counts.entered).arg(r.counts.corrected);
    }

    QString product;
};

TEST_F(SalesLinkTest, ImportsSplitsByDocumentAndTwentyLinesAndLinksBothSides) {
    // There are 25 lines of document 100, one of 101, one for company 002 and one dated outside
    // the unit's year. Only the first 26 are imported.
    QVector<Line> lines(25, Line{100, QDate(2025, 5, 1)});
    lines << Line{101, QDate(2025, 5, 2)} << Line{102, QDate(2025, 5, 3), QStringLiteral("002")}
          << Line{103, QDate(2026, 1, 1)};
    writeSales(lines);
    const SalesLinkResult first = run(SalesLink::Mode::Normal);
    ASSERT_TRUE(first.outcome.ok()) << first.outcome.message.toStdString();
    EXPECT_EQ(counts(first), QStringLiteral("0/26/0"));

    const QStringList imported = vouchers();
    ASSERT_EQ(imported.size(), 26);
    EXPECT_EQ(imported[0], QStringLiteral("3|1|1|2025-05-01|1110|4110|1000|売上|1"));
    EXPECT_TRUE(imported[19].startsWith(QStringLiteral("3|20|20|")));
    EXPECT_TRUE(imported[20].startsWith(QStringLiteral("4|1|21|")));
    EXPECT_TRUE(imported[24].startsWith(QStringLiteral("4|5|25|")));
    EXPECT_TRUE(imported[25].startsWith(QStringLiteral("5|1|26|2025-05-02|")));

    const QStringList sales = salesState();
    // The link writes back the voucher number equal to cnect, fills the ledger date and sets the
    // flag to 0. Skipped lines keep 0, no date and flag 1.
    EXPECT_EQ(sales[0], QStringLiteral("1|2025-05-01|0"));
    EXPECT_EQ(sales[25], QStringLiteral("26|2025-05-02|0"));
    EXPECT_EQ(sales[26], QStringLiteral("0||1"));  // another company
    EXPECT_EQ(sales[27], QStringLiteral("0||1"));  // another year

    // Normal mode again finds every line linked; the unconditional mode imports them once more.
    EXPECT_EQ(counts(run(SalesLink::Mode::Normal)), QStringLiteral("0/0/0"));
    EXPECT_EQ(vouchers().size(), 26);
    EXPECT_EQ(counts(run(SalesLink::Mode::Unconditional)), QStringLiteral("0/26/0"));
    EXPECT_EQ(vouchers().size(), 52);
}

TEST_F(SalesLinkTest, ChangesAndDeletionsFromTheSalesSide) {
    const QString tooLong = QStringLiteral("a") + QString(25, QChar(0x3042));  // 1 + 50 bytes
    writeSales({Line{100, QDate(2025, 5, 1)}, Line{100, QDate(2025, 5, 1)},
                Line{101, QDate(2025, 5, 2), QStringLiteral("001"), tooLong}});
    ASSERT_EQ(counts(run(SalesLink::Mode::Normal)), QStringLiteral("0/3/0"));
    // The third description is cut to 39 bytes: a 40th byte would split a character.
    EXPECT_TRUE(vouchers()[2].contains(QStringLiteral("|a") + QString(19, QChar(0x3042)) + QStringLiteral("|")));

    const OldTableWriter writer(salesFile());
    // Flag 1 on a linked line marks a correction, and flag 2 marks a deletion, hence 1 deleted, 0
    // entered and 1 corrected.
    writer.updateRow(1, {{QStringLiteral("借方金額"), 999.0}, {QStringLiteral("更新区分"), 1}});
    writer.updateRow(2, {{QStringLiteral("更新区分"), 2}});
    const SalesLinkResult result = run(SalesLink::Mode::Normal);
    ASSERT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
    EXPECT_EQ(counts(result), QStringLiteral("1/0/1"));
    const QStringList lines = vouchers();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("3|1|1|2025-05-01|1110|4110|999|"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("4|1|3|")));
    EXPECT_EQ(salesState(), (QStringList{"1|2025-05-01|0", "3|2025-05-02|0"}));
}

TEST_F(SalesLinkTest, RefusedSalesChangesLeaveBothSidesAsTheyWere) {
    // The link number is an index key here: nothing may be written.
    writeSales({Line{100, QDate(2025, 5, 1)}}, {{1}});
    QFile file(salesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const SalesLinkResult result = run(SalesLink::Mode::Normal);
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
    EXPECT_TRUE(result.outcome.message.contains(QStringLiteral("索引のキー")));
    EXPECT_TRUE(vouchers().isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SalesLinkTest, CompaniesFolderRuleAndStoredFolder) {
    SalesLink link(workspace);
    const QVector<SalesCompany> list = link.companies(product);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("ミドリ商店"));
    // A folder without the sales tables gives an empty list rather than an error.
    EXPECT_TRUE(link.companies(dir.file(QStringLiteral("nowhere"))).isEmpty());

    // Access is refused only for the folder under Program Files combined with the first executable
    // name. The other executable name, or another folder, is allowed.
    EXPECT_TRUE(SalesLink::accessRefused(QStringLiteral("C:\\Program Files\\販売管理システム"), "mdrE5.exe"));
    EXPECT_FALSE(SalesLink::accessRefused(QStringLiteral("C:\\Program Files\\販売管理システム"), "mdrE5_ad.exe"));
    EXPECT_FALSE(SalesLink::accessRefused(QStringLiteral("D:\\販売"), "mdrE5.exe"));

    // Before storeFolder is called, the stored folder reads as the Program Files path. After it is
    // called, the given folder is returned.
    EXPECT_EQ(link.storedFolder(), QStringLiteral("C:\\Program Files\\販売管理システム"));
    link.storeFolder(product);
    EXPECT_EQ(link.storedFolder(), product);
}

}  // namespace

// The account editor's two lists laid out into pages, and every printed report written as a PDF
// and read back for its title and captions.

#include "core/reports/ReportFixture.h"
#include "print/Render.h"
#include "print/reports/AccountListReport.h"
#include "print/reports/JournalBookReport.h"
#include "print/reports/SubAccountListReport.h"
#include "print/reports/VoucherSheetReport.h"
#include "ui/print/PdfText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mdr::print {
namespace {

using test::ReportFixture;

const QStringList kAccountCaptions{"科目コード", "科　目　名", "flgA", "消費税", "flgB", "flgC", "小科目", "補助科目"};
const QStringList kSubAccountCaptions{"科目コード", "科　目　名", "補助科目コード", "補助科目名"};

TEST(ChartListReportTest, AccountListShowsItsColumnsOnEveryPageAndTheChartInCodeOrder) {
    ReportFixture fx;
    // A tax hint and a sub-account flag on 6100, so that every column has a value.
    fx.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1, FlgD = 1 WHERE code = '6100'"));
    const PrintResult result = runAccountListPrint(fx.unit);
    ASSERT_EQ(result.outcome.kind, Outcome::Kind::Done);
    const LaidOutReport& doc = result.doc;
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(doc.paper, Paper::A4);
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    EXPECT_EQ(doc.pages[0].textList().first(), QStringLiteral("勘定科目一覧表"));
    for (const LaidOutPage& page : doc.pages) {
        const QStringList texts = page.textList();
        const qsizetype at = texts.indexOf(kAccountCaptions.first());
        ASSERT_GE(at, 0);
        EXPECT_EQ(texts.mid(at, kAccountCaptions.size()), kAccountCaptions);
    }
    // code, 科目名, FlgA, FlgF, FlgB, FlgC, FlgE, FlgD: the order of the captions, not of the table.
    QStringList all;
    for (const LaidOutPage& page : doc.pages) all += page.textList();
    // 6100 has no FlgE: nothing is printed between its FlgC and its FlgD.
    EXPECT_EQ(all.mid(all.indexOf(QStringLiteral("6100")), 7),
              (QStringList{"6100", "　　消　耗　品　費", "0", "1", "2", "0", "1"}));
    EXPECT_EQ(all.mid(all.indexOf(QStringLiteral("1110")), 6),
              (QStringList{"1110", "　　　現　　金", "0", "1", "0", "1"}));
    EXPECT_LT(all.indexOf(QStringLiteral("1110")), all.indexOf(QStringLiteral("4010")));
    EXPECT_LT(all.indexOf(QStringLiteral("4010")), all.indexOf(QStringLiteral("6100")));
    int rows = 0;
    for (const LaidOutPage& page : doc.pages) rows += int(page.rows.size());
    EXPECT_EQ(rows, fx.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM kamoku")).toInt());
}

TEST(ChartListReportTest, SubAccountListShowsEachSubAccountWithItsAccount) {
    ReportFixture fx;
    EXPECT_EQ(runSubAccountListPrint(fx.unit).outcome.message, QString::fromUtf8(kNothingToPrint));
    fx.unit.exec(
        QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES "
                       "('1120', '002', 'B銀行'), ('1120', '001', 'A銀行')"));
    const PrintResult result = runSubAccountListPrint(fx.unit);
    ASSERT_EQ(result.doc.pageCount(), 1);
    const QStringList texts = result.doc.pages[0].textList();
    EXPECT_EQ(texts.first(), QStringLiteral("補助科目一覧表"));
    EXPECT_EQ(texts.mid(texts.indexOf(kSubAccountCaptions.first()), 12),
              (kSubAccountCaptions +
               QStringList{"1120", "　　　普通預金１", "001", "A銀行", "1120", "　　　普通預金１", "002", "B銀行"}));
}

TEST(ReportPdfTest, EachReportWritesAPdfShowingItsTitleAndCaptions) {
    ReportFixture fx;
    fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2});
    fx.unit.exec(
        QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '001', 'A銀行')"));
    VoucherPrintRequest vouchers;
    vouchers.from = QDate(2025, 4, 1);
    vouchers.to = QDate(2025, 4, 30);
    const struct {
        const char* file;
        PrintResult result;
        QStringList expected;
    } reports[] = {
        {"accounts.pdf", runAccountListPrint(fx.unit), QStringList{"勘定科目一覧表"} + kAccountCaptions},
        {"subaccounts.pdf", runSubAccountListPrint(fx.unit), QStringList{"補助科目一覧表"} + kSubAccountCaptions},
        {"vouchers.pdf",
         runVoucherPrint(fx.master, fx.unit, fx.workspace.state, vouchers),
         {"振替伝票", "伝票番号　1-1", "令和07年04月01日", "金　　額", "借方科目", "補助科目", "貸方科目", "摘　要　名",
          "合　　　計", "経理", "税込み金額"}},
        {"journal.pdf",
         runJournalBookPrint(fx.master, fx.unit, fx.workspace.state, QDate(2025, 4, 1), QDate(2025, 4, 30), 0),
         {"仕訳伝票", "2025年04月01日", "2025年04月30日", "日　　　付", "伝票番号", "借方科目", "貸方科目",
          "摘　要　名", "日　合　計", "税込み金額"}},
    };
    QTemporaryDir dir;
    for (const auto& report : reports) {
        SCOPED_TRACE(report.file);
        ASSERT_EQ(report.result.outcome.kind, Outcome::Kind::Done);
        const QString path = dir.filePath(QString::fromLatin1(report.file));
        ASSERT_TRUE(writePdf(path, report.result.doc).ok());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        // The writer splits a text where its script changes (科目|コード) and draws a bold one
        // twice: the texts are looked for in the whole of what the file shows.
        const QString shown = normalizedTexts(pdfTextRuns(pdf)).join(QString());
        for (const QString& text : normalizedTexts(report.expected))
            EXPECT_TRUE(shown.contains(text)) << text.toStdString();
    }
}

}  // namespace
}  // namespace mdr::print

/*
 * Tests that a laid-out report reaches each output: renderPage paints fills, rules and text at
 * their laid-out millimetre positions, writePdf embeds a font subset and every page, a write into
 * a missing folder is an error, and previewReport shows all pages on the report's paper. One
 * trial-balance definition and its row builder feed every test. The preview test hands
 * previewReport a callback that inspects the dialog and returns a result in place of the user
 * closing it.
 */
#include "print/Preview.h"
#include "ui/print/PdfText.h"

#include <QDialog>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace mdr::print {
namespace {

const QColor kGrey(0xE0, 0xE0, 0xE0);

// A small trial balance: a grey heading row, accounts, a closing rule and page numbers.
ReportDefinition trialBalance(Orientation orientation = Orientation::Portrait) {
    ReportDefinition report;
    report.name = QStringLiteral("試算表");
    // The 15 mm left margin is where the pixel test expects the rule left of the detail rows.
    report.page = {Paper::A4, orientation, {15, 10, 15, 10}};
    report.title.height = 12;
    report.title << Cell::text({0, 0, 180, 10}, QStringLiteral("令和07 年度試算表（貸借対照表）")).size(14).center();
    report.pageHeader.height = 7;
    report.pageHeader << Cell::text({0, 0, 60, 7}, QStringLiteral("借　　　方")).center().frame()
                      << Cell::text({60, 0, 30, 7}, QStringLiteral("残　額")).center().frame();
    report.detail.height = 6;
    report.detail << Cell::field({0, 0, 60, 6}, QStringLiteral("科目名")).frame(Qt::LeftEdge | Qt::RightEdge)
                  << Cell::field({60, 0, 30, 6}, QStringLiteral("残高合計"), Format::number(QStringLiteral("%2.0n")))
                         .right()
                         .frame(Qt::RightEdge);
    // Only rows with FlgA 3 are shaded; trialBalanceRows gives that flag to its first row alone,
    // so the first page holds exactly one grey fill.
    report.detail.style = [](const RowContext& row, BandStyle& style) {
        if (row.value(QStringLiteral("FlgA")).toInt() == 3) style.background = kGrey;
    };
    report.summary.height = 2;
    report.summary << Cell::hline(0, 0, 90, 0.4);
    report.pageFooter.height = 6;
    report.pageFooter << Cell::text({0, 0, 90, 6}, QStringLiteral("{page} / {pages}")).center();
    return report;
}

// The first row is a heading with no amount; the others are accounts worth 1000 times their
// number, so a count of 3 gives 流動資産, then amounts 1000 and 2000.
QVector<QVariantMap> trialBalanceRows(int count) {
    QVector<QVariantMap> rows;
    rows.push_back({{QStringLiteral("科目名"), QStringLiteral("流動資産")}, {QStringLiteral("FlgA"), 3}});
    for (int i = 1; i < count; ++i)
        rows.push_back({{QStringLiteral("科目名"), QStringLiteral("現金預金%1").arg(i)},
                        {QStringLiteral("残高合計"), 1000 * i},
                        {QStringLiteral("FlgA"), 0}});
    return rows;
}

TEST(ReportRenderTest, PaintsFillsRulesAndTextWhereTheyWereLaidOut) {
    const LaidOutReport doc = layoutReport(trialBalance(), trialBalanceRows(3));
    const int dpi = 200;
    const QImage image = renderPage(doc, 0, dpi);
    // A4 at 200 dpi: 210 / 25.4 × 200 ≈ 1653.5, rounded to 1654 pixels wide; 297 mm gives 2339
    // high.
    EXPECT_EQ(image.width(), qRound(210 / 25.4 * dpi));
    EXPECT_EQ(image.height(), qRound(297 / 25.4 * dpi));
    // Millimetres to pixels at the same dpi, rounded to whole pixels.
    auto dots = [dpi](QPointF mm) { return (mm * dpi / 25.4).toPoint(); };

    const LaidOutPage& page = doc.pages[0];
    ASSERT_EQ(page.fills.size(), 1);
    // A point of the grey row right of its text is grey.
    const QRectF grey = page.fills[0].rect;
    EXPECT_EQ(QColor(image.pixel(dots({grey.left() + 45, grey.center().y()}))), kGrey);
    // Lowest grey value in a square of 2 × reach + 1 pixels; with reach 2 that is 5 pixels, about
    // 0.6 mm.
    auto darkestAround = [&](QPoint centre, int reach) {
        int darkest = 255;
        for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
            for (int x = centre.x() - reach; x <= centre.x() + reach; ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    // The rule left of the detail rows (rows from 29 to 47 mm) is drawn at the left margin.
    EXPECT_LT(darkestAround(dots({15, 40}), 2), 100);
    // Two millimetres further left must be fully white, so a rule drawn too wide or too far left
    // fails.
    EXPECT_EQ(darkestAround(dots({13, 40}), 2), 255);

    // Each text leaves dark pixels inside its own rectangle.
    for (const QString& text : {QStringLiteral("流動資産"), QStringLiteral("2,000"), QStringLiteral("1 / 1")}) {
        const TextItem* item = page.findText(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        const QRect area(dots(item->rect.topLeft()), dots(item->rect.bottomRight()));
        int darkest = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
        EXPECT_LT(darkest, 100) << text.toStdString();
    }
    // Outside the printed area the paper stays white.
    EXPECT_EQ(image.pixel(dots({5, 5})), qRgb(255, 255, 255));
}

TEST(ReportRenderTest, WritesAPdfWithEmbeddedJapaneseFontAndEveryPage) {
    QTemporaryDir dir;
    // Eighty rows need two pages, so the PDF checks cover more than one page.
    const LaidOutReport doc = layoutReport(trialBalance(), trialBalanceRows(80));
    ASSERT_EQ(doc.pageCount(), 2);
    const QString path = dir.filePath(QStringLiteral("試算表.pdf"));

    const Outcome outcome = writePdf(path, doc);
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_GT(pdf.size(), 10000);
    const QString text = QString::fromLatin1(pdf);
    // Page objects only: the character after Page must not be s, which leaves out the /Pages tree
    // node.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
    // The font travels with the file, as a subset.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("/FontName\\s*/[A-Z]+\\+IPAexGothic"))));
    EXPECT_TRUE(text.contains(QStringLiteral("/FontFile2")));
    // A4 portrait in points.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("/MediaBox\\s*\\[0 0 59[45][.0-9]* 84[12][.0-9]*\\]"))));

    // Read back, the PDF shows the laid-out texts of both pages in order. Compared in their
    // compatibility forms: where the font draws several code points with one glyph (金 and the
    // radical ⾦, a blank and a tab) the PDF's map names the lowest of them.
    auto normalized = [](QStringList texts) {
        for (QString& text : texts)
            text = text.normalized(QString::NormalizationForm_KC).replace(QLatin1Char('\t'), QLatin1Char(' '));
        return texts;
    };
    const QStringList laidOut = doc.pages[0].textList() + doc.pages[1].textList();
    // Both lists keep their order, so a text that is missing, doubled or moved to another object
    // fails the comparison.
    EXPECT_EQ(normalized(pdfTextRuns(pdf)), normalized(laidOut));
}

TEST(ReportRenderTest, PdfThatCannotBeWrittenIsAnError) {
    QTemporaryDir dir;
    // The folder 無い is never created in the temporary directory, so the write must fail and leave
    // no file.
    const QString path = dir.filePath(QStringLiteral("無い/試算表.pdf"));
    const Outcome outcome = writePdf(path, layoutReport(trialBalance(), trialBalanceRows(2)));
    EXPECT_EQ(outcome.kind, Outcome::Kind::Error);
    EXPECT_TRUE(outcome.message.contains(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportRenderTest, PreviewShowsEveryPageOnTheReportsPaper) {
    const LaidOutReport doc = layoutReport(trialBalance(Orientation::Landscape), trialBalanceRows(50));
    ASSERT_EQ(doc.pageCount(), 2);
    int shownPages = -1;
    QPageLayout::Orientation shownOrientation = QPageLayout::Portrait;
    QString title;
    // The dialog is handed to the callback instead of being run; -1 comes back when the dialog or
    // its preview widget is not found, which fails the result check.
    const int result = previewReport(nullptr, doc, [&](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview) return -1;
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        if (!widget) return -1;
        // Generates the preview pages so that pageCount counts them.
        widget->updatePreview();
        shownPages = widget->pageCount();
        shownOrientation = preview->printer()->pageLayout().orientation();
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(shownPages, 2);
    EXPECT_EQ(shownOrientation, QPageLayout::Landscape);
    EXPECT_EQ(title, QStringLiteral("試算表"));
}

}  // namespace
}  // namespace mdr::print

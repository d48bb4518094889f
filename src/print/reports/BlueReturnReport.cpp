#include "BlueReturnReport.h"

#include "../Layout.h"
#include "common/EraDates.h"
#include "store/Workspace.h"

namespace mdr::print {

namespace {

constexpr double kWidth = 190;  // A4 portrait inside 10 mm side margins
constexpr double kPageHeight = 277;
const QColor kCaptionFill(0xF2, 0xF2, 0xF2);

QString amountText(const std::optional<Money>& amount) { return amount ? amount->format(true) : QString(); }

QString monthDay(QDate date) {
    return date.isValid() ? QStringLiteral("%1月%2日").arg(date.month()).arg(date.day()) : QString();
}

// One page drawn into the title band of a one-row report.
class FormPage {
public:
    explicit FormPage(const QString& name) {
        report.name = name;
        report.page = {Paper::A4, Orientation::Portrait, {10, 10, 10, 10}};
        report.title.height = kPageHeight;
    }

    ReportDefinition report;

    Cell& text(double x, double y, double w, double h, const QString& text, double points = 8) {
        report.title << Cell::text({x, y, w, h}, text).size(points).shrink();
        return report.title.cells.last();
    }
    // A framed caption cell, shaded.
    Cell& caption(double x, double y, double w, double h, const QString& text, double points = 8) {
        report.title << Cell::text({x, y, w, h}, text).size(points).center().frame().fill(kCaptionFill).wrap();
        return report.title.cells.last();
    }
    // A framed cell holding a text.
    Cell& boxed(double x, double y, double w, double h, const QString& text, double points = 8) {
        report.title << Cell::text({x, y, w, h}, text).size(points).frame().shrink();
        return report.title.cells.last();
    }
    void amount(double x, double y, double w, double h, const std::optional<Money>& value, double points = 9) {
        report.title << Cell::text({x, y, w, h}, amountText(value)).size(points).right().frame().shrink();
    }
    // A caption standing upright: one character a line.
    void upright(double x, double y, double w, double h, const QString& text) {
        QStringList chars;
        for (const QChar c : text) chars << QString(c);
        report.title << Cell::text({x, y, w, h}, chars.join(QLatin1Char('\n')))
                            .size(7.5)
                            .center()
                            .frame()
                            .fill(kCaptionFill)
                            .shrink();
    }
    void box(double x, double y, double w, double h, double width = 0.2) {
        report.title << Cell::box({x, y, w, h}, width);
    }

    LaidOutReport laidOut() const { return layoutReport(report, QVector<QVariantMap>{QVariantMap()}); }
};

QString periodText(const BlueReturnForm& form) {
    return QStringLiteral("自 %1　至 %2").arg(monthDay(form.from), monthDay(form.to));
}

void pageTitle(FormPage& page, const BlueReturnForm& form, const QString& subtitle, int number) {
    page.text(0, 0, 40, 7, blueReturnYearText(form.year), 11).bold();
    page.text(40, 0, 110, 7, QString::fromUtf8(kBlueReturnTitle), 14).bold().center();
    page.text(150, 0, 40, 7, QStringLiteral("（%1 / 4）").arg(number), 8).right();
    page.text(0, 8, 120, 6, subtitle, 11).bold();
    page.caption(120, 8, 20, 6, QStringLiteral("氏名"));
    page.boxed(140, 8, 50, 6, form.particulars.name, 9);
}

// One boxed line of page 1: its circled number, caption and amount.
void incomeLine(FormPage& page, const BlueReturnLine& line, double x, double y, double captionX, double h) {
    constexpr double kNumber = 6, kAmount = 26, kColumnEnd = 62;
    const double amountX = x + kColumnEnd - kAmount;
    page.boxed(captionX, y, kNumber, h, circledNumber(line.number), 8).center();
    page.report.title << Cell::text({captionX + kNumber, y, amountX - captionX - kNumber, h}, line.caption)
                             .size(line.caption.size() > 9 ? 7 : 8)
                             .frame()
                             .wrap();
    page.amount(amountX, y, kAmount, h, line.amount);
}

// The block of the proprietor's particulars at the head of page 1.
void particulars(FormPage& page, const BlueReturnParticulars& proprietor, double y) {
    const QString rows[][2] = {{QStringLiteral("住所"), proprietor.address},
                               {QStringLiteral("事業所所在地"), QString()},
                               {QStringLiteral("業種名"), QString()}};
    const QString right[][2] = {{QStringLiteral("氏名"), proprietor.name},
                                {QStringLiteral("屋号"), proprietor.tradeName},
                                {QStringLiteral("電話番号"), proprietor.telephone}};
    for (int row = 0; row < 3; ++row) {
        page.caption(0, y + row * 6, 22, 6, rows[row][0], 7.5);
        page.boxed(22, y + row * 6, 80, 6, rows[row][1], 9);
        page.caption(102, y + row * 6, 18, 6, right[row][0], 7.5);
        page.boxed(120, y + row * 6, 70, 6, right[row][1], 9);
    }
    page.box(0, y, kWidth, 18, 0.5);
}

LaidOutReport incomePage(const BlueReturnForm& form) {
    FormPage page(QString::fromUtf8(kBlueReturnTitle));
    page.text(0, 0, 40, 7, blueReturnYearText(form.year), 11).bold();
    page.text(40, 0, 110, 7, QString::fromUtf8(kBlueReturnTitle), 14).bold().center();
    page.text(150, 0, 40, 7, QStringLiteral("（1 / 4）"), 8).right();
    particulars(page, form.particulars, 9);
    page.text(0, 29, 60, 7, QStringLiteral("損　益　計　算　書"), 11).bold();
    page.text(60, 29, 90, 7, periodText(form), 9).center();
    page.text(150, 29, 40, 7, QStringLiteral("（単位：円）"), 8).right();

    const std::vector<BlueReturnLine> lines = form.page(1);
    auto at = [&](int number) -> const BlueReturnLine& { return lines.at(number - 1); };
    constexpr double kTop = 37, kRow = 13, kGroup = 6, kColumn = 64;

    // Column 1: 売上, 売上原価, 差引金額, then the first expenses.
    double y = kTop;
    incomeLine(page, at(1), 0, y, 0, kRow);
    y += kRow;
    page.upright(0, y, kGroup, 5 * kRow, QStringLiteral("売上原価"));
    for (int n = 2; n <= 6; ++n, y += kRow) incomeLine(page, at(n), 0, y, kGroup, kRow);
    incomeLine(page, at(7), 0, y, 0, kRow);
    y += kRow;
    page.upright(0, y, kGroup, 10 * kRow, QStringLiteral("経費"));
    for (int n = 8; n <= 17; ++n, y += kRow) incomeLine(page, at(n), 0, y, kGroup, kRow);
    page.box(0, kTop, 62, y - kTop, 0.5);

    // Column 2: the other expenses, 計 and 差引金額.
    y = kTop;
    page.upright(kColumn, y, kGroup, 15 * kRow, QStringLiteral("経費"));
    for (int n = 18; n <= 32; ++n, y += kRow) incomeLine(page, at(n), kColumn, y, kColumn + kGroup, kRow);
    incomeLine(page, at(33), kColumn, y, kColumn, kRow);
    page.box(kColumn, kTop, 62, y + kRow - kTop, 0.5);

    // Column 3: 各種引当金・準備金等 and the income.
    y = kTop;
    const double x3 = 2 * kColumn;
    page.upright(x3, y, kGroup, 7 * kRow, QStringLiteral("各種引当金・準備金等"));
    page.upright(x3 + kGroup, y, kGroup, 3 * kRow, QStringLiteral("繰戻額等"));
    for (int n = 34; n <= 36; ++n, y += kRow) incomeLine(page, at(n), x3, y, x3 + 2 * kGroup, kRow);
    page.upright(x3 + kGroup, y, kGroup, 4 * kRow, QStringLiteral("繰入額等"));
    for (int n = 37; n <= 40; ++n, y += kRow) incomeLine(page, at(n), x3, y, x3 + 2 * kGroup, kRow);
    for (int n = 41; n <= 43; ++n, y += kRow) incomeLine(page, at(n), x3, y, x3, kRow);
    page.box(x3, kTop, 62, y - kTop, 0.5);
    page.text(x3, y + 2, 62, 24,
              QStringLiteral("④＝②＋③　⑥＝④－⑤\n⑦＝①－⑥　㉜＝⑧～㉛の計\n㉝＝⑦－㉜　㊶＝㉝＋㊱－㊵\n"
                             "㊷は青色申告特別控除額の計算（２ページ）の③\n㊸＝㊶－㊷"),
              7.5)
        .wrap();
    return page.laidOut();
}

// A framed table of people or payees: captions, their rows (caption and amount in the columns
// `amountColumns`) and blank rows up to `least`.
double payeeTable(FormPage& page, double y, const QString& title, const QStringList& captions,
                  const QVector<double>& widths, const QVector<int>& amountColumns,
                  const std::vector<BlueReturnLine>& lines, const QString& key, int least, double rowHeight) {
    page.text(0, y, 120, 7, title, 10).bold();
    y += 7;
    double x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        page.caption(x, y, widths[c], 10, captions.at(c), 7.5);
        x += widths[c];
    }
    y += 10;
    int rows = 0;
    Money total;
    const auto row = [&](const BlueReturnLine* line) {
        double cx = 0;
        for (int c = 0; c < widths.size(); ++c) {
            if (line && c == 0)
                page.boxed(cx, y, widths[c], rowHeight, line->caption, 9);
            else if (line && amountColumns.contains(c))
                page.amount(cx, y, widths[c], rowHeight, line->amount);
            else
                page.boxed(cx, y, widths[c], rowHeight, QString());
            cx += widths[c];
        }
        y += rowHeight;
        ++rows;
    };
    for (const BlueReturnLine& line : lines)
        if (line.key == key) {
            row(&line);
            if (line.amount) total += *line.amount;
        }
    while (rows < least) row(nullptr);
    page.caption(0, y, widths[0], rowHeight, QStringLiteral("計"));
    x = widths[0];
    for (int c = 1; c < widths.size(); ++c) {
        if (amountColumns.contains(c))
            page.amount(x, y, widths[c], rowHeight, total);
        else
            page.boxed(x, y, widths[c], rowHeight, QString());
        x += widths[c];
    }
    return y + rowHeight + 6;
}

LaidOutReport monthsPage(const BlueReturnForm& form) {
    FormPage page(QString::fromUtf8(kBlueReturnTitle));
    pageTitle(page, form, QStringLiteral("月別売上（収入）金額及び仕入金額"), 2);
    page.text(150, 15, 40, 6, QStringLiteral("（単位：円）"), 8).right();
    const std::vector<BlueReturnLine> lines = form.page(2);
    constexpr double kTop = 23, kRow = 7.6, kMonth = 26, kAmount = 40;
    page.caption(0, kTop, kMonth, kRow, QStringLiteral("月"));
    page.caption(kMonth, kTop, kAmount, kRow, QStringLiteral("売上（収入）金額"));
    page.caption(kMonth + kAmount, kTop, kAmount, kRow, QStringLiteral("仕入金額"));
    double y = kTop + kRow;
    for (const BlueReturnLine& line : lines) {
        if (line.number > 15 || line.key.endsWith(QLatin1String("Payee"))) continue;
        page.boxed(0, y, kMonth, kRow, line.caption, 9).center();
        page.amount(kMonth, y, kAmount, kRow, line.amount);
        if (line.number == 13 || line.number == 14)
            page.boxed(kMonth + kAmount, y, kAmount, kRow, QString()).fill(kCaptionFill);
        else
            page.amount(kMonth + kAmount, y, kAmount, kRow, line.second);
        y += kRow;
    }
    page.box(0, kTop, kMonth + 2 * kAmount, y - kTop, 0.5);

    // 青色申告特別控除額の計算.
    const double x = 112, w = 78;
    page.text(x, kTop, w, 7, QStringLiteral("青色申告特別控除額の計算"), 10).bold();
    double cy = kTop + 8;
    for (const BlueReturnLine& line : lines) {
        if (line.number <= 15 || line.key.endsWith(QLatin1String("Payee"))) continue;
        page.boxed(x, cy, 6, kRow, circledNumber(line.number - 15), 8).center();
        page.boxed(x + 6, cy, w - 36, kRow, line.caption, 8);
        page.amount(x + w - 30, cy, 30, kRow, line.amount);
        cy += kRow;
    }
    const auto answer = [](bool yes) { return yes ? QStringLiteral("する") : QStringLiteral("しない"); };
    page.boxed(x, cy + 2, w, 7, QStringLiteral("e-Taxによる申告：") + answer(form.settings.eTaxFiling), 8);
    page.boxed(x, cy + 9, w, 7, QStringLiteral("優良な電子帳簿の保存：") + answer(form.settings.electronicBooks), 8);
    page.text(x, cy + 18, w, 24,
              QStringLiteral("③は①と②のいずれか少ない方の金額（①が赤字のときは０）。\n"
                             "②は年分とe-Taxによる申告・優良な電子帳簿の保存の有無による限度額。"),
              7.5)
        .wrap();

    y += 6;
    y = payeeTable(
        page, y, QStringLiteral("給料賃金の内訳"),
        {QStringLiteral("氏名"), QStringLiteral("年齢"), QStringLiteral("従事月数"), QStringLiteral("給料賃金"),
         QStringLiteral("賞与"), QStringLiteral("合計"), QStringLiteral("源泉徴収税額")},
        {44, 12, 16, 30, 28, 30, 30}, {5}, lines, QStringLiteral("wagesPayee"), 3, 7);
    payeeTable(page, y, QStringLiteral("専従者給与の内訳"),
               {QStringLiteral("氏名"), QStringLiteral("続柄"), QStringLiteral("年齢"), QStringLiteral("従事月数"),
                QStringLiteral("給料"), QStringLiteral("賞与"), QStringLiteral("合計"), QStringLiteral("源泉徴収税額")},
               {40, 14, 12, 16, 26, 26, 28, 28}, {6}, lines, QStringLiteral("familyWagesPayee"), 2, 7);
    return page.laidOut();
}

LaidOutReport detailsPage(const BlueReturnForm& form) {
    FormPage page(QString::fromUtf8(kBlueReturnTitle));
    pageTitle(page, form, QStringLiteral("減価償却費の計算"), 3);
    page.text(150, 15, 40, 6, QStringLiteral("（単位：円）"), 8).right();
    const std::vector<BlueReturnLine> lines = form.page(3);
    constexpr double kRow = 8;

    // 減価償却費の計算: the account's total on one line.
    struct Column {
        const char* caption;
        double width;
    };
    const Column depreciation[] = {{"減価償却資産\nの名称等", 34},
                                   {"取得価額", 20},
                                   {"償却方法", 14},
                                   {"耐用年数", 12},
                                   {"本年分の\n普通償却費", 22},
                                   {"事業専用\n割合", 14},
                                   {"本年分の必要\n経費算入額", 24},
                                   {"未償却残高\n（期末残高）", 24},
                                   {"摘要", 26}};
    double y = 23, x = 0;
    for (const Column& column : depreciation) {
        page.caption(x, y, column.width, 11, QString::fromUtf8(column.caption), 7.5);
        x += column.width;
    }
    y += 11;
    Money depreciationTotal;
    for (int row = 0; row < 4; ++row, y += kRow) {
        const BlueReturnLine* line = row == 0 && !lines.empty() ? &lines.front() : nullptr;
        x = 0;
        for (int c = 0; c < 9; ++c) {
            const double w = depreciation[c].width;
            if (line && c == 0)
                page.boxed(x, y, w, kRow, line->caption);
            else if (line && (c == 4 || c == 6))
                page.amount(x, y, w, kRow, line->amount);
            else
                page.boxed(x, y, w, kRow, QString());
            x += w;
        }
        if (line && line->amount) depreciationTotal += *line->amount;
    }
    page.caption(0, y, 80, kRow, QStringLiteral("計"));
    page.amount(80, y, 22, kRow, depreciationTotal);
    page.boxed(102, y, 14, kRow, QString());
    page.amount(116, y, 24, kRow, depreciationTotal);
    page.boxed(140, y, 50, kRow, QString());
    y += kRow + 8;

    // 利子割引料 and 地代家賃 by payee (the sub-accounts of their accounts).
    y = payeeTable(page, y, QStringLiteral("利子割引料の内訳（金融機関を除く）"),
                   {QStringLiteral("支払先の住所・氏名"), QStringLiteral("期末現在の借入金等の金額"),
                    QStringLiteral("本年中の利子割引料"), QStringLiteral("左のうち必要経費算入額")},
                   {70, 40, 40, 40}, {2, 3}, lines, QStringLiteral("interestPayee"), 4, kRow);
    y = payeeTable(page, y, QStringLiteral("地代家賃の内訳"),
                   {QStringLiteral("支払先の住所・氏名"), QStringLiteral("賃借物件"),
                    QStringLiteral("本年中の賃借料・権利金等"), QStringLiteral("左の賃借料のうち必要経費算入額")},
                   {70, 40, 40, 40}, {2, 3}, lines, QStringLiteral("rentPayee"), 4, kRow);
    page.text(0, y, 190, 7, QStringLiteral("本年中における特殊事情"), 10).bold();
    page.box(0, y + 7, 190, 30);
    return page.laidOut();
}

LaidOutReport balancePage(const BlueReturnForm& form) {
    FormPage page(QString::fromUtf8(kBlueReturnTitle));
    pageTitle(page, form, QStringLiteral("貸借対照表（資産負債調）"), 4);
    page.text(0, 15, 120, 6,
              form.to.isValid()
                  ? QStringLiteral("（%1現在）").arg(formatDatePicture(QStringLiteral("gge年m月d日"), form.to))
                  : QString(),
              9);
    page.text(150, 15, 40, 6, QStringLiteral("（単位：円）"), 8).right();
    const std::vector<BlueReturnLine> lines = form.page(4);
    constexpr double kRow = 6.8, kName = 35, kAmount = 30, kHalf = 95;
    double y = 23;
    for (const double x : {0.0, kHalf}) {
        page.caption(x, y, kHalf, 6,
                     x == 0 ? QStringLiteral("資　産　の　部") : QStringLiteral("負　債・資　本　の　部"));
        page.caption(x, y + 6, kName, 6, QStringLiteral("科　目"));
        page.caption(x + kName, y + 6, kAmount, 6, monthDay(form.from) + QStringLiteral("（期首）"));
        page.caption(x + kName + kAmount, y + 6, kAmount, 6, monthDay(form.to) + QStringLiteral("（期末）"));
    }
    y += 12;

    // The two sides, 合計 on the same row: the liability side gets blank rows after 貸倒引当金.
    std::vector<const BlueReturnLine*> assets, liabilities, manufacturing;
    auto* side = &assets;
    for (const BlueReturnLine& line : lines) {
        side->push_back(&line);
        if (line.key == QLatin1String(kBlueAssetTotal)) side = &liabilities;
        if (line.key == QLatin1String(kBlueLiabilityTotal)) side = &manufacturing;
    }
    for (auto it = liabilities.begin(); it != liabilities.end(); ++it)
        if ((*it)->key == QLatin1String("allowanceBadDebt")) {
            const std::ptrdiff_t blanks = static_cast<std::ptrdiff_t>(assets.size()) - std::ssize(liabilities);
            if (blanks > 0) liabilities.insert(it + 1, blanks, nullptr);
            break;
        }
    const auto column = [&](double x, const std::vector<const BlueReturnLine*>& rows) {
        double row = y;
        for (const BlueReturnLine* line : rows) {
            if (!line) {
                page.boxed(x, row, kName, kRow, QString());
                page.boxed(x + kName, row, kAmount, kRow, QString());
                page.boxed(x + kName + kAmount, row, kAmount, kRow, QString());
            } else {
                const bool total =
                    line->key == QLatin1String(kBlueAssetTotal) || line->key == QLatin1String(kBlueLiabilityTotal);
                if (total)
                    page.caption(x, row, kName, kRow, line->caption);
                else if (line->caption.size() > 9)
                    page.report.title << Cell::text({x, row, kName, kRow}, line->caption).size(6.5).frame().wrap();
                else
                    page.boxed(x, row, kName, kRow, line->caption, 8);
                page.amount(x + kName, row, kAmount, kRow, line->amount, 8.5);
                page.amount(x + kName + kAmount, row, kAmount, kRow, line->second, 8.5);
            }
            row += kRow;
        }
        page.box(x, y - 12, kHalf, row - y + 12, 0.5);
        return row;
    };
    const double bottom = std::max(column(0, assets), column(kHalf, liabilities));

    // 製造原価の計算: its lines in two columns when the chart has manufacturing accounts.
    y = bottom + 6;
    page.text(0, y, 120, 7, QStringLiteral("製造原価の計算"), 10).bold();
    y += 7;
    constexpr double kMfgRow = 5.8;
    if (!form.manufacturing) {
        page.boxed(0, y, kHalf, kMfgRow, QStringLiteral("（製造原価の科目がありません）"), 8);
        return page.laidOut();
    }
    const int half = static_cast<int>((manufacturing.size() + 1) / 2);
    for (int number = 0; number < static_cast<int>(manufacturing.size()); ++number) {
        const BlueReturnLine& line = *manufacturing[number];
        const double x = number < half ? 0 : kHalf;
        const double row = y + (number < half ? number : number - half) * kMfgRow;
        page.boxed(x, row, 6, kMfgRow, circledNumber(number + 1), 7.5).center();
        page.boxed(x + 6, row, kHalf - 36, kMfgRow, line.caption, 8);
        page.amount(x + kHalf - 30, row, 30, kMfgRow, line.amount, 8.5);
    }
    return page.laidOut();
}

}  // namespace

QString blueReturnYearText(int year) {
    const EraYear era = japaneseEra(QDate(year, 12, 31));
    if (era.eraName.isEmpty()) return QStringLiteral("%1年分").arg(year);
    return era.year == 1 ? era.eraName + QStringLiteral("元年分")
                         : QStringLiteral("%1%2年分").arg(era.eraName).arg(era.year);
}

QString circledNumber(int number) {
    if (number >= 1 && number <= 20) return QString(QChar(0x2460 + number - 1));
    if (number >= 21 && number <= 35) return QString(QChar(0x3251 + number - 21));
    if (number >= 36 && number <= 50) return QString(QChar(0x32B1 + number - 36));
    return QString::number(number);
}

LaidOutReport blueReturnPages(const BlueReturnForm& form) {
    LaidOutReport doc = incomePage(form);
    doc.pages += monthsPage(form).pages;
    doc.pages += detailsPage(form).pages;
    doc.pages += balancePage(form).pages;
    return doc;
}

BlueReturnPrinter::BlueReturnPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult BlueReturnPrinter::print(const BlueReturnForm& form) const {
    return {Outcome::done(), blueReturnPages(form)};
}

}  // namespace mdr::print

/*
 * Lays out the 仕訳伝票 print: one group per voucher sheet, keyed by SNo1. The group header draws the
 * title, company, seals, number, date and column headings; each detail row draws a debit side, a
 * credit side and the description; the footer sums both amount columns. All measurements are
 * written for a 190 mm A4 sheet and pass through `FormGeometry g`, which `voucherSheetReport`
 * scales to fill A5 or B5 landscape. `runVoucherPrint` checks the dates, stores the period and
 * choices, builds the sheet rows and lays them out with that definition.
 */
#include "VoucherSheetReport.h"

#include "ReportParts.h"
#include "engine/Period.h"

#include <algorithm>

namespace mdr::print {

namespace {

const char kReportName[] = "仕訳伝票";
const char kDefaultTitle[] = "仕　訳　伝　票";
const char kNumberCaption[] = "伝票番号　";
const char kTaxIncluded[] = "税込み金額";
const char* const kHeadings[] = {"金　　額", "借方科目", "補助科目", "金　　額", "貸方科目", "補助科目", "摘　要　名"};
const char kTotal[] = "合　　　計";
const char kTotalA5[] = "合　　計";
const char kReceiptTitle[] = "領　収　書";
const char kReceiptFiling[] = "裏面添付　振込依頼書綴　担当部保管";
const char kReceived[] = "上記の金額確かに受領しました。";
const char kReceiptDate[] = "　　　　　　年　　　　月　　　　日";
const char kReceiptName[] = "氏　名　　　　　　　　　　　　　　　　　　印";

// `addSheetHeader` uses the first picture when the calendar mode is 0 and the second otherwise.
const char kEraDate[] = "ggee\"年\"mm\"月\"dd\"日\"";
const char kWesternDate[] = "yyyy\"年\"mm\"月\"dd\"日\"";

// The sheet as drawn for A4: 190 mm wide.
constexpr double kWidth = 190;
// Columns: debit amount, account, sub-account; credit amount, account, sub-account; description.
constexpr double kColumnX[] = {0, 26, 56, 78, 104, 134, 156, 190};
// The header is 42 mm high, and its last 7 mm (from `kHeadingTop`) hold the column headings.
constexpr double kHeaderHeight = 42;
constexpr double kHeadingTop = 35;  // the column headings at the foot of the sheet's header
// Row heights: `kShortRow` for the seven-row forms, `kLongRow` for `kFormA4Twenty`.
constexpr double kShortRow = 11;
constexpr double kLongRow = 8.6;
constexpr double kFooterHeight = 9;
constexpr double kSheetGap = 8;  // below a sheet of the two-a-page form: room to cut them apart
// The receipt band's height in mm, used unscaled because the receipt is drawn only on the long
// form.
constexpr double kReceiptHeight = 42;
// Five seal boxes of this width end flush at the right edge: they start at 190 − 5×13 = 125 mm.
constexpr double kSealWidth = 13;
constexpr double kTitleCentre = 93.5;  // between the name block and the seal boxes
const QColor kRowRule(0x80, 0x80, 0x80);
const QColor kHeadingFill(0xEE, 0xEE, 0xEE);

// Width of column 0–6 from its two bounds, e.g. column 1 is 56 − 26 = 30 mm and column 6 is 190 −
// 156 = 34 mm.
double columnWidth(int column) { return kColumnX[column + 1] - kColumnX[column]; }

bool isLongForm(int form) { return form == kFormA4Twenty; }

// Vertical rules between the columns over a band's height, the outer ones heavier; `skipped`
// rules are left out (where a caption spans two columns).
void addColumnRules(Band& band, const FormGeometry& g, double height, std::initializer_list<int> skipped = {}) {
    // Rules sit at the eight column bounds. Bounds 0 and 7 close the sheet, and 3 and 6 split
    // debit from credit and credit from the description, so those four are 0.35 mm; the rest are
    // 0.15 mm.
    for (int i = 0; i < 8; ++i) {
        if (std::find(skipped.begin(), skipped.end(), i) != skipped.end()) continue;
        const bool outer = i == 0 || i == 7;
        const bool sideBreak = i == 3 || i == 6;
        band << Cell::vline(g.mm(kColumnX[i]), 0, g.mm(height), g.mm(outer || sideBreak ? 0.35 : 0.15));
    }
}

void addSheetHeader(Band& band, const FormGeometry& g, const VoucherSheetOptions& options,
                    const ReportHeading& heading) {
    band.height = g.mm(kHeaderHeight);
    addUnderlinedTitle(band, g, QString::fromUtf8(kDefaultTitle), kTitleCentre, 1, 60, 10, 18);
    // For each sheet, the style replaces the text of the cell named "title" with
    // `voucherSheetTitle` of the sheet's sheetKind.
    band.style = [](const RowContext& row, BandStyle& style) {
        style.cell(QStringLiteral("title")).text = voucherSheetTitle(row.value(QStringLiteral("sheetKind")));
    };
    band << Cell::text(g.rect(0, 1, 62, 7), heading.companyName).size(g.pt(11)).shrink()
         << Cell::text(g.rect(0, 8, 62, 6), heading.facilityName).size(g.pt(9)).shrink();
    addSealBoxes(band, g, kWidth - 5 * kSealWidth, 0, kSealWidth, 5, 14, heading.seals);

    const bool longForm = isLongForm(options.form);
    band << Cell::computed(g.rect(0, 22, 62, 8),
                           [longForm](const RowContext& row) {
                               QString text =
                                   QString::fromUtf8(kNumberCaption) + row.value(QStringLiteral("sheetSNo")).toString();
                               if (!longForm)
                                   text += QLatin1Char('-') + row.value(QStringLiteral("sheetPageNo")).toString();
                               return QVariant(text);
                           })
                .size(g.pt(11))
                .bottom();
    // A rule at 30.3 mm underlines the number box, which spans 22–30 mm.
    band << Cell::hline(g.mm(30.3), 0, g.mm(62), g.mm(0.2));
    const QString datePicture = QString::fromUtf8(options.calendarMode == 0 ? kEraDate : kWesternDate);
    band << Cell::field(g.rect(62, 22, 66, 8), QStringLiteral("sheetDate"), Format::date(datePicture))
                .size(g.pt(12))
                .center()
                .bottom();
    // This label sits at 29–35 mm, just above the heading strip, right-aligned over the right-hand
    // columns.
    band << Cell::text(g.rect(kWidth - 40, 29, 40, 6), QString::fromUtf8(kTaxIncluded)).size(g.pt(8)).right();

    // Column headings.
    for (int column = 0; column < 7; ++column) {
        // Each heading fills its column over the 7 mm strip and is framed only top and bottom; the
        // vertical rules follow separately.
        band << Cell::text(g.rect(kColumnX[column], kHeadingTop, columnWidth(column), kHeaderHeight - kHeadingTop),
                           QString::fromUtf8(kHeadings[column]))
                    .size(g.pt(9))
                    .center()
                    .fill(kHeadingFill)
                    .frame(Qt::TopEdge | Qt::BottomEdge)
                    .width(g.mm(0.35));
    }
    // The same weights as `addColumnRules`, but drawn only over the heading strip, from 35 to 42
    // mm.
    for (int i = 0; i < 8; ++i)
        band << Cell::vline(g.mm(kColumnX[i]), g.mm(kHeadingTop), g.mm(kHeaderHeight),
                            g.mm(i == 0 || i == 3 || i == 6 || i == 7 ? 0.35 : 0.15));
}

// One side of a row: amount with its tax label under it, account, sub-account.
void addSide(Band& band, const FormGeometry& g, bool longForm, double rowHeight, int firstColumn, const QString& side) {
    // `firstColumn` is 0 for the debit side (L) and 3 for the credit side (R); the field names are
    // the side prefix plus a suffix.
    const double amountX = kColumnX[firstColumn], accountX = kColumnX[firstColumn + 1],
                 subX = kColumnX[firstColumn + 2];
    const double amountWidth = columnWidth(firstColumn), accountWidth = columnWidth(firstColumn + 1),
                 subWidth = columnWidth(firstColumn + 2);
    // The tax label sits under the amount, and the amount takes what is left, e.g. a short row
    // gives 11 − 4 − 0.3 = 6.7 mm.
    const double labelHeight = longForm ? 3.2 : 4;
    band << Cell::field(g.rect(amountX, 0.3, amountWidth, rowHeight - labelHeight - 0.3),
                        side + QStringLiteral("kingaku"), amountOrBlank())
                .size(g.pt(longForm ? 9.5 : 10.5))
                .right()
                .shrink();
    band << Cell::field(g.rect(amountX, rowHeight - labelHeight - 0.2, amountWidth, labelHeight),
                        side + QStringLiteral("kubunS"))
                .size(g.pt(6.5))
                .right();
    // The long form's shorter rows hold the account in one line as "code name", or the name alone
    // when the code is empty. The short form stacks a small code above the name.
    if (longForm) {
        band << Cell::computed(g.rect(accountX, 0, accountWidth, rowHeight),
                               [side](const RowContext& row) {
                                   const QString code = row.value(side + QStringLiteral("code")).toString();
                                   const QString name = row.value(side + QStringLiteral("kamoku")).toString();
                                   return QVariant(code.isEmpty() ? name : code + QLatin1Char(' ') + name);
                               })
                    .size(g.pt(8.5))
                    .shrink();
    } else {
        band << Cell::field(g.rect(accountX, 0.4, accountWidth, 4), side + QStringLiteral("code")).size(g.pt(7)).top();
        band << Cell::field(g.rect(accountX, 4, accountWidth, rowHeight - 4.5), side + QStringLiteral("kamoku"))
                    .size(g.pt(9.5))
                    .shrink();
    }
    band << Cell::field(g.rect(subX, 0, subWidth, rowHeight), side + QStringLiteral("Hkamoku"))
                .size(g.pt(longForm ? 7.5 : 8))
                .shrink();
}

void addDetail(Band& band, const FormGeometry& g, bool longForm) {
    const double height = longForm ? kLongRow : kShortRow;
    band.height = g.mm(height);
    addSide(band, g, longForm, height, 0, QStringLiteral("L"));
    addSide(band, g, longForm, height, 3, QStringLiteral("R"));
    const double x = kColumnX[6], width = columnWidth(6);
    // Three equal description lines, e.g. (11 − 0.4) / 3 ≈ 3.53 mm on a short row and (8.6 − 0.4)
    // / 3 ≈ 2.73 mm on a long one. The third line, FlgXmei, is half a point smaller.
    const double line = (height - 0.4) / 3;
    const double points = longForm ? 6.3 : 7;
    band << Cell::field(g.rect(x, 0.2, width, line), QStringLiteral("tekiyou1")).size(g.pt(points)).shrink()
         << Cell::field(g.rect(x, 0.2 + line, width, line), QStringLiteral("tekiyou2")).size(g.pt(points)).shrink()
         << Cell::field(g.rect(x, 0.2 + 2 * line, width, line), QStringLiteral("FlgXmei"))
                .size(g.pt(points - 0.5))
                .shrink();
    addColumnRules(band, g, height);
    // A thin grey rule at the foot of each row.
    Cell rule = Cell::hline(g.mm(height), 0, g.mm(kWidth), g.mm(0.12));
    rule.lineColor = kRowRule;
    band << rule;
}

void addSheetFooter(Band& band, const FormGeometry& g, int form) {
    // The two-a-page form adds the 8 mm gap, so the footer is 17 mm there and 9 mm on the other
    // forms.
    band.height = g.mm(kFooterHeight + (form == kFormA4SevenTwo ? kSheetGap : 0));
    const QString total = QString::fromUtf8(form == kFormA5 ? kTotalA5 : kTotal);
    // The sums of the debit and credit amounts sit under their columns, and the total caption
    // spans the account and sub-account columns of each side.
    band << Cell::sum(g.rect(kColumnX[0], 0, columnWidth(0), kFooterHeight), QStringLiteral("Lkingaku"), amountFormat())
                .size(g.pt(10.5))
                .bold()
                .right()
                .shrink()
         << Cell::text(g.rect(kColumnX[1], 0, kColumnX[3] - kColumnX[1], kFooterHeight), total).size(g.pt(10)).center()
         << Cell::sum(g.rect(kColumnX[3], 0, columnWidth(3), kFooterHeight), QStringLiteral("Rkingaku"), amountFormat())
                .size(g.pt(10.5))
                .bold()
                .right()
                .shrink()
         << Cell::text(g.rect(kColumnX[4], 0, kColumnX[6] - kColumnX[4], kFooterHeight), total).size(g.pt(10)).center();
    // A double rule over the totals, the sheet closed below them.
    band << Cell::hline(0, 0, g.mm(kWidth), g.mm(0.3)) << Cell::hline(g.mm(0.8), 0, g.mm(kWidth), g.mm(0.3))
         << Cell::hline(g.mm(kFooterHeight), 0, g.mm(kWidth), g.mm(0.35));
    // Bounds 2 and 5 are skipped so the rules do not cut through the two spanning total captions.
    addColumnRules(band, g, kFooterHeight, {2, 5});
}

void addReceipt(Band& band) {
    // These coordinates do not pass through `g`. The receipt is added only for the long form,
    // whose page is A4, and `g`'s scale is set only for A5 and B5.
    band.height = kReceiptHeight;
    const double top = 4;
    band << Cell::box({0, top, kWidth, kReceiptHeight - top}, 0.35)
         << Cell::text({0, top + 1.5, kWidth, 9}, QString::fromUtf8(kReceiptTitle)).size(16).bold().center()
         << Cell::text({kWidth - 80, top + 3, 76, 6}, QString::fromUtf8(kReceiptFiling)).size(8).right()
         << Cell::text({10, top + 12, 120, 7}, QString::fromUtf8(kReceived)).size(10.5)
         << Cell::text({10, top + 20, 120, 7}, QString::fromUtf8(kReceiptDate)).size(10.5)
         << Cell::text({10, top + 28, 140, 8}, QString::fromUtf8(kReceiptName)).size(10.5).bottom()
         << Cell::hline(top + 36.3, 10, 150, 0.2);
}

}  // namespace

ReportDefinition voucherSheetReport(const VoucherSheetOptions& options, const ReportHeading& heading) {
    ReportDefinition report;
    report.name = QString::fromUtf8(kReportName);
    const bool longForm = isLongForm(options.form);

    // The 7-row sheet is drawn for A4 and scaled to fill A5 or B5 landscape.
    FormGeometry g;
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    // A5 and B5 are printed landscape, scaled by whichever fit is tighter. The seven-row sheet is
    // 42 + 7×11 + 9 = 128 mm high, so on A5 (210×148) the scale is min(194/190, 132/128) ≈ 1.021.
    if (options.form == kFormA5 || options.form == kFormB5) {
        paper = options.form == kFormA5 ? Paper::A5 : Paper::B5;
        orientation = Orientation::Landscape;
        const QSizeF size = paperSize(paper, orientation);
        const double sheetHeight = kHeaderHeight + 7 * kShortRow + kFooterHeight;
        const double margin = 8;
        g.scale = std::min((size.width() - 2 * margin) / kWidth, (size.height() - 2 * margin) / sheetHeight);
    }
    const QSizeF size = paperSize(paper, orientation);
    // The scaled sheet is centred across the page, e.g. A4 gives (210 − 190) / 2 = 10 mm on each
    // side.
    const double side = (size.width() - g.mm(kWidth)) / 2;
    // On A4 the top margin is fixed at 10 mm; on A5 and B5 the seven-row sheet is centred
    // vertically. The bottom margin is at most 10 mm.
    const double top =
        paper == Paper::A4 ? 10 : (size.height() - g.mm(kHeaderHeight + 7 * kShortRow + kFooterHeight)) / 2;
    report.page = {paper, orientation, {side, top, side, std::min(top, 10.0)}};

    // Each SNo1 value is one sheet, with its own header and footer, and its total sums only its
    // rows.
    Group sheet = Group::byField(QStringLiteral("SNo1"));
    addSheetHeader(sheet.header, g, options, heading);
    addSheetFooter(sheet.footer, g, options.form);
    // The two-a-page form stacks sheets without a page break; every other form starts each sheet
    // on a new page. `keepTogether` keeps a sheet from being split across pages.
    sheet.breakBefore = options.form == kFormA4SevenTwo ? PageBreak::None : PageBreak::NewPage;
    sheet.keepTogether = true;
    report.groups << sheet;
    addDetail(report.detail, g, longForm);
    if (longForm && options.receipt) addReceipt(report.pageFooter);
    return report;
}

PrintResult runVoucherPrint(const Database& master, const Database& unit, const AppState& state,
                            const VoucherPrintRequest& request) {
    PrintResult result;
    // Either date being invalid returns the retry error before anything is stored.
    if (!request.from.isValid() || !request.to.isValid()) {
        result.outcome = Outcome::error(QString::fromUtf8(kPeriodDateRetry));
        return result;
    }
    const JournalPrintChoices& choices = request.choices;
    // The period and choices are stored before any rows are read, so they are kept even when no
    // sheet is found.
    storePrintPeriod(unit, request.from, request.to);
    storeVoucherPrintChoices(master, choices);

    VoucherSelection selection;
    selection.order = choices.order;
    selection.from = request.from;
    selection.to = request.to;
    selection.fromNumber = choices.fromNumber;
    selection.toNumber = choices.toNumber;
    const ReportRows rows =
        buildVoucherSheets(master, unit, state, selection, rowsPerSheet(choices.form), choices.kinds == 1);
    // With no rows, an empty definition goes to `laidOutOrNothing` rather than a sheet layout.
    if (rows.isEmpty()) return laidOutOrNothing({}, rows);
    VoucherSheetOptions options;
    options.form = choices.form;
    // Choice 0 asks for the receipt; `voucherSheetReport` draws it only on the long form.
    options.receipt = choices.receipt == 0;
    options.calendarMode = state.calendarMode;
    result.doc = layoutReport(voucherSheetReport(options, readReportHeading(unit)), rows);
    result.outcome = Outcome::done();
    return result;
}

}  // namespace mdr::print

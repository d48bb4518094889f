#include "LedgerReport.h"

namespace mdr::print {

namespace {

const QColor kSubtotalShade(0xE0, 0xE0, 0xE0);
constexpr double kWidth = 190;
constexpr double kLine = 4.5;
constexpr double kRowHeight = 2 * kLine;
constexpr double kHeaderHeight = 36;
constexpr double kCaptionTop = 26;
const Money kLargeAmount = Money::fromYen(999999999);

struct Column {
    double x, width;
};
constexpr Column kDateColumn{0, 20};
constexpr Column kCounterColumn{20, 38};
constexpr Column kTaxColumn{58, 10};
constexpr Column kDescriptionColumn{68, 60};
constexpr Column kDebitColumn{128, 20};
constexpr Column kCreditColumn{148, 20};
constexpr Column kBalanceColumn{168, 22};

QRectF rectOf(const Column& column, double y, double height) { return QRectF(column.x, y, column.width, height); }

QString codeAndName(const QString& code, const QString& name) {
    if (code.isEmpty()) return name;
    return code.trimmed() + QLatin1Char(' ') + name;
}

}  // namespace

QString ledgerPeriodText(const LedgerRules& rules) {
    const QString picture = QStringLiteral("yyyy/MM/dd");
    return rules.from.toString(picture) + QStringLiteral("～") + rules.to.toString(picture);
}

LedgerRequest ledgerPrintRequest(const LedgerPrintChoices& choices) {
    LedgerRequest request;
    switch (choices.range) {
        case LedgerPrintRange::Screen:
            return choices.screen;
        case LedgerPrintRange::AccountRange:
            request.scope = LedgerScope::Range;
            request.first = choices.firstAccount;
            request.last = choices.lastAccount;
            return request;
        case LedgerPrintRange::AllAccounts:
            request.scope = LedgerScope::All;
            return request;
        case LedgerPrintRange::SubAccountRange:
            request.kind = LedgerKind::SubAccount;
            request.scope = LedgerScope::Range;
            // A bound not picked selects nothing.
            if (!choices.firstAccount.isEmpty() && !choices.lastAccount.isEmpty()) {
                request.first = choices.firstAccount + choices.firstSubCode;
                request.last = choices.lastAccount + choices.lastSubCode;
            }
            return request;
        case LedgerPrintRange::AllSubAccounts:
            request.kind = LedgerKind::SubAccount;
            request.scope = LedgerScope::Range;
            request.first = QString::fromLatin1(kLedgerFirstKey);
            request.last = QString::fromLatin1(kLedgerLastKey);
            return request;
    }
    return request;
}

ReportRows ledgerReportRows(const Database& unit, const Ledger& ledger, const LedgerPrintChoices& choices) {
    ReportRows rows;
    const bool screen = choices.range == LedgerPrintRange::Screen;
    QHash<QString, LedgerHeadings> headings;
    for (const LedgerGroup& group : ledger.groups) {
        if (!headings.contains(group.accountCode))
            headings.insert(group.accountCode, readLedgerHeadings(unit, group.accountCode));
        std::optional<QString> subName;
        if (screen)
            subName = choices.screenSubName;
        else if (!group.subCode.isEmpty())
            subName = group.subName;
        const QString title = ledgerPrintTitle(headings.value(group.accountCode), subName);
        const QString accountLine = QStringLiteral("科目コード　") + group.accountCode;
        for (const LedgerRow& row : group.rows) {
            QVariantMap map;
            map.insert(QStringLiteral("group"), group.key);
            map.insert(QStringLiteral("title"), title);
            map.insert(QStringLiteral("accountLine"), accountLine);
            map.insert(QStringLiteral("Flg"), row.kind == LedgerRowKind::MonthTotal ? 1 : 0);
            map.insert(QStringLiteral("date"),
                       row.dateShown ? row.shownDate().toString(QStringLiteral("yy-MM-dd")) : QString());
            if (row.isVoucherLine())
                map.insert(QStringLiteral("voucher"), QStringLiteral("%1-%2").arg(row.voucherNo).arg(row.lineNo));
            map.insert(QStringLiteral("counter"), codeAndName(group.counterCode(row), group.counterAccount(row)));
            map.insert(QStringLiteral("counterSub"),
                       codeAndName(group.counterSubCode(row), group.counterSubAccount(row)));
            if (row.taxCategory >= 0) map.insert(QStringLiteral("zei"), QString::number(row.taxCategory));
            map.insert(QStringLiteral("tekiyou1"), group.description1(row));
            map.insert(QStringLiteral("tekiyou2"), group.description2(row));
            map.insert(QStringLiteral("notation"), group.notationLabel(row));
            if (row.hasDebit) map.insert(QStringLiteral("debit"), QVariant::fromValue(row.debit));
            if (row.hasCredit) map.insert(QStringLiteral("credit"), QVariant::fromValue(row.credit));
            map.insert(QStringLiteral("balance"), QVariant::fromValue(row.balance));
            rows.push_back(std::move(map));
        }
    }
    return rows;
}

ReportDefinition ledgerReport(const ReportHeading& heading, const QString& periodText,
                              const LedgerPrintChoices& choices) {
    ReportDefinition report;
    report.name = QStringLiteral("総勘定元帳");
    report.page = {Paper::A4, Orientation::Portrait, {10, 10, 10, 10}};

    Group account = Group::byField(QStringLiteral("group"));
    account.breakBefore = choices.twoSided ? PageBreak::NewOddPage : PageBreak::NewPage;
    account.repeatHeader = true;
    Band& header = account.header;
    header.height = kHeaderHeight;
    header << Cell::field({0, 0, kWidth, 8}, QStringLiteral("title")).size(13).bold().center();
    header << Cell::field({0, 10, 80, 5}, QStringLiteral("accountLine")).size(10);
    header << Cell::text({130, 9, 60, 5}, heading.companyName).frame().size(9);
    header << Cell::text({130, 14, 60, 5}, heading.facilityName).frame().size(9);
    header << Cell::text({0, 17, 100, 5}, periodText).size(9);
    auto caption = [&](const Column& column, const QString& top, const QString& bottom) {
        if (bottom.isEmpty()) {
            header << Cell::text(rectOf(column, kCaptionTop, 2 * kLine), top).center().frame().size(8);
            return;
        }
        header << Cell::text(rectOf(column, kCaptionTop, kLine), top).center().frame().size(8);
        header << Cell::text(rectOf(column, kCaptionTop + kLine, kLine), bottom).center().frame().size(8);
    };
    caption(kDateColumn, QStringLiteral("日　　付"), QStringLiteral("伝票番号"));
    caption(kCounterColumn, QStringLiteral("相手科目"), QStringLiteral(" 補助科目"));
    caption(kTaxColumn, QStringLiteral("税区分"), {});
    caption(kDescriptionColumn, QStringLiteral("摘　　　　要"), {});
    caption(kDebitColumn, QStringLiteral("借　方"), {});
    caption(kCreditColumn, QStringLiteral("貸　方"), {});
    caption(kBalanceColumn, QStringLiteral("残　額"), {});
    account.footer.height = 1;
    account.footer << Cell::hline(0, 0, kWidth, 0.5);
    report.groups.push_back(account);

    Band& detail = report.detail;
    detail.height = kRowHeight;
    detail << Cell::field(rectOf(kDateColumn, 0, kLine), QStringLiteral("date")).size(8);
    detail << Cell::field(rectOf(kDateColumn, kLine, kLine), QStringLiteral("voucher")).size(8);
    detail << Cell::field(rectOf(kCounterColumn, 0, kLine), QStringLiteral("counter")).size(8);
    detail << Cell::field(rectOf(kCounterColumn, kLine, kLine), QStringLiteral("counterSub")).size(8);
    detail << Cell::field(rectOf(kTaxColumn, 0, kRowHeight), QStringLiteral("zei")).center().size(8);
    detail << Cell::field({kDescriptionColumn.x, 0, 44, kLine}, QStringLiteral("tekiyou1")).size(8);
    detail << Cell::field({kDescriptionColumn.x, kLine, 44, kLine}, QStringLiteral("tekiyou2")).size(8);
    detail << Cell::field({kDescriptionColumn.x + 44, 0, 16, kRowHeight}, QStringLiteral("notation")).size(7).shrink();
    const Format amount = amountOrBlank();
    detail << Cell::field(rectOf(kDebitColumn, 0, kRowHeight), QStringLiteral("debit"), amount)
                  .right()
                  .size(9)
                  .named(QStringLiteral("debit"));
    detail << Cell::field(rectOf(kCreditColumn, 0, kRowHeight), QStringLiteral("credit"), amount)
                  .right()
                  .size(9)
                  .named(QStringLiteral("credit"));
    detail << Cell::field(rectOf(kBalanceColumn, 0, kRowHeight), QStringLiteral("balance"), amount)
                  .right()
                  .size(9)
                  .named(QStringLiteral("balance"));
    detail << Cell::hline(kRowHeight, 0, kWidth, 0.1);
    detail.style = [](const RowContext& row, BandStyle& style) {
        if (row.value(QStringLiteral("Flg")).toInt() == 1) style.background = kSubtotalShade;
        for (const char* name : {"debit", "credit", "balance"}) {
            const QString field = QString::fromLatin1(name);
            const std::optional<Money> value = toMoney(row.value(field));
            if (value && (*value > kLargeAmount || -*value > kLargeAmount)) style.cell(field).pointSize = 7;
        }
    };

    if (choices.pageNumbers) {
        report.pageFooter.height = 7;
        report.pageFooter << Cell::text({0, 1, kWidth, 5}, QStringLiteral("{page} of {pages}")).center().size(9);
    }
    return report;
}

PrintResult runLedgerPrint(const Database& unit, const LedgerRules& rules, const LedgerPrintChoices& choices) {
    Ledger ledger = buildLedger(unit, rules, ledgerPrintRequest(choices));
    if (choices.range != LedgerPrintRange::Screen) dropListingsWithoutLines(ledger, choices.printWithoutLines);
    return laidOutOrNothing(ledgerReport(readReportHeading(unit), ledgerPeriodText(rules), choices),
                            ledgerReportRows(unit, ledger, choices));
}

}  // namespace mdr::print

/*
 * Maps tax category codes to rates, included-tax shares, simplified-method factors, labels and
 * help texts, from fixed tables and switch statements. The general table uses codes 0..3, 6..9 and
 * 13..16, and the simplified one uses 0..12. The label arrays are indexed directly by code.
 * transitionalFit is the only function that reads the date-dependent rules: it matches a
 * transitional code's share against the rule percent for the line's day.
 */
#include "tax/TaxCategories.h"

namespace mdr {

namespace {
// Labels are kept with their blanks: the general ones of 0..3 lead with three blanks, the
// simplified one of 0 trails three.
const char* const kGeneralLabels[] = {"   非課税",    "   5%",       "   8%",        "   10%", "", "", "経過8%(80%)",
                                      "経過10%(80%)", "経過8%(50%)", "経過10%(50%)", "",       "", "", "経過8%(70%)",
                                      "経過10%(70%)", "経過8%(30%)", "経過10%(30%)"};
// Indexed by the simplified code itself, 0..12, as fillTaxLabels reads it.
const char* const kSimplifiedLabels[] = {"非課税   ", "率90(8%)",  "率80(8%)",  "率70(8%)",  "率60(8%)",
                                         "率50(8%)",  "率40(8%)",  "率90(10%)", "率80(10%)", "率70(10%)",
                                         "率60(10%)", "率50(10%)", "率40(10%)"};
const char* const kBusinessClasses[] = {"第1種事業 90%(8%)",  "第2種事業 80%(8%)",  "第3種事業 70%(8%)",
                                        "第4種事業 60%(8%)",  "第5種事業 50%(8%)",  "第6種事業 40%(8%)",
                                        "第1種事業 90%(10%)", "第2種事業 80%(10%)", "第3種事業 70%(10%)",
                                        "第4種事業 60%(10%)", "第5種事業 50%(10%)", "第6種事業 40%(10%)"};

const char kGeneralHelpHeading[] = "【本則　消費税の区分】";
const char* const kGeneralHelpLines[] = {"１　５％",
                                         "２　８％",
                                         "３　１０％",
                                         "４",
                                         "５",
                                         "６　経過①８％（８０％）",
                                         "７　経過①１０％（８０％）",
                                         "８　経過②８％（５０％）",
                                         "９　経過②１０％（５０％）",
                                         "１３　経過８％（７０％）",
                                         "１４　経過１０％（７０％）",
                                         "１５　経過８％（３０％）",
                                         "１６　経過１０％（３０％）",
                                         "空白　対象外"};
const char kSimplifiedHelpHeading[] = "【簡易　消費税の区分】";
const char kGeneralWorksheetLine[] =
    "【消費税の区分】　　１：５％　２：８％　３：１０％　６：経過①８％（８０％）　７：経過①１０％（８０％）"
    "　８：経過②８％（５０％）　９：経過②１０％（５０％）　１３：経過８％（７０％）　１４：経過１０％（７０％）"
    "　１５：経過８％（３０％）　１６：経過１０％（３０％）";

// The codes of the general table.
constexpr int kGeneralCodes[] = {0, 1, 2, 3, 6, 7, 8, 9, 13, 14, 15, 16};

constexpr TaxFraction kNoRate{0, 1};
constexpr TaxFraction kRate5{5, 100};
constexpr TaxFraction kRate8{8, 100};
constexpr TaxFraction kRate10{10, 100};
}  // namespace

TaxFraction generalTaxRate(int code) {
    switch (code) {
        case 1:
            return kRate5;
        case 2:
        case 6:
        case 8:
        case 13:
        case 15:
            return kRate8;
        case 3:
        case 7:
        case 9:
        case 14:
        case 16:
            return kRate10;
        default:
            return kNoRate;
    }
}

TaxFraction includedTaxShare(int code) {
    switch (code) {
        case 6:
        case 7:
            return {8, 10};
        case 8:
        case 9:
            return {5, 10};
        case 13:
        case 14:
            return {7, 10};
        case 15:
        case 16:
            return {3, 10};
        default:
            return {1, 1};
    }
}

TaxFraction simplifiedTaxRate(int code) {
    if (code >= 1 && code <= 6) return generalTaxRate(2);
    if (code == 0 || (code >= 7 && code <= 12)) return generalTaxRate(3);
    return kNoRate;
}

TaxFraction simplifiedFactor(int code) {
    // (code − 1) % 6 + 1 repeats 1..6 over both halves: code 4 gives 4/10, code 10 gives (9 % 6) +
    // 1 = 4 as well, and code 12 gives 6/10.
    if (code >= 1 && code <= 12) return {(code - 1) % 6 + 1, 10};
    return kNoRate;
}

bool isTransitionalCode(int code) {
    // Codes 1..3 have a rate but the whole share, and 0 has no rate, so only the eight codes with
    // a partial share pass.
    return generalTaxRate(code) != kNoRate && includedTaxShare(code) != TaxFraction{1, 1};
}

TransitionalFit transitionalFit(int code, QDate date, const TaxRules& rules) {
    // A default TransitionalFit has fits true and no proposal. That is the answer for codes that
    // are not transitional and for lines without a valid date.
    if (!isTransitionalCode(code) || !date.isValid()) return {};
    TransitionalFit fit;
    fit.fits = false;
    // Called with the default kind Any, so only rules written for any entity are consulted.
    // Without an enacted rule for the day, the code does not fit and nothing is proposed.
    const std::optional<int> percent = rules.percentOn(QString::fromLatin1(kRuleUnregisteredShare), date);
    if (!percent) return fit;
    // The first candidate with the same rate whose share equals percent/100 wins, compared by
    // cross-multiplying. For code 7 (10%, 8/10) and a rule of 70, code 14 matches since 7 × 100 =
    // 70 × 10, so fits stays false and proposed is 14. With a rule of 80, code 7 itself matches
    // and fits.
    for (int candidate : kGeneralCodes) {
        const TaxFraction share = includedTaxShare(candidate);
        if (isTransitionalCode(candidate) && generalTaxRate(candidate) == generalTaxRate(code) &&
            share.numerator * 100 == *percent * share.denominator) {
            fit.fits = candidate == code;
            if (!fit.fits) fit.proposed = candidate;
            break;
        }
    }
    return fit;
}

void fillTaxTables(AppState& state) { state.rateChangeDate = QDate(2019, 10, 1); }

void fillTaxLabels(AppState& state) {
    // Every label is cleared first so none of the other method's labels remain; taxMode 1 takes
    // the simplified branch like 2.
    for (QString& label : state.taxLabels) label.clear();
    if (state.taxMode == kTaxModeGeneral) {
        for (int code : kGeneralCodes) state.taxLabels[code] = QString::fromUtf8(kGeneralLabels[code]);
    } else {
        for (int code = 0; code <= 12; ++code) state.taxLabels[code] = QString::fromUtf8(kSimplifiedLabels[code]);
    }
}

QString taxLabel(const AppState& state, const QVariant& code) {
    std::optional<int> value = taxCodeOf(code);
    // The range check keeps the index inside taxLabels. A code in range with no label, such as 4
    // under the general method, gives an empty string.
    if (!value || *value < 0 || *value > kHighestTaxCode) return QString();
    return state.taxLabels[*value];
}

std::optional<int> taxCodeOf(const QVariant& value) {
    // NULL and invalid variants give nullopt, as does a value toInt cannot read as an integer;
    // text such as "3" reads as 3.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    int code = value.toInt(&ok);
    if (!ok) return std::nullopt;
    return code;
}

QString simplifiedBusinessClass(int code) {
    if (code < 1 || code > 12) return QString();
    return QString::fromUtf8(kBusinessClasses[code - 1]);
}

TaxHelpList taxHelpList(int taxMode) {
    TaxHelpList list;
    if (taxMode == kTaxModeGeneral) {
        list.heading = QString::fromUtf8(kGeneralHelpHeading);
        for (const char* line : kGeneralHelpLines) list.lines << QString::fromUtf8(line);
    } else if (taxMode == kTaxModeSimplified) {
        list.heading = QString::fromUtf8(kSimplifiedHelpHeading);
        // One-digit codes are followed by a full-width blank, two-digit ones by a half-width
        // blank, so the classes line up.
        for (int code = 1; code <= 12; ++code) {
            QString separator = code < 10 ? QStringLiteral("　") : QStringLiteral(" ");
            list.lines << QString::number(code) + separator + simplifiedBusinessClass(code);
        }
    }
    return list;
}

QString generalWorksheetCategoryLine() { return QString::fromUtf8(kGeneralWorksheetLine); }

}  // namespace mdr

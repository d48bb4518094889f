// Rates, shares and factors of each category code under both methods, and the texts that list
// the codes for the entry screen and the general worksheet.

#include "tax/TaxCategories.h"

#include <gtest/gtest.h>

using namespace mdr;

// Checks, for each code, four values as fractions: the general rate, the included-tax share, the
// simplified rate and the simplified factor. Codes -1, 17, 20 and 21 get a 0/1 rate and a 1/1
// share. Codes 13 to 16 have a general rate and a share but no simplified rate. Code 7 is 10% with
// share 8/10 under the general method, and 10% with factor 1/10 under the simplified one.
TEST(TaxCategories, RatesSharesAndFactorsPerCodeAndMethod) {
    struct Case {
        int code;
        TaxFraction general, share, simplified, factor;
    };
    // `none` is zero written as 0/1, and `whole` is the 1/1 share of codes with no transitional
    // portion.
    const TaxFraction none{0, 1}, whole{1, 1}, r5{5, 100}, r8{8, 100}, r10{10, 100};
    const Case cases[] = {
        {-1, none, whole, none, none},   {0, none, whole, r10, none},     {1, r5, whole, r8, {1, 10}},
        {2, r8, whole, r8, {2, 10}},     {3, r10, whole, r8, {3, 10}},    {4, none, whole, r8, {4, 10}},
        {5, none, whole, r8, {5, 10}},   {6, r8, {8, 10}, r8, {6, 10}},   {7, r10, {8, 10}, r10, {1, 10}},
        {8, r8, {5, 10}, r10, {2, 10}},  {9, r10, {5, 10}, r10, {3, 10}}, {10, none, whole, r10, {4, 10}},
        {11, none, whole, r10, {5, 10}}, {12, none, whole, r10, {6, 10}}, {13, r8, {7, 10}, none, none},
        {14, r10, {7, 10}, none, none},  {15, r8, {3, 10}, none, none},   {16, r10, {3, 10}, none, none},
        {17, none, whole, none, none},   {20, none, whole, none, none},   {21, none, whole, none, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generalTaxRate(c.code), c.general) << c.code;
        EXPECT_EQ(includedTaxShare(c.code), c.share) << c.code;
        EXPECT_EQ(simplifiedTaxRate(c.code), c.simplified) << c.code;
        EXPECT_EQ(simplifiedFactor(c.code), c.factor) << c.code;
    }
}

TEST(TaxCategories, HelpListsOfTheEntryScreen) {
    // The general list shows codes 1 to 9 and 13 to 16 with full-width digits. Codes 4 and 5 have
    // no rate text. A last line describes the blank code.
    TaxHelpList general = taxHelpList(kTaxModeGeneral);
    EXPECT_EQ(general.heading, QStringLiteral("【本則　消費税の区分】"));
    EXPECT_EQ(general.lines,
              (QStringList{QStringLiteral("１　５％"), QStringLiteral("２　８％"), QStringLiteral("３　１０％"),
                           QStringLiteral("４"), QStringLiteral("５"), QStringLiteral("６　経過①８％（８０％）"),
                           QStringLiteral("７　経過①１０％（８０％）"), QStringLiteral("８　経過②８％（５０％）"),
                           QStringLiteral("９　経過②１０％（５０％）"), QStringLiteral("１３　経過８％（７０％）"),
                           QStringLiteral("１４　経過１０％（７０％）"), QStringLiteral("１５　経過８％（３０％）"),
                           QStringLiteral("１６　経過１０％（３０％）"), QStringLiteral("空白　対象外")}));

    TaxHelpList simplified = taxHelpList(kTaxModeSimplified);
    EXPECT_EQ(simplified.heading, QStringLiteral("【簡易　消費税の区分】"));
    // The simplified list covers codes 1 to 12. Codes 10 to 12 are followed by a single half-width
    // space where the others have a full-width one.
    EXPECT_EQ(simplified.lines,
              (QStringList{QStringLiteral("1　第1種事業 90%(8%)"), QStringLiteral("2　第2種事業 80%(8%)"),
                           QStringLiteral("3　第3種事業 70%(8%)"), QStringLiteral("4　第4種事業 60%(8%)"),
                           QStringLiteral("5　第5種事業 50%(8%)"), QStringLiteral("6　第6種事業 40%(8%)"),
                           QStringLiteral("7　第1種事業 90%(10%)"), QStringLiteral("8　第2種事業 80%(10%)"),
                           QStringLiteral("9　第3種事業 70%(10%)"), QStringLiteral("10 第4種事業 60%(10%)"),
                           QStringLiteral("11 第5種事業 50%(10%)"), QStringLiteral("12 第6種事業 40%(10%)")}));
    // `simplifiedBusinessClass` returns an empty text outside codes 1 to 12, as codes 0 and 13
    // show.
    EXPECT_EQ(simplifiedBusinessClass(0), QString());
    EXPECT_EQ(simplifiedBusinessClass(13), QString());

    // With no tax computation, there is neither a heading nor any lines.
    TaxHelpList none = taxHelpList(kTaxModeNone);
    EXPECT_TRUE(none.heading.isEmpty());
    EXPECT_TRUE(none.lines.isEmpty());
}

TEST(TaxCategories, OneLineListOfTheGeneralWorksheet) {
    // The worksheet line lists only codes that carry a rate, so codes 4 and 5 are left out, unlike
    // on the entry screen.
    EXPECT_EQ(generalWorksheetCategoryLine(),
              QStringLiteral("【消費税の区分】　　１：５％　２：８％　３：１０％　６：経過①８％（８０％）　"
                             "７：経過①１０％（８０％）　８：経過②８％（５０％）　９：経過②１０％（５０％）　"
                             "１３：経過８％（７０％）　１４：経過１０％（７０％）　１５：経過８％（３０％）　"
                             "１６：経過１０％（３０％）"));
}

TEST(TaxCategories, LabelsOfTheGeneralTableReachTheNewTransitionalCodes) {
    AppState state;
    state.taxMode = kTaxModeGeneral;
    // `fillTaxLabels` fills the labels for the current `state.taxMode`, so it must run before
    // `taxLabel` and again after every mode change.
    fillTaxLabels(state);
    const std::pair<int, const char*> cases[] = {
        {7, "経過10%(80%)"},  {12, ""}, {13, "経過8%(70%)"}, {14, "経過10%(70%)"}, {15, "経過8%(30%)"},
        {16, "経過10%(30%)"}, {17, ""}};
    // Labels use half-width digits and percent signs. Codes 12 and 17 have no label under the
    // general method.
    for (const auto& [code, label] : cases) EXPECT_EQ(taxLabel(state, code), QString::fromUtf8(label)) << code;
    state.taxMode = kTaxModeSimplified;
    fillTaxLabels(state);
    // After switching to the simplified mode and refilling, code 14 has no label.
    EXPECT_EQ(taxLabel(state, 14), QString());
}

/*
 * Checks how a Format turns a value into printed text, with one parameterised test run over two
 * suites of cases: numbers and dates. Each FormatCase pairs a Format built by Format::number,
 * Format::picture, Format::date or Format::headingDate with an input QVariant and the UTF-8 text
 * it must print. PrintsTheValue applies the format and compares the result. The cases cover
 * separators, rounding of Money, zero and null input, text that is not a number, the positive,
 * negative and zero sections of a picture, and era dates.
 */
#include "print/Format.h"

#include <QDate>

#include <gtest/gtest.h>

namespace mdr::print {
namespace {

// Wraps a Money parsed from decimal text so that cases can test amounts with fractions. The parse
// result is dereferenced, so each text passed here must be one that parses.
QVariant yen(const char* text) { return QVariant::fromValue(*Money::parse(QString::fromUtf8(text))); }

// One row of the case table. name labels the case in failures, and expected is UTF-8 text compared
// with what format.apply returns for value.
struct FormatCase {
    const char* name;
    Format format;
    QVariant value;
    const char* expected;
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

// Runs once for every FormatCase of the two suites instantiated below.
TEST_P(FormatTest, PrintsTheValue) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(c.format.apply(c.value), QString::fromUtf8(c.expected)) << c.name;
}

// Shared formats. In the number specs the precision sets the decimals (%2.0n none, %2.1n one) and
// n adds thousands separators. In the picture specs ; separates the positive section from the
// negative one, and a picture with a single section prints zero as empty.
const Format kMoney = Format::number(QStringLiteral("%2.0n"));
const Format kRatio = Format::number(QStringLiteral("%2.1n"));
const Format kTriangle = Format::picture(QStringLiteral("#,#;△#,#"));
const Format kScreen = Format::picture(QStringLiteral("#,###"));

// The name generator calls each case caseN by its index, because the labels hold spaces and
// non-ASCII text, which gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatTest,
    ::testing::Values(
        FormatCase{"separators", kMoney, QVariant(1234567), "1,234,567"},
        FormatCase{"negative", kMoney, QVariant(-1234), "-1,234"},
        FormatCase{"zero is printed", kMoney, QVariant(0), "0"},
        FormatCase{"zero as empty", Format(kMoney).zeroAsEmpty(), QVariant(0), ""},
        FormatCase{"money rounds half away from zero", kMoney, yen("1234.5"), "1,235"},
        FormatCase{"negative money rounds away from zero", kMoney, yen("-1234.5"), "-1,235"},
        FormatCase{"no minus for a value that rounds to zero", kMoney, yen("-0.4"), "0"},
        FormatCase{"stored real", kMoney, QVariant(999999999.0), "999,999,999"},
        FormatCase{"numeric text", kMoney, QVariant(QStringLiteral("-2500")), "-2,500"},
        FormatCase{"text that is no number stays", kMoney, QVariant(QStringLiteral("諸　口")), "諸　口"},
        FormatCase{"null prints nothing", kMoney, QVariant(), ""},
        FormatCase{"one decimal", kRatio, QVariant(12.34), "12.3"},
        FormatCase{"one decimal rounds up", kRatio, QVariant(99.95), "100.0"},
        FormatCase{"default two decimals", Format::number(QStringLiteral("%n")), QVariant(1234.5), "1,234.50"},
        FormatCase{"width is not padded", Format::number(QStringLiteral("%20.0n")), QVariant(1234), "1,234"},
        FormatCase{"f has no separators", Format::number(QStringLiteral("%.0f")), QVariant(1234), "1234"},
        FormatCase{"triangle positive", kTriangle, QVariant(1234), "1,234"},
        FormatCase{"triangle negative", kTriangle, QVariant(-1234567), "△1,234,567"},
        FormatCase{"triangle zero is empty", kTriangle, QVariant(0), ""},
        FormatCase{"triangle money", kTriangle, yen("-0.6"), "△1"},
        FormatCase{"screen zero empty", kScreen, QVariant(0), ""},
        FormatCase{"screen thousands", kScreen, QVariant(1000), "1,000"},
        FormatCase{"one section negative gets minus", kScreen, QVariant(-1000), "-1,000"},
        FormatCase{"required zero digit", Format::picture(QStringLiteral("#,##0")), QVariant(0), "0"},
        FormatCase{"optional decimal", Format::picture(QStringLiteral("###.#")), QVariant(12.0), "12"},
        FormatCase{"required decimal", Format::picture(QStringLiteral("###.0")), QVariant(12.34), "12.3"},
        FormatCase{"zero section", Format::picture(QStringLiteral("#,#;△#,#;\"－\"")), QVariant(0), "－"},
        FormatCase{"literal suffix", Format::picture(QStringLiteral("#,##0\"件\"")), QVariant(12), "12件"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return "case" + std::to_string(info.index); });

// A date value may be a QDate or ISO text. The cases show yy/yyyy, mm and dd giving the year,
// month and day, gg and ee the era and its year, and quoted text copied as is. For headingDate,
// (1, 1) gives the Western year followed by より, and (0, 0) gives the era followed by 現在.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatTest,
    ::testing::Values(FormatCase{"journal date", Format::date(QStringLiteral("yyyy-mm-dd")),
                                 QVariant(QDate(2025, 4, 1)), "2025-04-01"},
                      FormatCase{"ledger date from DATE text", Format::date(QStringLiteral("yy-mm-dd")),
                                 QVariant(QStringLiteral("2025-12-31")), "25-12-31"},
                      FormatCase{"voucher date in the era", Format::date(QStringLiteral("ggee\"年\"mm\"月\"dd\"日\"")),
                                 QVariant(QDate(2025, 4, 1)), "令和07年04月01日"},
                      FormatCase{"heading date from", Format::headingDate(1, 1), QVariant(QDate(2025, 1, 1)),
                                 "2025年01月01日より"},
                      FormatCase{"heading date as at, era", Format::headingDate(0, 0),
                                 QVariant(QStringLiteral("2025-12-31")), "令和07年12月31日現在"},
                      FormatCase{"null date", Format::date(QStringLiteral("yy-mm-dd")), QVariant(), ""}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace mdr::print

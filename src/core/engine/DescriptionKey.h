#pragma once
// The description key of a voucher line: tekiyou1 cut before its first "／", at most 40
// characters (truncateUtf16), "その他" when nothing is left. The balance computation sums each
// account by this key into WTBL7; the description summary and the ledger use the same rule.

#include <QString>

#include <string_view>

namespace mdr {

inline constexpr int kDescriptionKeyLength = 40;
inline constexpr char kOtherDescription[] = "その他";

QString descriptionKey(const QString& tekiyou1);

// The same rule on the UTF-8 text as SQLite hands it over, without copying: a view into
// `tekiyou1`, or onto kOtherDescription.
std::string_view descriptionKeyUtf8(std::string_view tekiyou1);

}  // namespace mdr

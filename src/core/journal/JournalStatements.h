#pragma once
// The statements that read the journal for the entry screen. Each is answered from an index of
// denpyou1 (the primary key (SNo, Sub_No) or "hizuke") and of the account tables, never by
// sorting the journal; the benchmark and a test check their query plans.

namespace mdr::journal_sql {

// The voucher list, from the primary-key index.
inline constexpr char kCountVouchers[] = "SELECT COUNT(DISTINCT SNo) FROM denpyou1";
inline constexpr char kLastNumber[] = "SELECT MAX(SNo) FROM denpyou1";
inline constexpr char kFirstNumber[] = "SELECT MIN(SNo) FROM denpyou1";
inline constexpr char kNextNumber[] = "SELECT MIN(SNo) FROM denpyou1 WHERE SNo > :PM1";
inline constexpr char kPriorNumber[] = "SELECT MAX(SNo) FROM denpyou1 WHERE SNo < :PM1";
inline constexpr char kHasNumber[] = "SELECT 1 FROM denpyou1 WHERE SNo = :PM1 LIMIT 1";

// One voucher with the names and flags of its accounts; all four look-ups are left joins so a
// line whose account has gone from the chart still loads.
inline constexpr char kReadVoucher[] =
    "SELECT d.SNo, d.Sub_No, d.hizuke, d.Lcode, d.Rcode, d.LHcode, d.RHcode, d.Lkingaku, d.Rkingaku, "
    "d.tekiyou1, d.tekiyou2, d.LflgS, d.RflgS, d.FlgT, d.FlgU, d.FlgV, d.FlgW, d.cnect, d.FlgX, "
    "k1.\"科目名\" AS Lkamokumei, k2.\"科目名\" AS Rkamokumei, "
    "h1.\"補助科目名\" AS LHkamokumei, h2.\"補助科目名\" AS RHkamokumei, "
    "k1.FlgD AS LflgD, k2.FlgD AS RflgD, k1.FlgF AS LflgF, k2.FlgF AS RflgF "
    "FROM denpyou1 d "
    "LEFT JOIN kamoku k1 ON k1.code = d.Lcode "
    "LEFT JOIN kamoku k2 ON k2.code = d.Rcode "
    "LEFT JOIN hojokamoku h1 ON h1.kamoku_CD = d.Lcode AND h1.hojo_CD = d.LHcode "
    "LEFT JOIN hojokamoku h2 ON h2.kamoku_CD = d.Rcode AND h2.hojo_CD = d.RHcode "
    "WHERE d.SNo = :PM1 ORDER BY d.Sub_No";

inline constexpr char kDeleteVoucher[] = "Delete From denpyou1 where SNo= :PM1";

// The journal list: all lines by number, or a period by date.
#define MDR_JOURNAL_LINES_SELECT                                                                                       \
    "SELECT d.SNo, d.Sub_No, d.hizuke, d.Lcode, k1.\"科目名\", d.Lkingaku, d.Rcode, k2.\"科目名\", d.Rkingaku, " \
    "d.tekiyou1, d.tekiyou2, d.cnect, d.LHcode, h1.\"補助科目名\", d.RHcode, h2.\"補助科目名\" "             \
    "FROM denpyou1 d "                                                                                                 \
    "LEFT JOIN kamoku k1 ON k1.code = d.Lcode "                                                                        \
    "LEFT JOIN kamoku k2 ON k2.code = d.Rcode "                                                                        \
    "LEFT JOIN hojokamoku h1 ON h1.kamoku_CD = d.Lcode AND h1.hojo_CD = d.LHcode "                                     \
    "LEFT JOIN hojokamoku h2 ON h2.kamoku_CD = d.Rcode AND h2.hojo_CD = d.RHcode "
inline constexpr char kJournalLinesAll[] = MDR_JOURNAL_LINES_SELECT "ORDER BY d.SNo, d.Sub_No";
inline constexpr char kJournalLinesPeriod[] =
    MDR_JOURNAL_LINES_SELECT "WHERE d.hizuke >= :PM1 AND d.hizuke <= :PM2 ORDER BY d.hizuke, d.SNo, d.Sub_No";
#undef MDR_JOURNAL_LINES_SELECT

struct NamedStatement {
    const char* name;
    const char* sql;
};
// The reading statements, for checking their plans.
inline constexpr NamedStatement kReadingStatements[] = {
    {"count of vouchers", kCountVouchers}, {"last number", kLastNumber},        {"first number", kFirstNumber},
    {"next number", kNextNumber},          {"prior number", kPriorNumber},      {"has number", kHasNumber},
    {"read voucher", kReadVoucher},        {"journal lines", kJournalLinesAll}, {"journal period", kJournalLinesPeriod},
};

}  // namespace mdr::journal_sql

#pragma once
// One voucher read from a file in the journal's CSV layout: a header line, then one line per
// voucher line with the journal's columns in table order (SNo, Sub_No, hizuke, Lcode, Rcode,
// LHcode, RHcode, Lkingaku, Rkingaku, tekiyou1, tekiyou2, LflgS, RflgS, FlgT, FlgU, FlgV, FlgW,
// cnect, FlgX, FlgY, FlgZ; files of journals from before FlgX may end at cnect).

#include "common/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mdr {

// A file's text by the encoding rule of the one CSV reader (decodeCsvBytes).
QString decodeJournalCsv(const QByteArray& bytes);

struct VoucherFileLine {
    int position = 0;  // screen line 1..20: Sub_No, or the next free position when empty
    QString Lcode, Rcode, LHcode, RHcode;
    std::optional<Money> Lkingaku, Rkingaku;
    QString tekiyou1, tekiyou2;
    QString LflgS, RflgS;
    int FlgV = 0, FlgW = 0, cnect = 0, FlgX = 0;
};

struct VoucherFile {
    std::optional<int> SNo;   // empty or 0 on every line: none
    QDate date;               // the one date of all lines
    bool adjustment = false;  // FlgU = 1 on any line
    std::vector<VoucherFileLine> lines;
};

// Reads and checks the file; on failure returns nullopt and puts the reason in *error.
// All lines must carry the same SNo and the same date; at most 20 lines with distinct line
// positions 1..20.
std::optional<VoucherFile> readVoucherCsv(const QString& path, QString* error);

}  // namespace mdr

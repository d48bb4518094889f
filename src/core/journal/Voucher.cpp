#include "journal/Voucher.h"

namespace mdr {

void VoucherLine::clearContent() {
    const int sno = SNo, line = Sub_No;
    const QDate date = hizuke;
    *this = VoucherLine{};
    SNo = sno;
    Sub_No = line;
    hizuke = date;
}

EntryDateFields EntryDateFields::of(QDate date) {
    if (!date.isValid()) return {};
    return {QString::number(date.year()), QString::number(date.month()), QString::number(date.day())};
}

}  // namespace mdr

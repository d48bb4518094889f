/*
 * Answers the entry screen's voucher navigation with single-value queries from journal_sql, run on
 * the shared Database. Between calls it keeps only the cached voucher count and the current
 * number. Every move starts from current_ and changes it only when the query yields a number.
 */
#include "journal/VoucherList.h"

#include "journal/JournalStatements.h"

namespace mdr {

using namespace journal_sql;

void VoucherList::refresh() {
    count_ = unit_.scalar(QString::fromLatin1(kCountVouchers)).toInt();
    current_ = lastNumber();
}

int VoucherList::lastNumber() const { return unit_.scalar(QString::fromLatin1(kLastNumber)).toInt(); }

bool VoucherList::contains(int sno) const {
    Statement statement = unit_.prepare(QString::fromLatin1(kHasNumber));
    statement.bind(":PM1", sno);
    return statement.step();
}

bool VoucherList::moveFirst() {
    QVariant first = unit_.scalar(QString::fromLatin1(kFirstNumber));
    if (first.isNull()) return false;
    current_ = first.toInt();
    return true;
}

bool VoucherList::moveLast() {
    QVariant last = unit_.scalar(QString::fromLatin1(kLastNumber));
    if (last.isNull()) return false;
    current_ = last.toInt();
    return true;
}

bool VoucherList::moveNext() {
    Statement statement = unit_.prepare(QString::fromLatin1(kNextNumber));
    statement.bind(":PM1", current_);
    // No row or a NULL value both mean there is nowhere to go, and the position is kept.
    if (!statement.step() || statement.isNull(0)) return false;
    current_ = statement.integer(0);
    return true;
}

bool VoucherList::movePrior() {
    Statement statement = unit_.prepare(QString::fromLatin1(kPriorNumber));
    statement.bind(":PM1", current_);
    if (!statement.step() || statement.isNull(0)) return false;
    current_ = statement.integer(0);
    return true;
}

bool VoucherList::locate(int sno) {
    if (!contains(sno)) return false;
    current_ = sno;
    return true;
}

// The deleted number is still in current_, so moveNext finds the first higher number. When there
// is none, moveLast takes the highest remaining one. When the journal is empty both fail and the
// position becomes 0.
void VoucherList::moveAfterDeletion() {
    if (!moveNext() && !moveLast()) current_ = 0;
}

}  // namespace mdr

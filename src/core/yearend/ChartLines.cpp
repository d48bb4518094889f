#include "yearend/ChartLines.h"

namespace mdr {

namespace {
int flagAt(const Statement& row, int column) { return row.isNull(column) ? kFlagNull : row.integer(column); }
}  // namespace

void readChartLine(const Statement& row, ChartLine& line) {
    line.code = row.text(0);
    line.name = row.text(1);
    line.flgA = flagAt(row, 2);
    line.flgB = flagAt(row, 3);
    line.flgC = flagAt(row, 4);
    line.flgD = flagAt(row, 5);
    line.flgE = flagAt(row, 6);
    line.flgH = flagAt(row, 7);
}

}  // namespace mdr

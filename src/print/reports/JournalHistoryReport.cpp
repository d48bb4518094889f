#include "JournalHistoryReport.h"

#include <algorithm>

namespace mdr::print {

namespace {
const char kTitle[] = "訂正・削除履歴";
}  // namespace

ReportDefinition journalHistoryReport(const ReportHeading& heading) {
    return columnList(QString::fromUtf8(kTitle),
                      {
                          {"記録", "id", 10, Qt::AlignRight},
                          {"日時", "at", 26, Qt::AlignLeft},
                          {"処理", "operation", 22, Qt::AlignLeft},
                          {"伝票", "voucher", 10, Qt::AlignRight},
                          {"区分", "kind", 12, Qt::AlignHCenter},
                          {"訂正前", "before", 50, Qt::AlignLeft},
                          {"訂正後", "after", 50, Qt::AlignLeft},
                      },
                      heading);
}

ReportRows journalHistoryRows(const std::vector<HistoryRecord>& records) {
    ReportRows rows;
    for (const HistoryRecord& record : records) {
        const QStringList before = describeHistoryImages(record.before);
        const QStringList after = describeHistoryImages(record.after);
        const qsizetype height = std::max<qsizetype>({before.size(), after.size(), 1});
        for (qsizetype i = 0; i < height; ++i) {
            QVariantMap row;
            if (i == 0) {
                row[QStringLiteral("id")] = record.id;
                row[QStringLiteral("at")] = record.at;
                row[QStringLiteral("operation")] = historyOperationLabel(record.operation);
                if (record.voucher) row[QStringLiteral("voucher")] = *record.voucher;
                row[QStringLiteral("kind")] =
                    historyKindLabel(record.kind) + (record.late ? QStringLiteral("(遅延)") : QString());
            }
            if (i < before.size()) row[QStringLiteral("before")] = before[i];
            if (i < after.size()) row[QStringLiteral("after")] = after[i];
            rows << row;
        }
    }
    return rows;
}

PrintResult runJournalHistoryPrint(const ReportHeading& heading, const std::vector<HistoryRecord>& records) {
    return laidOutOrNothing(journalHistoryReport(heading), journalHistoryRows(records));
}

}  // namespace mdr::print

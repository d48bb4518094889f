#include "accounts/ChartCsvCheck.h"

#include "accounts/AccountEditor.h"
#include "common/CsvReader.h"

namespace mdr {

QStringList checkChartCsv(const QString& file) {
    QString readError;
    const std::optional<QList<CsvRecord>> records = readCsvFile(file, &readError);
    if (!records) return {readError};
    if (records->size() < 2) return {QString::fromUtf8(kChartCsvNoData)};
    // The file's columns in accountCsvFields() order.
    static constexpr AccountField kColumns[] = {AccountField::Code, AccountField::Name, AccountField::FlgA,
                                                AccountField::FlgB, AccountField::FlgC, AccountField::FlgD,
                                                AccountField::FlgE, AccountField::FlgF};
    QStringList refusals;
    for (qsizetype i = 1; i < records->size(); ++i) {
        const CsvRecord& record = records->at(i);
        const QString where = QStringLiteral("%1 行目: ").arg(record.lineNumber);
        if (record.containsNul()) {
            refusals << where + QStringLiteral("NUL 文字を含んでいます。");
            continue;
        }
        for (qsizetype c = 0; c < record.values.size() && c < qsizetype(std::size(kColumns)); ++c) {
            if (!fieldLimit(kColumns[c])) continue;
            std::optional<int> value;
            const Outcome outcome = parseFlag(kColumns[c], record.values[c].trimmed(), value);
            if (!outcome.ok()) {
                refusals << where + outcome.message;
                break;
            }
        }
    }
    return refusals;
}

}  // namespace mdr

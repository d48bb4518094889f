#include "journal/VoucherCsv.h"

#include "common/CsvReader.h"
#include "common/Limits.h"
#include "journal/Voucher.h"

#include <QFile>

#include <set>

namespace mdr {

namespace {

enum Column {
    cSNo,
    cSubNo,
    cHizuke,
    cLcode,
    cRcode,
    cLHcode,
    cRHcode,
    cLkingaku,
    cRkingaku,
    cTekiyou1,
    cTekiyou2,
    cLflgS,
    cRflgS,
    cFlgT,
    cFlgU,
    cFlgV,
    cFlgW,
    cCnect,
    cFlgX,
    cFlgY,
    cFlgZ
};
constexpr int kOldestColumnCount = cCnect + 1;
constexpr int kColumnCount = cFlgZ + 1;

const char* const kColumnNames[] = {"SNo",      "Sub_No",   "hizuke",   "Lcode",    "Rcode", "LHcode", "RHcode",
                                    "Lkingaku", "Rkingaku", "tekiyou1", "tekiyou2", "LflgS", "RflgS",  "FlgT",
                                    "FlgU",     "FlgV",     "FlgW",     "cnect",    "FlgX",  "FlgY",   "FlgZ"};

QDate parseDate(const QString& text) {
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char* format : {"yyyy/M/d", "yyyy-M-d"}) {
        QDate date = QDate::fromString(day, QString::fromLatin1(format));
        if (date.isValid()) return date;
    }
    return {};
}

}  // namespace

QString decodeJournalCsv(const QByteArray& bytes) { return decodeCsvBytes(bytes); }

std::optional<VoucherFile> readVoucherCsv(const QString& path, QString* error) {
    auto fail = [&](const QString& reason) -> std::optional<VoucherFile> {
        if (error) *error = reason;
        return std::nullopt;
    };
    const std::optional<QList<CsvRecord>> records = readCsvFile(path);
    if (!records) return fail(QStringLiteral("ファイルを読めません: %1").arg(path));
    if (records->size() < 2) return fail(QStringLiteral("仕訳の行がありません。"));

    const qsizetype columns = records->first().values.size();
    if (columns < kOldestColumnCount || columns > kColumnCount)
        return fail(QStringLiteral("1 行目: 仕訳の列が %1 列ありません。").arg(kColumnCount));
    if (records->size() - 1 > kVoucherLineCount) return fail(QStringLiteral("１伝票は２０行までです。"));

    VoucherFile voucher;
    std::set<int> positions;
    std::vector<std::pair<int, VoucherFileLine>> unplaced;  // line number, line without Sub_No
    for (int n = 1; n < records->size(); ++n) {
        const CsvRecord& record = records->at(n);
        const QString where = QStringLiteral("%1 行目: ").arg(record.lineNumber);
        QStringList values = record.values;
        if (values.size() != columns) return fail(where + QStringLiteral("列の数が見出しと違います。"));
        if (record.containsNul()) return fail(where + QStringLiteral("NUL 文字を含んでいます。"));
        while (values.size() < kColumnCount) values << QString();
        for (QString& value : values) value = value.trimmed();

        std::optional<int> numbers[kColumnCount];
        for (int column : {cSNo, cSubNo, cLflgS, cRflgS, cFlgU, cFlgV, cFlgW, cCnect, cFlgX}) {
            if (values[column].isEmpty()) continue;
            bool ok = false;
            int value = values[column].toInt(&ok);
            if (!ok)
                return fail(where +
                            QStringLiteral("%1 が整数ではありません。").arg(QLatin1String(kColumnNames[column])));
            numbers[column] = value;
        }
        VoucherFileLine line;
        for (int column : {cLkingaku, cRkingaku}) {
            if (values[column].isEmpty()) continue;
            std::optional<Money> amount = Money::parse(values[column]);
            if (!amount && Money::exceedsLimit(values[column])) return fail(where + QString::fromUtf8(kAmountTooLarge));
            if (!amount)
                return fail(where +
                            QStringLiteral("%1 が金額ではありません。").arg(QLatin1String(kColumnNames[column])));
            (column == cLkingaku ? line.Lkingaku : line.Rkingaku) = amount;
        }
        const QDate date = parseDate(values[cHizuke]);
        if (!date.isValid() || date.year() < kJournalFirstYear || date.year() > kJournalLastYear)
            return fail(where + QStringLiteral("hizuke が日付ではありません。"));
        if (n == 1)
            voucher.date = date;
        else if (date != voucher.date)
            return fail(where + QStringLiteral("日付が前の行と違います。１伝票は１つの日付です。"));

        if (numbers[cSNo].value_or(0) < 0)
            return fail(where + QStringLiteral("伝票番号 %1 は 1 から %2 の範囲にありません。")
                                    .arg(*numbers[cSNo])
                                    .arg(kMaxVoucherNumber));
        std::optional<int> sno = numbers[cSNo].value_or(0) == 0 ? std::nullopt : numbers[cSNo];
        if (n == 1)
            voucher.SNo = sno;
        else if (sno != voucher.SNo)
            return fail(where + QStringLiteral("伝票番号が前の行と違います。"));

        line.Lcode = values[cLcode];
        line.Rcode = values[cRcode];
        line.LHcode = values[cLHcode];
        line.RHcode = values[cRHcode];
        line.tekiyou1 = values[cTekiyou1];
        line.tekiyou2 = values[cTekiyou2];
        line.LflgS = values[cLflgS];
        line.RflgS = values[cRflgS];
        line.FlgV = numbers[cFlgV].value_or(0);
        line.FlgW = numbers[cFlgW].value_or(0);
        line.cnect = numbers[cCnect].value_or(0);
        line.FlgX = numbers[cFlgX].value_or(0);
        if (numbers[cFlgU].value_or(0) == 1) voucher.adjustment = true;

        if (!numbers[cSubNo]) {
            unplaced.push_back({n + 1, line});
            continue;
        }
        line.position = *numbers[cSubNo];
        if (line.position < 1 || line.position > kVoucherLineCount)
            return fail(where + QStringLiteral("行番号 %1 は 1 から 20 の範囲にありません。").arg(line.position));
        if (!positions.insert(line.position).second)
            return fail(where + QStringLiteral("行番号 %1 が重複しています。").arg(line.position));
        voucher.lines.push_back(line);
    }
    // Lines without a line number take the free positions in file order.
    int next = 1;
    for (auto& [lineNumber, line] : unplaced) {
        while (positions.count(next)) ++next;
        line.position = next;
        positions.insert(next);
        voucher.lines.push_back(line);
    }
    return voucher;
}

}  // namespace mdr

#include "maintenance/SalesLink.h"

#include "common/TextRoutines.h"
#include "journal/JournalHistory.h"
#include "maintenance/OldTableReader.h"
#include "maintenance/OldTableWriter.h"
#include "store/Workspace.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace mdr {

namespace {

constexpr int kVoucherLines = 20;
constexpr int kDescriptionBytes = 40;

// A table file of the sales product's "Dat" folder, found whatever the case of its name.
QString salesTableFile(const QString& productFolder, const QString& table) {
    QDir dat(QDir::fromNativeSeparators(productFolder) + QStringLiteral("/Dat"));
    const QString wanted = table + QStringLiteral(".dat");
    for (const QString& entry : dat.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return dat.filePath(entry);
    return dat.filePath(wanted);
}

QString text(const QVariant& value) { return value.isNull() ? QString() : value.toString().trimmed(); }

// What one sales line asks of the sales table once the vouchers are written.
struct SalesWrite {
    int slot = 0;
    bool remove = false;
    QVector<QPair<QString, QVariant>> values;
};

// The voucher columns hizuke .. RflgS and the sales columns they come from.
const char* const kVoucherColumns[] = {"hizuke",   "Lcode",    "Rcode", "Lkingaku", "Rkingaku",
                                       "tekiyou1", "tekiyou2", "LflgS", "RflgS"};
const char* const kSalesColumns[] = {"伝票日付", "借方科目コード", "貸方科目コード", "借方金額",      "貸方金額",
                                     "摘要",     "摘要２",         "借方消費税区分", "貸方消費税区分"};

}  // namespace

SalesLink::SalesLink(Workspace& workspace) : workspace_(workspace) {}

QString SalesLink::storedFolder() const {
    const QString stored = workspace_.unit.scalar(QStringLiteral("SELECT PathName1 FROM Head")).toString().trimmed();
    return stored.isEmpty() ? QString::fromUtf8(kSalesLinkDefaultFolder) : stored;
}

void SalesLink::storeFolder(const QString& folder) const {
    Statement update = workspace_.unit.prepare(QStringLiteral("UPDATE Head SET PathName1 = :path"));
    update.bind(":path", folder);
    update.run();
}

QVector<SalesCompany> SalesLink::companies(const QString& productFolder) const {
    QVector<SalesCompany> list;
    const QString file = salesTableFile(productFolder, QStringLiteral("KanriMaster"));
    if (!QFileInfo(file).isFile()) return list;
    try {
        const OldTable table = readOldTable(file);
        const int code = table.fieldIndex(QStringLiteral("会社コード"));
        const int name = table.fieldIndex(QStringLiteral("会社名１"));
        if (code < 0 || name < 0) return list;
        for (const OldRow& row : table.rows) list.push_back({text(row.values[code]), text(row.values[name])});
    } catch (const OldTableError&) {
        list.clear();
    }
    return list;
}

bool SalesLink::accessRefused(const QString& productFolder, const QString& programFileName) {
    if (programFileName.toUpper().contains(QStringLiteral("_AD."))) return false;
    return productFolder.toUpper().contains(QStringLiteral("PROGRAM FILES"));
}

SalesLinkResult SalesLink::run(const QString& productFolder, const QString& companyCode, Mode mode,
                               const Progress& progress) const {
    SalesLinkResult result;
    if (companyCode.isEmpty()) {
        result.outcome = Outcome::warning(QString::fromUtf8(kSalesLinkNoCompany));
        return result;
    }
    const QString file = salesTableFile(productFolder, QStringLiteral("SiwakeMeisai"));
    OldTable sales;
    try {
        sales = readOldTable(file);
    } catch (const OldTableError& error) {
        result.outcome = Outcome::error(QString::fromUtf8(kSalesLinkUnreadable) + QLatin1Char('\n') + error.text());
        return result;
    }
    QHash<QString, int> at;
    const QStringList needed = {"会計伝票番号", "会計伝票行番号", "会計日付", "伝票日付",
                                "管理番号",     "会社コード",     "更新区分"};
    for (const QString& name : needed + QStringList(std::begin(kSalesColumns), std::end(kSalesColumns))) {
        const int index = sales.fieldIndex(name);
        if (index < 0) {
            result.outcome = Outcome::error(QString::fromUtf8(kSalesLinkUnreadable) + QLatin1Char('\n') +
                                            QStringLiteral("SiwakeMeisai: フィールド %1 がありません").arg(name));
            return result;
        }
        at[name] = index;
    }
    auto value = [&at](const OldRow& row, const char* name) { return row.values[at[QString::fromUtf8(name)]]; };

    // The fiscal year of the unit; the company and the period compared as values, never as text
    // spliced into a filter.
    const QDate first = workspace_.state.fiscalStart;
    const QDate last = first.addYears(1).addDays(-1);
    QVector<const OldRow*> selected;
    for (const OldRow& row : sales.rows) {
        const QDate date = value(row, "伝票日付").toDate();
        if (text(value(row, "会社コード")) != companyCode || !date.isValid() || date < first || date > last) continue;
        if (mode == Mode::Normal && value(row, "会計伝票行番号").toLongLong() != 0) continue;
        selected << &row;
    }

    const Database& unit = workspace_.unit;
    QVector<SalesWrite> writes;
    {
        Transaction transaction(unit);
        HistoryScope history(unit, kHistorySalesLink);
        qint64 number = unit.scalar(QStringLiteral("SELECT COALESCE(MAX(SNo), 0) FROM denpyou1")).toLongLong();
        qint64 link = unit.scalar(QStringLiteral("SELECT COALESCE(MAX(cnect), 0) FROM denpyou1")).toLongLong();
        Statement find = unit.prepare(QStringLiteral("SELECT 1 FROM denpyou1 WHERE cnect = :cnect"));
        Statement taken = unit.prepare(QStringLiteral("SELECT 1 FROM denpyou1 WHERE SNo = :sno AND Sub_No = :sub"));
        Statement remove = unit.prepare(QStringLiteral("DELETE FROM denpyou1 WHERE cnect = :cnect"));
        Statement insert =
            unit.prepare(QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, cnect) VALUES (:sno, :sub, :cnect)"));
        QStringList sets;
        for (const char* column : kVoucherColumns) sets << QStringLiteral("%1 = :%1").arg(QLatin1String(column));
        Statement update =
            unit.prepare(QStringLiteral("UPDATE denpyou1 SET %1 WHERE cnect = :cnect").arg(sets.join(", ")));
        auto exists = [&find](qint64 cnect) {
            find.reset();
            find.bind(":cnect", cnect);
            const bool found = find.step();
            find.reset();
            return found;
        };

        QString previousDocument;
        bool firstLine = true;
        int branch = 0;
        int done = 0;
        for (const OldRow* row : selected) {
            qint64 kind = value(*row, "更新区分").toLongLong();
            qint64 linked = value(*row, "会計伝票番号").toLongLong();
            const QString document = text(value(*row, "管理番号"));
            if (kind == 0) {
                if (mode == Mode::Unconditional) {
                    kind = 1;
                    linked = 0;
                } else if (!exists(linked)) {
                    kind = 1;
                }
            }
            if (kind == 1) {
                if (linked != 0 && exists(linked)) {
                    ++result.counts.corrected;
                } else {
                    if (firstLine || document != previousDocument || branch >= kVoucherLines) {
                        ++number;
                        branch = 1;
                    } else {
                        ++branch;
                    }
                    taken.reset();
                    taken.bind(":sno", number);
                    taken.bind(":sub", branch);
                    if (taken.step()) {
                        ++number;
                        branch = 1;
                    }
                    taken.reset();
                    linked = ++link;
                    insert.bind(":sno", number);
                    insert.bind(":sub", branch);
                    insert.bind(":cnect", linked);
                    insert.run();
                    ++result.counts.entered;
                }
                for (int i = 0; i < 9; ++i) {
                    QVariant v = value(*row, kSalesColumns[i]);
                    if (i == 5 || i == 6) v = truncateCp932(text(v), kDescriptionBytes);
                    update.bind(QStringLiteral(":%1").arg(QLatin1String(kVoucherColumns[i])).toLatin1().constData(), v);
                }
                update.bind(":cnect", linked);
                update.run();
                writes.push_back({row->slot,
                                  false,
                                  {{QStringLiteral("会計伝票番号"), linked},
                                   {QStringLiteral("会計伝票行番号"), 0},
                                   {QStringLiteral("会計日付"), value(*row, "伝票日付")},
                                   {QStringLiteral("更新区分"), 0}}});
            } else if (kind == 2) {
                remove.bind(":cnect", linked);
                remove.run();
                if (unit.changes() > 0) ++result.counts.deleted;
                writes.push_back({row->slot, true, {}});
            }
            previousDocument = document;
            firstLine = false;
            if (progress) progress(++done, static_cast<int>(selected.size()));
        }

        // Every change of the sales lines is checked before the vouchers are committed, so a change
        // the table refuses stops the run with nothing written on either side. Deleting a sales
        // line is tried afterwards; one the table refuses stays and is named in the result.
        const OldTableWriter writer(file);
        try {
            for (const SalesWrite& w : writes)
                if (!w.remove) writer.checkUpdate(w.slot, w.values);
        } catch (const OldTableError& error) {
            result.counts = {};
            result.outcome = Outcome::error(QString::fromUtf8(kSalesLinkUnreadable) + QLatin1Char('\n') + error.text());
            return result;
        }
        transaction.commit();
    }

    QStringList failures;
    const OldTableWriter writer(file);
    for (const SalesWrite& w : writes) {
        try {
            w.remove ? writer.deleteRow(w.slot) : writer.updateRow(w.slot, w.values);
        } catch (const OldTableError& error) {
            failures << error.text();
        }
    }
    result.outcome =
        failures.isEmpty()
            ? Outcome::done()
            : Outcome::warning(QString::fromUtf8(kSalesLinkNotWritten) + QLatin1Char('\n') + failures.join('\n'));
    return result;
}

}  // namespace mdr

#pragma once
// Writing of the previous release's table files: the few in-place changes a live row may take
// while no other program holds the files (fixed-length fields, then the row's hash and the
// header's update stamp), and whole new table files, as the tests build their folders.

#include "maintenance/OldTableReader.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace mdr {

struct OldFieldDefinition {
    QString name;
    quint8 dataType = oldtable::kString;
    quint8 subType = 0;
    int length = 0;  // characters of a string, bytes of a byte field
    int decimals = 0;
    int compression = 0;  // zlib level of a blob field
};

struct OldRowContents {
    QVector<QVariant> values;  // one per field; a null QVariant is NULL
    bool deleted = false;
};

struct OldTableContents {
    QVector<OldFieldDefinition> fields;
    QVector<OldRowContents> rows;
    // The key fields of each index, as field numbers (1-based), or the record id/hash keys.
    QVector<QVector<quint16>> indexes;
    int blobBlockSize = 512;
};

// Writes datFile and, when needed, the blob file and the index file beside it. Throws
// OldTableError when a value does not fit its field.
void writeOldTable(const QString& datFile, const OldTableContents& contents);

class OldTableWriter {
public:
    explicit OldTableWriter(QString datFile);

    // Sets fields (by name) of the live row in slot (1-based). Refuses, with an OldTableError
    // and the file unchanged, a table it cannot read, a slot that holds no live row, a field that
    // is not there, a blob field, an index key field, a table indexed on its row hash, and a
    // value that does not fit.
    void updateRow(int slot, const QVector<QPair<QString, QVariant>>& values) const;
    // Every check of updateRow, without writing.
    void checkUpdate(int slot, const QVector<QPair<QString, QVariant>>& values) const;

    // Marks the live row in slot as deleted and links it into the free list. Refused for a table
    // with indexes, whose entries for the row this writer cannot remove.
    void deleteRow(int slot) const;
    void checkDelete(int slot) const;

private:
    void update(int slot, const QVector<QPair<QString, QVariant>>& values, bool write) const;
    void remove(int slot, bool write) const;

    QString datFile_;
};

}  // namespace mdr

#pragma once
// The columns of the journal table as the database declares them, for the operations that
// copy, write or read whole journal lines by column position (renumbering, CSV exchange).
// Column names come from the schema and are quoted before they are spliced into SQL.

#include "store/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mdr {

struct JournalColumn {
    // How a value of the column is read and written.
    enum class Kind { Integer, Money, Real, Date, Text };

    QString name;
    Kind kind = Kind::Text;
    int width = 0;  // characters of a CHARACTER(n) / VARCHAR(n) column; 0 when not limited

    bool isNumeric() const { return kind == Kind::Integer || kind == Kind::Money || kind == Kind::Real; }
};

// The columns of `table` in `schema` ("main" or an attached schema name) in table order,
// classified by their declared types: INTEGER and SMALLINT as Integer, MONEY, FLOAT/REAL,
// DATE, and anything else as text. Empty when the table does not exist.
std::vector<JournalColumn> journalColumns(const Database& db, const QString& table = QStringLiteral("denpyou1"),
                                          const QString& schema = QStringLiteral("main"));

// "a", "b", ... quoted and joined with commas.
QString quotedColumnList(const std::vector<JournalColumn>& columns, qsizetype count = -1);

// The position of a column by name, or -1.
int columnIndex(const std::vector<JournalColumn>& columns, const QString& name);

}  // namespace mdr

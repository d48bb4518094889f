#pragma once
// Journal column values read straight from SQLite, the way every pass over the journal reads them.

#include "common/Money.h"

#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <optional>

namespace mdr::engine {

// A MONEY column: INTEGER yen, REAL with up to four decimals, or text; NULL is 0.
inline Money readMoney(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return Money::fromYen(sqlite3_value_int64(value));
        case SQLITE_NULL:
            return Money();
        case SQLITE_FLOAT:
            return Money::fromVariant(QVariant(sqlite3_value_double(value))).value_or(Money());
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return Money::parse(QString::fromUtf8(text, sqlite3_value_bytes(value))).value_or(Money());
        }
    }
}

// A tax category column; NULL is none.
inline std::optional<int> readCategory(sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
    return sqlite3_value_int(value);
}

}  // namespace mdr::engine

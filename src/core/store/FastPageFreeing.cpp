#include "store/FastPageFreeing.h"

namespace mdr {

FastPageFreeing::FastPageFreeing(const Database& db)
    : db_(db), previous_(db.scalar(QStringLiteral("PRAGMA main.secure_delete")).toString()) {
    db_.exec(QStringLiteral("PRAGMA main.secure_delete = FAST"));
}

FastPageFreeing::~FastPageFreeing() {
    try {
        db_.exec(QStringLiteral("PRAGMA main.secure_delete = ") + previous_);
    } catch (const DbError&) {
        // The connection keeps FAST until it closes.
    }
}

}  // namespace mdr

#pragma once
// Pages freed on a connection without being overwritten first (secure_delete FAST) while this
// lives; the connection's previous setting again afterwards.
//
// For the operations that drop a whole table of rows the same file holds elsewhere or
// replaces at once (a scratch summary, the journal replaced by its rebuilt copy): zeroing every
// freed page would write the table twice more, the zeros and their copy in the rollback journal.

#include "store/Database.h"

#include <QString>

namespace mdr {

class FastPageFreeing {
public:
    explicit FastPageFreeing(const Database& db);
    ~FastPageFreeing();
    FastPageFreeing(const FastPageFreeing&) = delete;
    FastPageFreeing& operator=(const FastPageFreeing&) = delete;

private:
    const Database& db_;
    QString previous_;
};

}  // namespace mdr

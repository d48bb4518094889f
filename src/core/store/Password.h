#pragma once
// The user password and the built-in codes: salted argon2id hashes, never plain values.

#include "store/Database.h"
#include "store/ProgramSettings.h"

#include <QString>

namespace mdr {

// Salted argon2id hash of a secret, in the self-describing "$argon2id$..." form.
QString hashSecret(const QString& secret);
bool verifySecret(const QString& hash, const QString& secret);

// The four-digit text a numeric password is compared as ("5" is "0005").
QString paddedPassword(qint64 number);

// Makes sure HeadM has its one row.
void ensureHeadMRow(const Database& master);

// The password check of a run. Accepts the stored password, or the default one when none is
// stored (or the legacy value is), or the master code. A legacy plain password that is
// accepted is replaced by its hash.
bool checkUserPassword(const Database& master, const ProgramSettings& settings, const QString& entered);

// Stores a new user password (the number typed in the initial settings) as a hash.
void setUserPassword(const Database& master, qint64 number);

// The initial settings turn a stored legacy value into the default password.
void replaceLegacyPassword(const Database& master, const ProgramSettings& settings);

}  // namespace mdr

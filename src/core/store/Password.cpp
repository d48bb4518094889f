/*
 * Checks and stores the user password kept in the first HeadM row, moving it from a legacy plain
 * number (PM5) to an argon2 hash (PassWord). checkUserPassword pads short numeric input to four
 * digits, reads both columns, and verifies against the hash when PassWord holds one; otherwise it
 * compares with the padded legacy number, or with the settings' default password when none is
 * stored, and rewrites a matched legacy number as a hash with PM5 nulled. The master code hash
 * from the settings is tried last. libsodium is initialised once per process before any hashing or
 * verifying.
 */
#include "store/Password.h"

#include <sodium.h>

#include <stdexcept>

namespace mdr {

namespace {
void ensureSodium() {
    // The static is set once; a failed initialisation is remembered and every later call throws
    // again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

bool isHash(const QString& text) { return text.startsWith(QLatin1String("$argon2")); }

struct StoredPassword {
    QVariant number;  // HeadM.PM5, a legacy plain value
    QString hash;     // HeadM.PassWord
};

StoredPassword readStored(const Database& master) {
    StoredPassword stored;
    Statement row = master.prepare(QStringLiteral("SELECT PM5, PassWord FROM HeadM LIMIT 1"));
    if (row.step()) {
        stored.number = row.value(0);
        stored.hash = row.text(1);
    }
    return stored;
}

void storeHash(const Database& master, const QString& hash) {
    ensureHeadMRow(master);
    // No WHERE clause, so every HeadM row gets the hash; ensureHeadMRow first guarantees there is
    // at least one.
    Statement update = master.prepare(QStringLiteral("UPDATE HeadM SET PassWord = :hash, PM5 = NULL"));
    update.bind(":hash", hash).run();
}
}  // namespace

QString hashSecret(const QString& secret) {
    ensureSodium();
    QByteArray utf8 = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The argon2 string is ASCII and null-terminated within crypto_pwhash_STRBYTES, so Latin-1
    // conversion keeps it exactly.
    return QString::fromLatin1(out);
}

bool verifySecret(const QString& hash, const QString& secret) {
    // Any text not in argon2 form, the empty text included, never verifies, so an empty master
    // code hash accepts nothing.
    if (!isHash(hash)) return false;
    ensureSodium();
    QByteArray h = hash.toLatin1();
    QByteArray utf8 = secret.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

// 42 gives "0042"; a number of four or more digits is left as it is, so 12345 stays "12345".
QString paddedPassword(qint64 number) { return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')); }

void ensureHeadMRow(const Database& master) {
    if (master.scalar(QStringLiteral("SELECT COUNT(*) FROM HeadM")).toInt() == 0)
        master.exec(QStringLiteral("INSERT INTO HeadM (\"法人名\") VALUES (NULL)"));
}

bool checkUserPassword(const Database& master, const ProgramSettings& settings, const QString& typed) {
    // A password is a number kept as four digits: "42" set in the initial settings is "0042",
    // and the prompt takes it either way, so no short password can lock the user out.
    bool numeric = false;
    const qint64 typedNumber = typed.toLongLong(&numeric);
    // "42" becomes "0042"; "0042", "12345", "+7" and "-3" stay as typed, the last because the
    // number is negative.
    const QString entered = numeric && typed.size() < 4 && typedNumber >= 0 && !typed.startsWith(QLatin1Char('+'))
                                ? paddedPassword(typedNumber)
                                : typed;
    StoredPassword stored = readStored(master);
    bool accepted = false;
    if (isHash(stored.hash)) {
        accepted = verifySecret(stored.hash, entered);
    } else {
        qint64 number = stored.number.toLongLong();
        QString expected = paddedPassword(number);
        bool legacyPlain = number != 0;
        // A NULL PM5 converts to 0, so an unset legacy value also falls back to the default
        // password.
        if (number == 0 || expected == settings.legacyPassword()) expected = settings.defaultPassword();
        accepted = entered == expected;
        // Only a nonzero legacy number is rewritten; when it matched the settings' legacy value,
        // expected is the default password and that is what gets hashed.
        if (accepted && legacyPlain) storeHash(master, hashSecret(expected));
    }
    // The master code is checked against the text as typed, without padding.
    if (!accepted) accepted = verifySecret(settings.masterCodeHash(), typed);
    return accepted;
}

void setUserPassword(const Database& master, qint64 number) { storeHash(master, hashSecret(paddedPassword(number))); }

void replaceLegacyPassword(const Database& master, const ProgramSettings& settings) {
    StoredPassword stored = readStored(master);
    // Nothing changes once a hash exists or when no legacy number is stored.
    if (isHash(stored.hash) || stored.number.isNull()) return;
    if (stored.number.toString() == settings.legacyPassword())
        storeHash(master, hashSecret(settings.defaultPassword()));
}

}  // namespace mdr

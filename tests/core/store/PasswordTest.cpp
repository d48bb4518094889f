// The password check of a run: stored hashes, legacy plain values, the default password and
// the master code.

#include "store/Password.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

using namespace mdr;

namespace {
// Puts a value in the legacy PM5 column and clears the PassWord hash, so the check must fall back
// to the plain value. The head row is ensured first because the UPDATE would otherwise change no
// row.
void storePlain(const Database& master, const QVariant& value) {
    ensureHeadMRow(master);
    Statement update = master.prepare(QStringLiteral("UPDATE HeadM SET PM5 = :v, PassWord = NULL"));
    update.bind(":v", value).run();
}
}  // namespace

// A null or 0 value means the default password, and the legacy value 90817 counts as the default
// without being accepted itself. A stored number is compared as four digits: stored 5 takes "0005"
// and "5", but "50" becomes "0050" and is refused. The master code passes whatever is stored.
TEST(Password, AcceptedAndRefusedEntries) {
    test::TempProgramDir dir;
    Database master;
    dir.openMaster(master);
    ProgramSettings settings(dir.path());
    struct Case {
        QVariant stored;
        const char* entered;
        bool accepted;
    };
    const Case cases[] = {
        {QVariant(), "8517", true},  // nothing stored: the default
        {0, "8517", true},
        {0, "1234", false},
        {90817, "8517", true},  // the legacy value counts as the default
        {90817, "90817", false},
        {1234, "1234", true},
        {1234, "8517", false},
        {5, "0005", true},  // compared as four digits
        {5, "5", true},     // as set: the prompt pads it to four digits too
        {5, "50", false},
        {1234, "9371", true},  // the master code, whatever is stored
        {QVariant(), "9371", true},
    };
    // storePlain runs before every case because an accepted plain value may be replaced by its
    // hash, which would change the next case.
    for (const Case& c : cases) {
        storePlain(master, c.stored);
        EXPECT_EQ(checkUserPassword(master, settings, QString::fromLatin1(c.entered)), c.accepted)
            << c.stored.toString().toStdString() << " / " << c.entered;
    }
}

// A legacy value, once typed correctly, moves into PassWord as an argon2id hash and PM5 becomes
// null. From then on the hash decides, so the default password is refused.
TEST(Password, LegacyPlainValueIsReplacedByItsHashOnceAccepted) {
    test::TempProgramDir dir;
    Database master;
    dir.openMaster(master);
    ProgramSettings settings(dir.path());
    storePlain(master, 4321);
    EXPECT_FALSE(checkUserPassword(master, settings, QStringLiteral("1111")));
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT PM5 FROM HeadM")).toInt(), 4321);  // a refusal keeps it
    EXPECT_TRUE(checkUserPassword(master, settings, QStringLiteral("4321")));
    EXPECT_TRUE(master.scalar(QStringLiteral("SELECT PM5 FROM HeadM")).isNull());
    QString hash = master.scalar(QStringLiteral("SELECT PassWord FROM HeadM")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(QStringLiteral("4321")));
    EXPECT_TRUE(checkUserPassword(master, settings, QStringLiteral("4321")));
    EXPECT_FALSE(checkUserPassword(master, settings, QStringLiteral("8517")));
}

TEST(Password, NewPasswordAndLegacyReset) {
    test::TempProgramDir dir;
    Database master;
    dir.openMaster(master);
    ProgramSettings settings(dir.path());
    // The number is accepted with or without leading zeros. Trailing zeros, a sign or an empty
    // entry are refused.
    setUserPassword(master, 42);
    // Set as "42" in the initial settings: the prompt takes it as typed or as four digits.
    for (const char* typed : {"0042", "42", "042"})
        EXPECT_TRUE(checkUserPassword(master, settings, QString::fromLatin1(typed))) << typed;
    for (const char* typed : {"8517", "4200", "0043", "+42", "-42", ""})
        EXPECT_FALSE(checkUserPassword(master, settings, QString::fromLatin1(typed))) << typed;

    storePlain(master, 90817);
    // replaceLegacyPassword clears the legacy value left in PM5, so the default password works
    // again.
    replaceLegacyPassword(master, settings);
    EXPECT_TRUE(master.scalar(QStringLiteral("SELECT PM5 FROM HeadM")).isNull());
    EXPECT_TRUE(checkUserPassword(master, settings, QStringLiteral("8517")));
}

// The default password and the master code come from ProgramSettings, and the master code is kept
// only as a hash made by hashSecret. Setting both keys makes the new values work and the built-in
// ones fail.
TEST(Password, BuiltInCodesAreSettings) {
    test::TempProgramDir dir;
    Database master;
    dir.openMaster(master);
    ProgramSettings settings(dir.path());
    EXPECT_EQ(settings.defaultPassword(), QStringLiteral("8517"));
    EXPECT_FALSE(settings.masterCodeHash().contains(QStringLiteral("9371")));
    settings.setValue(QStringLiteral("Security/DefaultPassword"), QStringLiteral("2468"));
    settings.setValue(QStringLiteral("Security/MasterCodeHash"), hashSecret(QStringLiteral("1357")));
    storePlain(master, QVariant());
    EXPECT_TRUE(checkUserPassword(master, settings, QStringLiteral("2468")));
    EXPECT_FALSE(checkUserPassword(master, settings, QStringLiteral("8517")));
    EXPECT_TRUE(checkUserPassword(master, settings, QStringLiteral("1357")));
    EXPECT_FALSE(checkUserPassword(master, settings, QStringLiteral("9371")));
}

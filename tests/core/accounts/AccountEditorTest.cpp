#include "accounts/AccountEditor.h"

#include "accounts/ChartTemplates.h"
#include "common/Cp932.h"
#include "support/TempProgramDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace mdr {
namespace {

class AccountEditorTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = program_.makeUnit(QStringLiteral("unit"), db_); }

    AccountRow account(const QString& code) {
        for (const AccountRow& row : loadAccounts(db_))
            if (row.code == code) return row;
        ADD_FAILURE() << "no account " << code.toStdString();
        return {};
    }

    void writeFile(const QString& path, const QString& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cp932::encode(text));
    }

    QByteArray readFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    test::TempProgramDir program_;
    Database db_;
    QString folder_;
};

std::optional<int> none() { return std::nullopt; }

TEST(AccountKeyRule, OnlyPostingAccountsKeepTheTaxHintAndTheSubAccountFlag) {
    struct Case {
        std::optional<int> flgA;
        AccountField field;
        bool taken;
        std::optional<int> flgD, flgF;  // after the key
    };
    const Case cases[] = {
        {2, AccountField::FlgF, true, 1, none()},       // heading: 消費税 column clears FlgF only
        {2, AccountField::FlgD, true, none(), 5},       // heading: 補助科目 column clears FlgD only
        {none(), AccountField::FlgF, true, 1, none()},  // blank line counts as not posting
        {5, AccountField::FlgD, true, none(), 5},      {1, AccountField::FlgE, false, 1, 5},  // other columns: nothing
        {2, AccountField::Name, false, 1, 5},          {0, AccountField::FlgF, false, 1, 5},  // posting account: kept
        {0, AccountField::FlgD, false, 1, 5},
    };
    for (const Case& c : cases) {
        AccountRow row;
        row.flgA = c.flgA;
        row.flgD = 1;
        row.flgF = 5;
        EXPECT_EQ(applyKeyRule(row, c.field), c.taken) << "FlgA " << c.flgA.value_or(-1) << " field " << int(c.field);
        EXPECT_EQ(row.flgD, c.flgD);
        EXPECT_EQ(row.flgF, c.flgF);
    }
}

TEST(AccountFields, LimitsOfTheFlagColumns) {
    struct Case {
        AccountField field;
        const char* typed;
        bool accepted;
        std::optional<int> value;  // after parsing, starting from 1
    };
    const Case cases[] = {
        {AccountField::FlgA, "0", true, 0},      {AccountField::FlgA, "5", true, 5},
        {AccountField::FlgA, "6", false, 1},     {AccountField::FlgA, "", true, none()},
        {AccountField::FlgB, "0", false, 1},     {AccountField::FlgB, "3", true, 3},
        {AccountField::FlgC, "2", false, 1},     {AccountField::FlgC, "-1", false, 1},
        {AccountField::FlgE, "50", true, 50},    {AccountField::FlgE, "51", false, 1},
        {AccountField::FlgD, "1", true, 1},      {AccountField::FlgD, "2", false, 1},
        {AccountField::FlgD, " ", true, none()}, {AccountField::FlgF, "12", true, 12},
        {AccountField::FlgF, "13", false, 1},    {AccountField::FlgF, "a", false, 1},
        {AccountField::FlgF, "１", false, 1},
    };
    for (const Case& c : cases) {
        std::optional<int> value = 1;
        Outcome outcome = parseFlag(c.field, QString::fromUtf8(c.typed), value);
        EXPECT_EQ(outcome.ok(), c.accepted) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        if (!c.accepted) {
            EXPECT_FALSE(outcome.message.isEmpty());
        }
    }
    std::optional<int> value;
    EXPECT_EQ(parseFlag(AccountField::FlgA, QStringLiteral("9"), value).message,
              QStringLiteral("9 は範囲外の値です。0 から 5 の範囲で入力してください。"));
}

TEST_F(AccountEditorTest, CodeMustHaveFourCharactersBeforeItIsWritten) {
    const QString message = QStringLiteral("科目コードが不備です。科目コードの桁数などを確認してください。");
    for (const char* code : {"", "123", "12345", "1"}) {
        AccountRow row;
        row.code = QString::fromLatin1(code);
        row.name = QStringLiteral("雑費");
        Outcome outcome = saveAccount(db_, row, 4);
        EXPECT_FALSE(outcome.ok()) << code;
        EXPECT_EQ(outcome.message, message);
        EXPECT_EQ(row.rowId, 0);
    }
    EXPECT_TRUE(loadAccounts(db_).isEmpty());

    AccountRow row;
    row.code = QStringLiteral("6100");
    row.name = QStringLiteral("雑費");
    row.flgA = 0;
    row.flgF = 1;
    ASSERT_TRUE(saveAccount(db_, row, 4).ok());
    EXPECT_NE(row.rowId, 0);
    EXPECT_EQ(account(QStringLiteral("6100")), row);

    // Another row may not take the same code; the row itself may keep it.
    AccountRow twin;
    twin.code = QStringLiteral("6100");
    EXPECT_EQ(saveAccount(db_, twin, 4).message, QStringLiteral("同じ科目コードが既に登録されています。"));
    row.name = QStringLiteral("雑　　費");
    EXPECT_TRUE(saveAccount(db_, row, 4).ok());
    // A row whose code is changed to a wrong length is refused and keeps its stored code.
    row.code = QStringLiteral("610");
    EXPECT_FALSE(saveAccount(db_, row, 4).ok());
    EXPECT_EQ(account(QStringLiteral("6100")).name, QStringLiteral("雑　　費"));
}

TEST_F(AccountEditorTest, SavingKeepsTheColumnsTheEditorDoesNotShow) {
    db_.exec(QStringLiteral(
        "INSERT INTO kamoku (code, \"科目名\", FlgA, FlgG, \"期首繰越\") VALUES ('1110', '現金', 0, 118, 5000)"));
    AccountRow row = account(QStringLiteral("1110"));
    row.code = QStringLiteral("1111");
    row.flgE = 1;
    ASSERT_TRUE(saveAccount(db_, row, 4).ok());
    EXPECT_EQ(
        db_.scalar(QStringLiteral("SELECT FlgG || '/' || \"期首繰越\" || '/' || FlgE FROM kamoku WHERE code = '1111'"))
            .toString(),
        QStringLiteral("118/5000/1"));
}

TEST_F(AccountEditorTest, CsvRoundTripKeepsEveryFlag) {
    ASSERT_GT(loadChartTemplate(db_, program_.path(), 0), 0);
    // Flags a template leaves empty, set on a few rows; a name holding a comma; a row
    // without a name.
    db_.exec(QStringLiteral("UPDATE kamoku SET FlgD = 1, FlgF = 7 WHERE code = '1120'"));
    db_.exec(QStringLiteral("UPDATE kamoku SET FlgF = 12, \"科目名\" = '売上,雑収入' WHERE code = '4010'"));
    db_.exec(QStringLiteral("UPDATE kamoku SET FlgE = 50, \"科目名\" = NULL WHERE code = '1170'"));
    const QList<AccountRow> before = loadAccounts(db_);

    const QString file = folder_ + QString::fromLatin1(kAccountCsvFile);
    ASSERT_TRUE(exportAccountsCsv(db_, file).ok());
    const QStringList lines = cp932::decode(readFile(file)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral(
                            "\"科目コード\",\"科目名\",\"FlgA\",\"FlgB\",\"FlgC\",\"補助科目\",\"小科目\",\"消費税\""));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"1120\",\"　　　普通預金１\",0,1,0,1,1,7")));  // FlgD before FlgE
    EXPECT_TRUE(lines.contains(QStringLiteral("\"1170\",\"\",0,1,0,,50,")));
    EXPECT_EQ(lines.size(), before.size() + 2);  // header, rows, and the empty text after the last CR LF

    db_.exec(QStringLiteral("DELETE FROM kamoku"));
    CsvLoadResult loaded = importAccountsCsv(db_, file);
    EXPECT_EQ(loaded.appended, before.size());
    QList<AccountRow> after = loadAccounts(db_);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after[i].rowId = before[i].rowId;
        EXPECT_EQ(after[i], before[i]) << before[i].code.toStdString();
    }
}

TEST_F(AccountEditorTest, ImportReplacesTheChartAndCodelessRowsGoWhenTheEditorCloses) {
    ASSERT_GT(loadChartTemplate(db_, program_.path(), 5), 0);
    const QString file = folder_ + QStringLiteral("in.csv");
    writeFile(file, QStringLiteral(
                        "\"科目コード\",\"科目名\",\"FlgA\",\"FlgB\",\"FlgC\",\"補助科目\",\"小科目\",\"消費税\"\r\n"
                        "\"1110\",\"現金\",0,1,0,,1,\r\n"
                        "\"\",\"コードなし\",0,1,0,,,\r\n"
                        "\"1120\",\"普通預金\",0,1,0,1,1,3\r\n"));
    importAccountsCsv(db_, file);
    ASSERT_EQ(loadAccounts(db_).size(), 3);
    EXPECT_EQ(account(QStringLiteral("1120")).flgD, 1);
    EXPECT_EQ(account(QStringLiteral("1120")).flgE, 1);
    EXPECT_EQ(account(QStringLiteral("1120")).flgF, 3);

    EXPECT_EQ(deleteAccountsWithoutCode(db_), 1);
    QStringList codes;
    for (const AccountRow& row : loadAccounts(db_)) codes << row.code;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("1110"), QStringLiteral("1120")}));
}

TEST_F(AccountEditorTest, ExportReplacesAnExistingFileAndSaysWhenItCannotWrite) {
    db_.exec(QStringLiteral("INSERT INTO kamoku (code, FlgA) VALUES ('1000', 3)"));
    const QString file = folder_ + QStringLiteral("out.csv");
    writeFile(file, QStringLiteral("old contents that are longer than the new file\r\n").repeated(20));
    ASSERT_TRUE(exportAccountsCsv(db_, file).ok());
    EXPECT_EQ(cp932::decode(readFile(file)).split(QStringLiteral("\r\n")).value(1),
              QStringLiteral("\"1000\",\"\",3,,,,,"));

    Outcome failed = exportAccountsCsv(db_, folder_ + QStringLiteral("no/such/folder/kamoku.CSV"));
    EXPECT_EQ(failed.kind, Outcome::Kind::Error);
    EXPECT_TRUE(failed.message.contains(QStringLiteral("kamoku.CSV")));
}

TEST_F(AccountEditorTest, TemplateIsLoadedOnlyIntoAnEmptyChart) {
    ASSERT_TRUE(loadTemplateIntoEmptyChart(db_, program_.path(), 4).ok());
    const qsizetype rows = loadAccounts(db_).size();
    EXPECT_EQ(rows, 91);
    Outcome again = loadTemplateIntoEmptyChart(db_, program_.path(), 0);
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.message, QString::fromUtf8(kChartNotEmpty));
    EXPECT_EQ(loadAccounts(db_).size(), rows);
}

}  // namespace
}  // namespace mdr

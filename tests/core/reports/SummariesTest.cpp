// The two summaries of an account after a computed period: the sub-accounts with their totals,
// the descriptions of WTBL7 with the "残高合計0円" switch (built at the first reading after a
// computation), and the voucher lines behind a description in WTBL of the master database.

#include "core/reports/ReportsFixture.h"
#include "reports/Summaries.h"

using namespace mdr;

namespace {

class SummariesTest : public test::ReportsFixture {
protected:
    Database master;

    void SetUp() override {
        ReportsFixture::SetUp();
        dir.openMaster(master);
        // 旅費交通費 (a debit-side account) and 借入金 (a credit-side account); the period is
        // April to December.
        post("2025-05-01", "6040", "1110", 1200, {.tekiyou1 = QStringLiteral("旅費／電車")});
        post("2025-05-02", "6040", "1110", 3000, {.tekiyou1 = QStringLiteral("旅費／タクシー")});
        post("2025-05-03", "6040", "1110", 800);  // no description
        post("2025-05-04", "6040", "1110", 500, {.tekiyou1 = QStringLiteral("出張")});
        post("2025-06-04", "1110", "6040", 500, {.tekiyou1 = QStringLiteral("出張")});  // cancels it out
        post("2025-02-01", "2030", "1110", 500, {.tekiyou1 = QStringLiteral("返済")});  // before the period
        post("2025-04-10", "1110", "2030", 10000, {.tekiyou1 = QStringLiteral("借入")});
        post("2026-01-05", "6040", "1110", 900, {.tekiyou1 = QStringLiteral("旅費／バス")});  // after it
        computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    }

    QStringList summary(const QString& code, bool hideZero) const {
        QStringList lines;
        for (const DescriptionSummaryRow& row : descriptionSummaryRows(unit, code, hideZero))
            lines << descriptionSummaryTexts(row).join('|');
        return lines;
    }

    // The detail rows of a description: "ID date description counter-account kurikoshi Lkin Rkin".
    QStringList details(const QString& description) const {
        QStringList lines;
        for (const QVariantMap& row : descriptionDetailRows(master, description)) {
            QStringList fields{row.value("ID").toString(), row.value("hizuke").toDate().toString(Qt::ISODate),
                               row.value("tekimei").toString(), row.value("aitekamoku").toString().trimmed()};
            for (const char* amount : {"kurikoshi", "Lkin", "Rkin"}) {
                const QVariant value = row.value(amount);
                fields << (value.isValid() ? value.value<Money>().toPlainString() : QStringLiteral("-"));
            }
            lines << fields.join(' ');
        }
        return lines;
    }
};

TEST_F(SummariesTest, DescriptionsAreSummedByTheirKeyAndTheSwitchHidesZeroClosings) {
    EXPECT_EQ(summary("6040", false), (QStringList{
                                          "その他|1||800||800", "出張|2||500|500|",
                                          "旅費|2||4,200||4,200",  // 電車 and タクシー, not the bus after the period
                                      }));
    EXPECT_EQ(summary("6040", true), (QStringList{"その他|1||800||800", "旅費|2||4,200||4,200"}));
    EXPECT_EQ(descriptionSummaryFooter(descriptionSummaryRows(unit, "6040", false)),
              (QStringList{"", "5", "0", "5,500", "500", "5,000"}));
    EXPECT_EQ(descriptionSummaryFooter(descriptionSummaryRows(unit, "6040", true)),
              (QStringList{"", "3", "0", "5,000", "0", "5,000"}));
    // A debit before the period on a credit-side account lowers its balance brought forward.
    EXPECT_EQ(summary("2030", false), (QStringList{"借入|1|||10,000|10,000", "返済|1|-500|||-500"}));
    EXPECT_TRUE(summary("1120", false).isEmpty());
    EXPECT_EQ(descriptionSummaryCaptions().first(), "摘　　要　　名");
}

TEST_F(SummariesTest, DescriptionsFollowTheLatestComputationAndTheJournalOfTheFirstReading) {
    const QStringList aprilToDecember = summary("2030", false);
    // Computed again for another period before anything is read: the first quarter alone.
    computePeriod(QDate(2025, 1, 1), QDate(2025, 3, 31));
    EXPECT_TRUE(summary("6040", false).isEmpty());
    EXPECT_EQ(summary("2030", false), (QStringList{"返済|1||500||-500"}));

    // A voucher entered between the computation and the first reading counts; once read, the
    // summary stays as it is until the next computation.
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    post("2025-07-01", "1110", "2030", 2000, {.tekiyou1 = QStringLiteral("借入")});
    EXPECT_EQ(summary("2030", false), (QStringList{"借入|2|||12,000|12,000", "返済|1|-500|||-500"}));
    post("2025-07-02", "1110", "2030", 3000, {.tekiyou1 = QStringLiteral("借入")});
    EXPECT_EQ(summary("2030", false), (QStringList{"借入|2|||12,000|12,000", "返済|1|-500|||-500"}));
    unit.exec("DELETE FROM denpyou1 WHERE hizuke >= '2025-07-01' AND hizuke <= '2025-07-02'");
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    EXPECT_EQ(summary("2030", false), aprilToDecember);
}

TEST_F(SummariesTest, AUnitNeverComputedHasNoDescriptions) {
    Database other;
    dir.makeUnit(QStringLiteral("other"), other);
    loadChartTemplate(other, dir.path(), 0);
    other.exec(
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1) "
        "VALUES (1, 1, '2025-05-01', '6040', '1110', 1200, 1200, '旅費')");
    EXPECT_TRUE(descriptionSummaryRows(other, "6040", false).empty());
    EXPECT_FALSE(other.tableExists("WTBL7"));
}

TEST_F(SummariesTest, DetailsListTheVoucherSidesOfEachDescription) {
    master.exec("CREATE TABLE WTBL (BumonCD INTEGER, Memo TEXT)");  // another screen's list
    EXPECT_EQ(buildDescriptionDetails(master, unit, "6040"), 5);
    EXPECT_EQ(details("旅費"), (QStringList{"1 2025-05-01 旅費／電車 現　　金 - 1200 -",
                                            "2 2025-05-02 旅費／タクシー 現　　金 - 3000 -"}));
    EXPECT_EQ(details("その他"), (QStringList{"3 2025-05-03  現　　金 - 800 -"}));
    EXPECT_EQ(details("出張"),
              (QStringList{"4 2025-05-04 出張 現　　金 - 500 -", "5 2025-06-04 出張 現　　金 - - 500"}));

    // Built again for another account, the list holds that account's lines only.
    EXPECT_EQ(buildDescriptionDetails(master, unit, "2030"), 2);
    EXPECT_EQ(details("返済"), (QStringList{"6 2025-02-01 返済 現　　金 -500 - -"}));
    EXPECT_TRUE(details("旅費").isEmpty());
    Statement numbers = master.prepare("SELECT min(SNo), max(SNo) FROM WTBL");  // numbered again from 0
    numbers.step();
    EXPECT_EQ(numbers.integer(0), 0);
    EXPECT_EQ(numbers.integer(1), 1);
}

TEST_F(SummariesTest, DetailsTakeEveryLineWhateverTheAdjustmentChoice) {
    post("2025-12-31", "6040", "1110", 700, {.tekiyou1 = QStringLiteral("旅費／船"), .FlgU = 1});
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31), kAdjustmentExclude);
    EXPECT_EQ(summary("6040", false).last(), "旅費|2||4,200||4,200");  // the summary follows the choice
    buildDescriptionDetails(master, unit, "6040");
    EXPECT_EQ(details("旅費").size(), 3);
}

TEST_F(SummariesTest, SubAccountsOfAnAccountWithTheirTotals) {
    addSubAccounts("1210", {QStringLiteral("Ａ商事"), QStringLiteral("Ｂ商店"), QStringLiteral("Ｃ工業")});
    addSubAccounts("2020", {QStringLiteral("仕入先")});
    post("2025-03-01", "1210", 8000, "4010", 8000, {.LHcode = QStringLiteral("001")});
    post("2025-05-01", "1210", 20000, "4010", 20000, {.LHcode = QStringLiteral("001")});
    post("2025-06-01", "1110", 6000, "1210", 6000, {.RHcode = QStringLiteral("002")});
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));

    const std::vector<SubAccountSummaryRow> rows = subAccountSummaryRows(unit, "1210");
    QStringList lines;
    for (const SubAccountSummaryRow& row : rows) lines << subAccountSummaryTexts(row).join('|');
    EXPECT_EQ(lines, (QStringList{"001|Ａ商事|8,000|20,000||28,000", "002|Ｂ商店|||6,000|-6,000", "003|Ｃ工業||||"}));
    EXPECT_EQ(subAccountSummaryFooter(rows), (QStringList{"", "", "8,000", "20,000", "6,000", "22,000"}));
    const ReportRows print = subAccountSummaryPrintRows(rows);
    EXPECT_EQ(print.first().value("科目補助").toString(), "1210 001");
    EXPECT_EQ(subAccountSummaryCaptions().first(), "コード番号");
}

}  // namespace

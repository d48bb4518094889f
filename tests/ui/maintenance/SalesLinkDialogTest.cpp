// The sales link screen from the main menu: the company list follows the folder field, the
// folder rule, the run with its counts panel, and the folder kept for the next time.

#include "maintenance/OldTableWriter.h"
#include "support/MainMenuFixture.h"
#include "ui/maintenance/SalesLinkDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace mdr::test {
namespace {

using namespace mdr::ui;
using namespace mdr::oldtable;

class SalesLinkScreen : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
        startWindow();
        clickUnit(0);
        ASSERT_TRUE(workspace.state.unitSelected());
        Dialogs::clearShown();

        product = dir.file(QStringLiteral("sales"));
        QDir().mkpath(product + QStringLiteral("/Dat"));
        OldTableContents companies;
        companies.fields = {{QStringLiteral("会社コード"), kString, 0, 4},
                            {QStringLiteral("会社名１"), kString, 0, 40}};
        companies.rows = {{{QStringLiteral("001"), QStringLiteral("ミドリ商店")}}};
        writeOldTable(product + QStringLiteral("/Dat/KanriMaster.dat"), companies);
        OldTableContents lines;
        const char* names[] = {"会計伝票番号",   "会計伝票行番号", "会計日付",       "借方科目コード",
                               "貸方科目コード", "借方金額",       "貸方金額",       "摘要",
                               "摘要２",         "借方消費税区分", "貸方消費税区分", "伝票日付",
                               "管理番号",       "行番号",         "会社コード",     "更新区分"};
        const quint8 types[] = {kInteger, kInteger,  kDate,     kString, kString,  kFloat,   kFloat,  kString,
                                kString,  kSmallInt, kSmallInt, kDate,   kInteger, kInteger, kString, kSmallInt};
        for (int i = 0; i < 16; ++i) lines.fields.push_back({QString::fromUtf8(names[i]), types[i], 0, 10});
        const QDate day = workspace.state.fiscalStart.addDays(10);
        for (int i = 0; i < 3; ++i)
            lines.rows.push_back({{0, 0, QVariant(), QStringLiteral("1110"), QStringLiteral("4110"), 500.0, 500.0,
                                   QStringLiteral("売上"), QVariant(), 1, 1, day, 7, i + 1, QStringLiteral("001"), 1}});
        writeOldTable(product + QStringLiteral("/Dat/SiwakeMeisai.dat"), lines);
    }

    QString product;
};

TEST_F(SalesLinkScreen, ImportsTheChosenCompanyAndShowsTheCounts) {
    int shown = 0;
    onScreen = [&](QDialog& dialog) {
        auto* screen = qobject_cast<SalesLinkDialog*>(&dialog);
        if (!screen) return int(QDialog::Rejected);
        ++shown;
        if (shown == 2) {
            EXPECT_EQ(screen->folderEdit()->text(), product);  // kept from the first time
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(screen->folderEdit()->text(), QStringLiteral("C:\\Program Files\\販売管理システム"));
        EXPECT_EQ(screen->companyList()->count(), 0);
        click(*screen, QStringLiteral("BitBtn1"));
        EXPECT_EQ(Dialogs::shownTexts().last(), QStringLiteral("ケヤキ販売管理システムのデータにアクセスできません。"));

        screen->folderEdit()->setText(product);
        EXPECT_EQ(screen->companyList()->count(), 1);
        Dialogs::queueAnswer(true);
        click(*screen, QStringLiteral("BitBtn1"));
        EXPECT_TRUE(screen->donePanel()->isVisibleTo(screen));
        EXPECT_EQ(screen->countsText(), QStringLiteral("削除仕訳   0件|入力仕訳   3件|修正仕訳   0件"));
        return int(QDialog::Rejected);
    };
    clickMenu("Button11");
    EXPECT_EQ(workspace.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE cnect IS NOT NULL")).toInt(),
              3);
    clickMenu("Button11");
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace mdr::test

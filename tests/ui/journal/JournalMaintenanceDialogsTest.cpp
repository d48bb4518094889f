// The auxiliary operations dialog, the CSV dialog and the code reassignment driven by clicks:
// nothing happens before the question is answered Yes, refusals keep the dialog open, and
// what a Yes does lands in the journal.

#include "journal/JournalCsv.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "ui/journal/JournalCsvDialog.h"
#include "ui/journal/JournalMaintenanceDialog.h"
#include "ui/journal/ReassignAccountDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>

using namespace mdr;
using namespace mdr::ui;

namespace {

class JournalMaintenanceDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs::startScript();
        workspace.openMaster();
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.state.unitName = QStringLiteral("令和7年度");
        workspace.openUnit();
        workspace.unit.exec(QStringLiteral(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, RHcode, Lkingaku, Rkingaku) VALUES "
            "(1, 1, '2025-04-03', '5110', '001', '1110', '', 100, 100),"
            "(2, 1, '2025-04-01', '6100', '', '5110', '002', 200, 200),"
            "(3, 1, '2025-04-02', '6100', '', '1110', '', 300, 300)"));
        Modal::setRunner([this](QDialog& dialog) {
            auto found = on.find(dialog.objectName());
            if (found == on.end()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            found->second(dialog);
            return dialog.result();
        });
    }
    void TearDown() override { JournalCsvDialog::setFileChooser({}); }

    // "SNo date Lcode/LHcode Rcode/RHcode" per line in number order.
    QStringList journal() const {
        Statement rows = workspace.unit.prepare(
            QStringLiteral("SELECT SNo, hizuke, Lcode, LHcode, Rcode, RHcode FROM denpyou1 ORDER BY SNo, Sub_No"));
        QStringList lines;
        while (rows.step())
            lines << QStringLiteral("%1 %2 %3/%4 %5/%6")
                         .arg(rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4), rows.text(5));
        return lines;
    }

    static void click(QDialog& dialog, const char* name) {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    static void type(QDialog& dialog, const char* name, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }

    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    JournalMaintenanceService maintenance{workspace};
    JournalCsvService csvService{workspace};
    std::map<QString, std::function<void(QDialog&)>> on;
};

TEST_F(JournalMaintenanceDialogs, RangeDeletionAsksFirstAndRefusesABadBound) {
    JournalMaintenanceDialog work(maintenance, csvService);
    EXPECT_EQ(work.windowTitle(), QStringLiteral("令和7年度"));
    on[QStringLiteral("Input_Work2")] = [&](QDialog& dialog) {
        type(dialog, "Edit1", QStringLiteral("2"));
        type(dialog, "Edit2", QStringLiteral("x"));
        Dialogs::queueAnswer(false);
        click(dialog, "Button3");
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{"指定した範囲の伝票を削除します。"});
        EXPECT_TRUE(dialog.isVisible());

        Dialogs::clearShown();
        click(dialog, "Button3");  // Yes, but the upper bound is no number
        EXPECT_EQ(Dialogs::shownTexts(),
                  (QStringList{"指定した範囲の伝票を削除します。", "'x' は整数ではありません。"}));
        EXPECT_EQ(journal().size(), 3);
        EXPECT_TRUE(dialog.isVisible());

        Dialogs::clearShown();
        type(dialog, "Edit2", QStringLiteral("3"));
        click(dialog, "Button3");
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{"指定した範囲の伝票を削除します。"});  // no message after
    };
    EXPECT_EQ(Modal::run(work), QDialog::Accepted);
    EXPECT_EQ(journal(), QStringList{"1 2025-04-03 5110/001 1110/"});
}

TEST_F(JournalMaintenanceDialogs, RenumberingRunsOnYesAndSaysItIsDone) {
    JournalMaintenanceDialog work(maintenance, csvService);
    on[QStringLiteral("Input_Work2")] = [&](QDialog& dialog) {
        Dialogs::queueAnswer(false);
        click(dialog, "Button1");
        EXPECT_EQ(journal().first(), QStringLiteral("1 2025-04-03 5110/001 1110/"));
        click(dialog, "Button1");
    };
    EXPECT_EQ(Modal::run(work), QDialog::Accepted);
    EXPECT_EQ(Dialogs::shownTexts(),
              (QStringList{"伝票番号を日付順に付け直します。", "伝票番号を日付順に付け直します。", "終わりました"}));
    EXPECT_EQ(journal(),
              (QStringList{"1 2025-04-01 6100/ 5110/002", "2 2025-04-02 6100/ 1110/", "3 2025-04-03 5110/001 1110/"}));
}

TEST_F(JournalMaintenanceDialogs, CodeReassignmentFromButtonFiveRunsOnlyAfterYesAndClosesBoth) {
    JournalMaintenanceDialog work(maintenance, csvService);
    on[QStringLiteral("Input_Work2")] = [&](QDialog& dialog) { click(dialog, "Button5"); };
    on[QStringLiteral("denpyoReNo")] = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("伝票の科目コードの付替"));
        type(dialog, "Edit1", QStringLiteral("5110"));
        type(dialog, "Edit2", QStringLiteral("5120"));
        Dialogs::queueAnswer(false);
        click(dialog, "Button1");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(journal().first(), QStringLiteral("1 2025-04-03 5110/001 1110/"));
        click(dialog, "Button1");
    };
    EXPECT_EQ(Modal::run(work), QDialog::Accepted);
    EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"実行してもよいですか。", "実行してもよいですか。"}));
    EXPECT_EQ(journal(),
              (QStringList{"1 2025-04-03 5120/ 1110/", "2 2025-04-01 6100/ 5120/", "3 2025-04-02 6100/ 1110/"}));
}

TEST_F(JournalMaintenanceDialogs, CsvExportAsksBeforeWritingOverAFileAndImportTellsWhatItRead) {
    const QString file = dir.file(QStringLiteral("Denpyo.CSV"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    JournalCsvDialog::setFileChooser([&](QWidget*, bool, const QString& suggested) {
        EXPECT_TRUE(suggested.endsWith(QStringLiteral("/Denpyo.CSV")));
        return file;
    });
    on[QStringLiteral("CSV_Out")] = [&](QDialog& dialog) {
        auto& csv = static_cast<JournalCsvDialog&>(dialog);
        EXPECT_EQ(csv.fromEdit()->text(), QStringLiteral("0"));
        EXPECT_EQ(csv.toEdit()->text(), QStringLiteral("9999"));
        Dialogs::queueAnswer(false);
        click(dialog, "Button1");
        QFile written(file);
        written.open(QIODevice::ReadOnly);
        EXPECT_EQ(written.readAll(), QByteArray("old"));
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, "Button1");
    };
    JournalMaintenanceDialog work(maintenance, csvService);
    on[QStringLiteral("Input_Work2")] = [&](QDialog& dialog) { click(dialog, "Button4"); };
    Modal::run(work);
    EXPECT_EQ(Dialogs::shownTexts(),
              (QStringList{"同名のファイルがあります。上書をしてもよいですか？",
                           "同名のファイルがあります。上書をしてもよいですか？", "ＣＳＶ出力が完了しました。"}));

    // Read back replacing everything, with one amount spoilt in the file.
    {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        QByteArray bytes = written.readAll();
        written.close();
        bytes.replace(",300,300,", ",3x0,300,");
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write(bytes);
    }
    Dialogs::clearShown();
    on[QStringLiteral("CSV_Out")] = [&](QDialog& dialog) {
        auto& csv = static_cast<JournalCsvDialog&>(dialog);
        EXPECT_EQ(csv.modes()->checkedId(), 0);  // "新規追加のみ（上書きはされません）" by default
        csv.modes()->button(static_cast<int>(CsvImportMode::ReplaceAll))->click();
        click(dialog, "Button2");
    };
    // Replacing the journal is asked first; No keeps it as it is.
    const int linesBefore = workspace.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt();
    Dialogs::queueAnswer(false);
    {
        JournalCsvDialog refused(csvService);
        Modal::run(refused);
    }
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    EXPECT_EQ(workspace.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt(), linesBefore);
    EXPECT_FALSE(workspace.unit.scalar(QStringLiteral("SELECT Lkingaku FROM denpyou1 WHERE SNo = 3")).isNull());
    Dialogs::clearShown();
    JournalCsvDialog csv(csvService);
    EXPECT_EQ(Modal::run(csv), QDialog::Accepted);
    ASSERT_EQ(Dialogs::shownTexts().size(), 3);
    EXPECT_TRUE(Dialogs::shownTexts()[0].endsWith(QStringLiteral("よろしいですか？")));
    EXPECT_TRUE(Dialogs::shownTexts()[1].startsWith(QStringLiteral("ConversionError\n'3x0' は金額ではありません")));
    EXPECT_EQ(Dialogs::shownTexts()[2], QStringLiteral(" 3 件の仕訳を読込見ました。"));
    EXPECT_TRUE(workspace.unit.scalar(QStringLiteral("SELECT Lkingaku FROM denpyou1 WHERE SNo = 3")).isNull());
}

}  // namespace

namespace {

// A file that cannot be written is shown with its cause and keeps the dialog open: nothing
// claims the export was done.
TEST_F(JournalMaintenanceDialogs, CsvExportThatCannotWriteShowsTheCauseAndStaysOpen) {
    const QString file = dir.path() + QStringLiteral("/missing folder/Denpyo.CSV");
    JournalCsvDialog::setFileChooser([&](QWidget*, bool, const QString&) { return file; });
    on[QStringLiteral("CSV_Out")] = [&](QDialog& dialog) { click(dialog, "Button1"); };
    JournalCsvDialog csv(csvService);
    EXPECT_NE(Modal::run(csv), QDialog::Accepted);
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    EXPECT_TRUE(Dialogs::shownTexts().first().startsWith(QString::fromUtf8(kCsvCannotWrite).arg(file) + u'\n'))
        << Dialogs::shownTexts().first().toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace

// The conversion screen from the main menu: the hidden button, the folder field, the list of
// table files with what became of each, and a failed table that keeps the screen open.

#include "maintenance/OldTableWriter.h"
#include "support/MainMenuFixture.h"
#include "ui/maintenance/ConversionDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

namespace mdr::test {
namespace {

using namespace mdr::ui;
using namespace mdr::oldtable;

class ConversionScreen : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
        startWindow();
        clickUnit(0);
        ASSERT_TRUE(workspace.state.unitSelected());
        Dialogs::clearShown();

        source = dir.file(QStringLiteral("old/2024"));
        QDir().mkpath(source);
        OldTableContents kamoku;
        kamoku.fields = {{QStringLiteral("code"), kString, 0, 4}, {QStringLiteral("科目名"), kString, 0, 40}};
        kamoku.rows = {{{QStringLiteral("1110"), QStringLiteral("現金")}}};
        writeOldTable(source + QStringLiteral("/kamoku.dat"), kamoku);
    }
    void TearDown() override { ConversionDialog::setFolderChooser({}); }

    void openConversion() {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window->label(QStringLiteral("Label13")), &event);
        clickMenu("Button20");
    }

    QStringList listed(const ConversionDialog& screen) const {
        QStringList lines;
        for (int i = 0; i < screen.tableList()->count(); ++i) lines << screen.tableList()->item(i)->text();
        return lines;
    }

    QString source;
};

TEST_F(ConversionScreen, ConvertsTheChosenFolderAndCloses) {
    int shown = 0;
    onScreen = [&](QDialog& dialog) {
        auto* screen = qobject_cast<ConversionDialog*>(&dialog);
        if (!screen) return int(QDialog::Rejected);
        ++shown;
        EXPECT_TRUE(screen->folderEdit()->text().isEmpty());
        click(*screen, QStringLiteral("Button2"));
        EXPECT_EQ(Dialogs::shownTexts().last(),
                  QStringLiteral("ミドリ４のデータフォルダ(例 2025)を指定してください。"));
        ConversionDialog::setFolderChooser([&](QWidget*, const QString&) { return source; });
        click(*screen, QStringLiteral("Button1"));
        EXPECT_EQ(screen->folderEdit()->text(), source);
        click(*screen, QStringLiteral("Button2"));
        EXPECT_EQ(Dialogs::shownTexts().last(), QStringLiteral("データ変換が終わりました。"));
        EXPECT_EQ(listed(*screen), QStringList{QStringLiteral("kamoku.dat：1 件")});
        return screen->result();
    };
    openConversion();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(workspace.unit.scalar(QStringLiteral("SELECT group_concat(code || \"科目名\") FROM kamoku")).toString(),
              QStringLiteral("1110現金"));
}

TEST_F(ConversionScreen, AFailedTableIsListedAndTheScreenStays) {
    QFile damaged(source + QStringLiteral("/TEKIYOU.dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(600, '\0'));
    damaged.close();
    int shown = 0;
    onScreen = [&](QDialog& dialog) {
        auto* screen = qobject_cast<ConversionDialog*>(&dialog);
        if (!screen) return int(QDialog::Rejected);
        ++shown;
        screen->folderEdit()->setText(source);
        click(*screen, QStringLiteral("Button2"));
        EXPECT_EQ(listed(*screen),
                  (QStringList{QStringLiteral("kamoku.dat：1 件"),
                               QStringLiteral("TEKIYOU.dat：変換できませんでした（形式の版が違います（0））")}));
        EXPECT_TRUE(Dialogs::shownTexts().last().startsWith(
            QStringLiteral("データ変換が終わりましたが、変換できなかったテーブルがあります。")));
        EXPECT_EQ(screen->result(), int(QDialog::Rejected));
        return screen->result();
    };
    openConversion();
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace mdr::test

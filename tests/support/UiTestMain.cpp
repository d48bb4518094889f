#include "ui/widgets/Dialogs.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Shell.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exports land where the save dialog proposes them (the documents folder of the test home).
QString takeProposal(QWidget*, const QString& proposedPath) { return proposedPath; }

// Puts the test seams of the screens back after every test, so no test can leak a modal
// runner, a message script or a shell hook into the next one.
class SeamReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        mdr::ui::Modal::setRunner({});
        mdr::ui::Dialogs::stopScript();
        mdr::ui::Shell::setOpenHook({});
        mdr::ui::Shell::setStartHook({});
        mdr::ui::setSaveLocationChooser(takeProposal);
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own: nothing a screen saves into the user's folders reaches the real ones.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    QApplication app(argc, argv);
    mdr::ui::setSaveLocationChooser(takeProposal);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamReset);
    return RUN_ALL_TESTS();
}

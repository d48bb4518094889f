#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Shell.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Puts the test seams of the screens back after every test, so no test can leak a modal
// runner, a message script or a shell hook into the next one.
class SeamReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        mdr::ui::Modal::setRunner({});
        mdr::ui::Dialogs::stopScript();
        mdr::ui::Shell::setOpenHook({});
        mdr::ui::Shell::setStartHook({});
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamReset);
    return RUN_ALL_TESTS();
}

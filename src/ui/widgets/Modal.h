#pragma once
// Every modal screen is shown through here. Tests replace the runner to drive a screen
// without a real modal loop (the runner gets the dialog and returns its result code).

#include <QDialog>

#include <functional>

namespace mdr::ui {

class Modal {
public:
    using Runner = std::function<int(QDialog&)>;
    static int run(QDialog& dialog);
    // An empty runner restores the real modal loop.
    static void setRunner(Runner runner);
    // Places a dialog over the middle of the window it belongs to (or the active window).
    static void centreOnParent(QDialog& dialog);

private:
    static Runner& runner();
};

// Moves the focus to the next control when Enter is pressed in any child of `form`
// (buttons excepted, which keep Enter as a click); the field with the cursor is coloured.
void installEnterAsTab(QWidget* form);

}  // namespace mdr::ui

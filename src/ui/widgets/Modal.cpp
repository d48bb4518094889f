#include "ui/widgets/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace mdr::ui {

Modal::Runner& Modal::runner() {
    static Runner instance;
    return instance;
}

int Modal::run(QDialog& dialog) {
    if (runner()) {
        // Scripted: the screen gets its activation (showEvent) without a modal loop.
        dialog.setAttribute(Qt::WA_DontShowOnScreen, true);
        dialog.show();
        int result = runner()(dialog);
        if (dialog.isVisible()) dialog.done(result);
        return dialog.result();
    }
    centreOnParent(dialog);
    return dialog.exec();
}

void Modal::centreOnParent(QDialog& dialog) {
    if (dialog.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    if (!over || over == &dialog || !over->isVisible()) return;
    dialog.ensurePolished();
    const QSize size = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    const QPoint centre = over->frameGeometry().center();
    int x = centre.x() - size.width() / 2;
    int y = centre.y() - size.height() / 2;
    // A dialog larger than its window stays on the screen.
    if (QScreen* screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        x = std::max(area.left(), std::min(x, area.right() + 1 - size.width()));
        y = std::max(area.top(), std::min(y, area.bottom() + 1 - size.height()));
    }
    dialog.move(x, y);
}

void Modal::setRunner(Runner newRunner) { runner() = std::move(newRunner); }

namespace {
class EnterAsTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || qobject_cast<QAbstractButton*>(widget)) return false;
        // The next widget of the focus chain that can take the focus by Tab.
        // A control's own parts (the line edit inside a spin box) are no next control.
        for (QWidget* next = widget->nextInFocusChain(); next && next != widget; next = next->nextInFocusChain()) {
            if (widget->isAncestorOf(next) || next->isAncestorOf(widget)) continue;
            if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(next->window()) &&
                next->window() == widget->window()) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
};
}  // namespace

void installEnterAsTab(QWidget* form) {
    // Where Enter moves the cursor on, the field that has it is coloured as on the entry grid.
    form->setStyleSheet(form->styleSheet() + QStringLiteral("QLineEdit:focus, QAbstractSpinBox:focus "
                                                            "{ background-color: rgb(255, 128, 0); color: black; }"));
    auto* filter = new EnterAsTab(form);
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(filter);
}

}  // namespace mdr::ui

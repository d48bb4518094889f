#pragma once
// Every message box of the program goes through here, so UI tests can answer a question or
// read what was shown without a real modal loop.

#include "common/Outcome.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QWidget;

namespace mdr::ui {

enum class Icon { Information, Warning, Error, Question };

class Dialogs {
public:
    // Yes/No question; true on Yes.
    static bool ask(QWidget* parent, const QString& text, Icon icon = Icon::Information);
    static void inform(QWidget* parent, const QString& text);
    static void warn(QWidget* parent, const QString& text);
    static void error(QWidget* parent, const QString& text);
    // A box with its own buttons; the index of the one pressed (Escape: the last one).
    static int choose(QWidget* parent, const QString& text, const QStringList& buttons, Icon icon = Icon::Information);
    // Shows an outcome of a core service with the box of its kind; nothing for a silent Done.
    static void show(QWidget* parent, const Outcome& outcome);

    // --- test seam ---
    // While scripted, no box is shown: questions take the queued answers (Yes when the queue
    // is empty) and every text shown is recorded.
    static void startScript();
    static void stopScript();
    static void queueAnswer(bool yes);
    // The button a scripted choose() takes (the last one when none is queued).
    static void queueChoice(int button);
    static const QStringList& shownTexts();
    static void clearShown();

private:
    static bool present(QWidget* parent, Icon icon, const QString& text, bool question);
};

}  // namespace mdr::ui

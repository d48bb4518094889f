#include "ui/widgets/Dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace mdr::ui {

namespace {
struct Script {
    bool active = false;
    std::deque<bool> answers;
    QStringList shown;
};
Script& script() {
    static Script instance;
    return instance;
}
}  // namespace

bool Dialogs::present(QWidget* parent, Icon icon, const QString& text, bool question) {
    Script& s = script();
    if (s.active) {
        s.shown << text;
        if (!question) return true;
        if (s.answers.empty()) return true;
        bool answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("確認"));
    switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    box.setText(text);
    if (question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Yes;
}

bool Dialogs::ask(QWidget* parent, const QString& text, Icon icon) { return present(parent, icon, text, true); }
void Dialogs::inform(QWidget* parent, const QString& text) { present(parent, Icon::Information, text, false); }
void Dialogs::warn(QWidget* parent, const QString& text) { present(parent, Icon::Warning, text, false); }
void Dialogs::error(QWidget* parent, const QString& text) { present(parent, Icon::Error, text, false); }

void Dialogs::show(QWidget* parent, const Outcome& outcome) {
    if (outcome.message.isEmpty()) return;
    switch (outcome.kind) {
        case Outcome::Kind::Done:
        case Outcome::Kind::Information:
            inform(parent, outcome.message);
            break;
        case Outcome::Kind::Warning:
            warn(parent, outcome.message);
            break;
        case Outcome::Kind::Error:
            error(parent, outcome.message);
            break;
    }
}

void Dialogs::startScript() {
    script() = Script{};
    script().active = true;
}
void Dialogs::stopScript() { script() = Script{}; }
void Dialogs::queueAnswer(bool yes) { script().answers.push_back(yes); }
const QStringList& Dialogs::shownTexts() { return script().shown; }
void Dialogs::clearShown() { script().shown.clear(); }

}  // namespace mdr::ui

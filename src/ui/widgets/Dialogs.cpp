#include "ui/widgets/Dialogs.h"

#include "ui/widgets/Modal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace mdr::ui {

namespace {
struct Script {
    bool active = false;
    std::deque<bool> answers;
    std::deque<int> choices;
    QStringList shown;
};
Script& script() {
    static Script instance;
    return instance;
}

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

int Dialogs::choose(QWidget* parent, const QString& text, const QStringList& buttons, Icon icon) {
    const int last = static_cast<int>(buttons.size()) - 1;
    Script& s = script();
    if (s.active) {
        s.shown << text;
        if (s.choices.empty()) return last;
        const int choice = s.choices.front();
        s.choices.pop_front();
        return choice;
    }
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("確認"));
    box.setIcon(boxIcon(icon));
    box.setText(text);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons) added << box.addButton(caption, QMessageBox::AcceptRole);
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
        box.setEscapeButton(added.last());
    }
    Modal::centreOnParent(box);
    box.exec();
    const int index = static_cast<int>(added.indexOf(box.clickedButton()));
    return index < 0 ? last : index;
}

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
    box.setIcon(boxIcon(icon));
    box.setText(text);
    if (question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    Modal::centreOnParent(box);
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
void Dialogs::queueChoice(int button) { script().choices.push_back(button); }
const QStringList& Dialogs::shownTexts() { return script().shown; }
void Dialogs::clearShown() { script().shown.clear(); }

}  // namespace mdr::ui

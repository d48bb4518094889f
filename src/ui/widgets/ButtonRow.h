#pragma once
// The row of buttons at the foot of a dialog: pushed to the right, in the order given. The
// first is the dialog's run button and its default: Enter on a button clicks that button, and
// Enter where no field takes it (in the Enter-moves-on dialogs, past the last field) runs.

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace mdr::ui {

QPushButton* makeFootButton(QWidget* parent, const QString& objectName, const QString& caption);
QHBoxLayout* makeButtonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace mdr::ui

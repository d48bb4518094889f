#pragma once
// The row of buttons at the foot of a dialog: pushed to the right, in the order given, and
// none of them taken as the default button by Enter (Enter moves between fields).

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace mdr::ui {

QPushButton* makeFootButton(QWidget* parent, const QString& objectName, const QString& caption);
QHBoxLayout* makeButtonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace mdr::ui

#pragma once
// A titled box of radio buttons, one per item, in a row: the box is named objectName + "Box",
// its button group objectName and each button objectName + its id (0, 1, ...).

#include <initializer_list>

class QButtonGroup;
class QGroupBox;
class QWidget;

namespace mdr::ui {

QButtonGroup* makeChoiceBox(QWidget* parent, QGroupBox*& box, const char* objectName, const char* caption,
                            std::initializer_list<const char*> items);

}  // namespace mdr::ui

#include "ui/widgets/ButtonRow.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace mdr::ui {

QPushButton* makeFootButton(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(true);
    return button;
}

QHBoxLayout* makeButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (buttons.size() > 0) (*buttons.begin())->setDefault(true);
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

}  // namespace mdr::ui

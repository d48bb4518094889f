#include "ui/widgets/ChoiceBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace mdr::ui {

QButtonGroup* makeChoiceBox(QWidget* parent, QGroupBox*& box, const char* objectName, const char* caption,
                            std::initializer_list<const char*> items) {
    box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Box"));
    auto* boxLayout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(objectName));
    int id = 0;
    for (const char* item : items) {
        auto* button = new QRadioButton(QString::fromUtf8(item), box);
        button->setObjectName(QString::fromLatin1(objectName) + QString::number(id));
        group->addButton(button, id++);
        boxLayout->addWidget(button);
    }
    return group;
}

}  // namespace mdr::ui

#pragma once
// Clicks a control of a screen found by its objectName, as the user would.

#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace mdr::test {

inline void click(const QObject& screen, const QString& objectName) {
    auto* button = screen.findChild<QAbstractButton*>(objectName);
    ASSERT_NE(button, nullptr) << "no button " << objectName.toStdString();
    button->click();
}

}  // namespace mdr::test

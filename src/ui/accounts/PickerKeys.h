#pragma once
// How the pickers read a key pressed in their grid: character keys (digits, letters, Enter,
// Esc, Backspace, space) as the typed-code buffers see them; arrow and function keys are left
// to the grid.

#include <QKeyEvent>

namespace mdr::ui::picker {

enum class KeyKind { None, Digit, Enter, Escape, OtherCharacter };

inline KeyKind keyKind(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return KeyKind::Enter;
    if (key.key() == Qt::Key_Escape) return KeyKind::Escape;
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return KeyKind::None;
    const QString text = key.text();
    if (text.isEmpty()) return KeyKind::None;
    const QChar first = text.at(0);
    if (first >= QLatin1Char('0') && first <= QLatin1Char('9')) return KeyKind::Digit;
    return KeyKind::OtherCharacter;
}

}  // namespace mdr::ui::picker

/*
 * Turns an exception thrown by a command the user started into a message box and a log line. run
 * calls the command and, on a std::exception, first writes the detail through log and then shows
 * userMessage under the parent. Both helpers pick out DbError by dynamic_cast, so a database
 * failure shows its plain reason and logs its code, file, message and statement. BusyCursor keeps
 * one flag so that set and lift each touch the application's override-cursor stack at most once.
 */
#include "ui/widgets/ErrorBoundary.h"

#include "common/Log.h"
#include "common/Money.h"
#include "store/DbError.h"
#include "ui/widgets/Dialogs.h"

#include <QApplication>

namespace mdr::ui {

QString ErrorBoundary::userMessage(const std::exception& error) {
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        QString text = QString::fromUtf8(kDatabaseFailedMessage);
        const QString reason = db->plainReason();
        if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
        return text;
    }
    // A MoneyOverflow gets its own text, and every other exception gets the general one.
    if (dynamic_cast<const MoneyOverflow*>(&error)) return QString::fromUtf8(kSumTooLarge);
    return QString::fromUtf8(kCommandFailedMessage);
}

void ErrorBoundary::log(const std::exception& error) {
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        Log::write(QStringLiteral("database error %1 in %2: %3 [%4]")
                       .arg(QString::number(db->code()), db->file(), db->message(), db->statement()));
        return;
    }
    Log::write(QStringLiteral("error: %1").arg(QString::fromUtf8(error.what())));
}

bool ErrorBoundary::run(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        log(error);
        Dialogs::error(parent, userMessage(error));
        return false;
    }
}

void BusyCursor::set() {
    // With the flag, a second set or lift does nothing, so the override cursor is pushed and
    // popped in pairs.
    if (active_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    active_ = true;
}

void BusyCursor::lift() {
    if (!active_) return;
    QApplication::restoreOverrideCursor();
    active_ = false;
}

}  // namespace mdr::ui

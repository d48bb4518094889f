#pragma once
// The one place where a failure of a command the user started ends. A handler that can fail
// runs inside ErrorBoundary::run (or is connected through ErrorBoundary::guard): an exception
// becomes a plain message box, never SQL text or a file path, and its technical detail goes to
// the log.
//
//   connect(button, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { save(); }));
//
// Messages:
//   a database failure   "データベースの処理に失敗しました。" and the plain reason (busy, read-only,
//                        damaged, full disk) on a second line when there is one;
//   any other failure    "処理を続けられませんでした。"

#include <QCursor>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace mdr::ui {

inline constexpr char kDatabaseFailedMessage[] = "データベースの処理に失敗しました。";
inline constexpr char kCommandFailedMessage[] = "処理を続けられませんでした。";

class ErrorBoundary {
public:
    // Runs the command; true when it ended without an exception. On an exception the user is
    // shown the plain message (under `parent`) and the detail is logged.
    static bool run(QWidget* parent, const std::function<void()>& command);

    // The same as a callable for connect(): the signal's arguments are passed on when `command`
    // takes them, and dropped when it takes none.
    template <typename F>
    static auto guard(QWidget* parent, F command) {
        return [parent, command = std::move(command)](auto&&... args) {
            run(parent, [&] {
                if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                    command(std::forward<decltype(args)>(args)...);
                else
                    command();
            });
        };
    }

    // The text the user sees for an exception (also for a screen that must show it its own way).
    static QString userMessage(const std::exception& error);
    // Writes the technical detail of an exception to the log.
    static void log(const std::exception& error);
};

// The wait cursor for the life of a scope; lifted while a message is shown and set again after.
class BusyCursor {
public:
    BusyCursor() { set(); }
    ~BusyCursor() { lift(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void set();
    void lift();

private:
    bool active_ = false;
};

}  // namespace mdr::ui

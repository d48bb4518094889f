#pragma once
// Opening web addresses and documents in the desktop's default application, and starting
// programs. Tests replace the hooks so nothing is launched.

#include <QString>
#include <QStringList>

#include <functional>

namespace mdr::ui {

class Shell {
public:
    static bool open(const QString& address);
    static bool startDetached(const QString& program, const QStringList& arguments);

    static void setOpenHook(std::function<bool(const QString&)> hook);
    static void setStartHook(std::function<bool(const QString&, const QStringList&)> hook);
};

}  // namespace mdr::ui

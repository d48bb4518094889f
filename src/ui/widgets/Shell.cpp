#include "ui/widgets/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace mdr::ui {

namespace {
std::function<bool(const QString&)>& openHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}
std::function<bool(const QString&, const QStringList&)>& startHook() {
    static std::function<bool(const QString&, const QStringList&)> hook;
    return hook;
}
}  // namespace

bool Shell::open(const QString& address) {
    if (openHook()) return openHook()(address);
    QUrl url = QFileInfo::exists(address) ? QUrl::fromLocalFile(address) : QUrl(address);
    return QDesktopServices::openUrl(url);
}

bool Shell::startDetached(const QString& program, const QStringList& arguments) {
    if (startHook()) return startHook()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void Shell::setOpenHook(std::function<bool(const QString&)> hook) { openHook() = std::move(hook); }
void Shell::setStartHook(std::function<bool(const QString&, const QStringList&)> hook) {
    startHook() = std::move(hook);
}

}  // namespace mdr::ui

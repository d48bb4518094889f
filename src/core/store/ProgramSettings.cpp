#include "store/ProgramSettings.h"

#include <QDir>
#include <QSettings>

namespace mdr {

namespace {
// The master code "9371", kept only as its salted hash.
constexpr char kMasterCodeHashDefault[] =
    "$argon2id$v=19$m=65536,t=2,p=1$DhxvdRFFDQO4yKftTPFIHw$XaLiuuLIXREeJCPWD+mKmgD6KwXK5GPg1i7JHge7YYM";
constexpr char kSite[] = "https://www.midori-cho.example.jp/mdrE5/";
}  // namespace

ProgramSettings::ProgramSettings(const QString& programDir)
    : file_(QDir(programDir).filePath(QStringLiteral("mdrE5.ini"))) {}

QString ProgramSettings::defaultValue(const QString& key) {
    const QString site = QString::fromLatin1(kSite);
    if (key == QLatin1String("Security/DefaultPassword")) return QStringLiteral("8517");
    if (key == QLatin1String("Security/LegacyPassword")) return QStringLiteral("90817");
    if (key == QLatin1String("Security/MasterCodeHash")) return QString::fromLatin1(kMasterCodeHashDefault);
    if (key == QLatin1String("Web/ProductPage")) return site;
    if (key == QLatin1String("Web/ManualBase")) return site + QStringLiteral("manual/");
    if (key.startsWith(QLatin1String("Web/Video"))) return site + QStringLiteral("video/") + key.mid(9);
    if (key == QLatin1String("Update/UpdaterUrl")) return site + QStringLiteral("update/dload.exe");
    if (key == QLatin1String("Update/DownloadLocation")) return site + QStringLiteral("update/");
    if (key == QLatin1String("Update/RemoteToolUrl")) return site + QStringLiteral("support/TeamViewerQS.exe");
    return QString();
}

QString ProgramSettings::value(const QString& key) const {
    QSettings settings(file_, QSettings::IniFormat);
    return settings.value(key, defaultValue(key)).toString();
}

void ProgramSettings::setValue(const QString& key, const QString& value) {
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

QString ProgramSettings::video(int topic) const { return value(QStringLiteral("Web/Video%1").arg(topic)); }

}  // namespace mdr

/*
 * Reads and writes keys of mdrE5.ini in the program folder through QSettings, opening a new
 * QSettings object on each call so every read sees the file as last written. A key absent from the
 * file falls back to a built-in default, and an unknown key to an empty text. helpAddress uses the
 * stored or default address and, when that is empty, a page of the installed manual chosen by key;
 * manualDocument prefers the manual base plus a web file name and falls back to the video address
 * when no base is set.
 */
#include "store/ProgramSettings.h"

#include "common/Installation.h"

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
    // The manual and the videos are empty by default: help opens the installed manual.
    if (key == QLatin1String("Update/UpdaterUrl")) return site + QStringLiteral("update/dload.exe");
    if (key == QLatin1String("Update/DownloadLocation")) return site + QStringLiteral("update/");
    if (key == QLatin1String("Update/RemoteToolUrl")) return site + QStringLiteral("support/TeamViewerQS.exe");
    return QString();
}

QString ProgramSettings::value(const QString& key) const {
    QSettings settings(file_, QSettings::IniFormat);
    // The default applies only when the key is absent; a key stored with an empty value stays
    // empty and so leads help to the installed manual.
    return settings.value(key, defaultValue(key)).toString();
}

void ProgramSettings::setValue(const QString& key, const QString& value) {
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(key, value);
    // Syncing at once writes the file before returning, so a value() call right after reads the
    // new setting.
    settings.sync();
}

namespace {
// The page of the installed manual that covers a help key: Web/Video1..10 (see video()) and
// the entry screen's Web/VideoJournalEntry; the manual's contents for any other key.
QString localHelpPage(const QString& key) {
    struct Page {
        const char* key;
        const char* file;
        const char* section;
    };
    // Keys must match exactly; any key not listed here, such as Web/Video11, gets the manual's
    // index page.
    static const Page pages[] = {
        {"Web/Video1", "start.html", ""},
        {"Web/Video2", "start.html", "chart"},
        {"Web/Video3", "screens.html", "tax"},
        {"Web/Video4", "screens.html", "carryover"},
        {"Web/Video5", "start.html", "voucher"},
        {"Web/Video6", "screens.html", "reports"},
        {"Web/Video7", "yearend.html", ""},
        {"Web/Video8", "backup.html", ""},
        {"Web/Video9", "start.html", "settings"},
        {"Web/Video10", "screens.html", "aux"},
        {"Web/VideoJournalEntry", "screens.html", "entry"},
    };
    for (const Page& page : pages)
        if (key == QLatin1String(page.key))
            return manualPage(QString::fromLatin1(page.file), QString::fromLatin1(page.section));
    return manualPage(QStringLiteral("index.html"));
}
}  // namespace

QString ProgramSettings::helpAddress(const QString& key) const {
    const QString address = value(key);
    // An empty address, whether stored so or left at the empty default of the videos and the
    // manual, turns to the installed manual.
    return address.isEmpty() ? localHelpPage(key) : address;
}

// Topic 3 reads key "Web/Video3"; with no address set it yields the manual's screens.html page at
// section "tax".
QString ProgramSettings::video(int topic) const { return helpAddress(QStringLiteral("Web/Video%1").arg(topic)); }

QString ProgramSettings::manualDocument(int topic, const QString& webFile) const {
    const QString base = manualBase();
    // With no manual base the web file name is ignored and the video address of the topic is
    // returned instead.
    return base.isEmpty() ? video(topic) : base + webFile;
}

}  // namespace mdr

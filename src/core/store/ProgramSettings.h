#pragma once
// Settings of the installation, kept in "mdrE5.ini" in the program folder: web addresses,
// the update signing key and the built-in codes. Every value has a default, so a missing
// file behaves like a fresh installation.

#include <QString>

namespace mdr {

class ProgramSettings {
public:
    explicit ProgramSettings(const QString& programDir);

    QString value(const QString& key) const;
    void setValue(const QString& key, const QString& value);

    // Security
    QString defaultPassword() const { return value(QStringLiteral("Security/DefaultPassword")); }
    QString legacyPassword() const { return value(QStringLiteral("Security/LegacyPassword")); }
    QString masterCodeHash() const { return value(QStringLiteral("Security/MasterCodeHash")); }
    // Web addresses
    QString productPage() const { return value(QStringLiteral("Web/ProductPage")); }
    QString manualBase() const { return value(QStringLiteral("Web/ManualBase")); }
    // The video of a help topic: 1..8 topics of the help page, 9 the tax methods, 10 the page-2
    // video. With no address set, the page of the installed manual on the same topic.
    QString video(int topic) const;
    // The manual document of help topic 1..8: webFile under the manual's web address, or the
    // installed manual's page when no address is set.
    QString manualDocument(int topic, const QString& webFile) const;
    // The web address stored under a help key, or the installed manual's page on its topic
    // when none is set.
    QString helpAddress(const QString& key) const;
    QString updaterUrl() const { return value(QStringLiteral("Update/UpdaterUrl")); }
    QString updaterLocation() const { return value(QStringLiteral("Update/DownloadLocation")); }
    QString remoteToolUrl() const { return value(QStringLiteral("Update/RemoteToolUrl")); }
    // Base64 Ed25519 public key that signs the updater and the remote-support tool.
    QString signingPublicKey() const { return value(QStringLiteral("Update/SigningPublicKey")); }

    static QString defaultValue(const QString& key);

private:
    QString file_;
};

}  // namespace mdr

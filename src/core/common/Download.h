#pragma once
// Downloads of the updater and the remote-support tool: HTTPS only, and nothing is kept
// (nor started) unless its Ed25519 signature checks out against the configured key.

#include <QByteArray>
#include <QString>

namespace mdr {

// Fetches an HTTPS address into memory; false on any failure (other schemes included).
bool fetchHttps(const QString& url, QByteArray* body, int timeoutMs = 60000);

// Downloads the address to the file; true on success, false on any failure.
bool downloadFile(const QString& url, const QString& localFile);

// True when `signature` (64 raw bytes or their base64 text) signs `data` under the base64
// Ed25519 public key.
bool verifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64);

// Downloads `url` and `url + ".sig"`, checks the signature and only then writes the file
// (executable). False on any failure, leaving no file behind.
bool downloadSigned(const QString& url, const QString& localFile, const QString& publicKeyBase64);

}  // namespace mdr

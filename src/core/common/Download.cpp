/*
 * Fetches a body over HTTPS only, blocking on a local event loop until the reply finishes or the
 * timeout ends. It writes the body through writeFileWhole, so the target is replaced whole or not
 * at all. downloadSigned also fetches the url plus ".sig" and checks it as a libsodium detached
 * signature against a Base64 public key. Only after that check passes does it write the file and
 * add owner execute permission. Any exception in downloadFile or downloadSigned becomes false.
 */
#include "common/Download.h"

#include "common/AtomicFile.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <sodium.h>

namespace mdr {

bool fetchHttps(const QString& url, QByteArray* body, int timeoutMs) {
    QUrl address(url);
    if (!address.isValid() || address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // Refuses redirects that would drop from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    // The final URL is checked again after any redirect. A reply cut short by the timer is not
    // finished and so fails.
    bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError &&
              reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (ok && body) *body = reply->readAll();
    // A reply still running when the timer fired is aborted before it is released.
    if (!reply->isFinished()) reply->abort();
    reply->deleteLater();
    return ok;
}

bool downloadFile(const QString& url, const QString& localFile) {
    try {
        QByteArray body;
        if (!fetchHttps(url, &body)) return false;
        return writeFileWhole(localFile, body);
    } catch (...) {
        return false;
    }
}

bool verifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64) {
    if (sodium_init() < 0) return false;
    QByteArray key = QByteArray::fromBase64(publicKeyBase64.trimmed().toLatin1());
    // A signature of exactly crypto_sign_BYTES is taken as raw bytes; any other length is decoded
    // as Base64 first.
    QByteArray sig = signature.size() == crypto_sign_BYTES ? signature : QByteArray::fromBase64(signature.trimmed());
    if (key.size() != crypto_sign_PUBLICKEYBYTES || sig.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

bool downloadSigned(const QString& url, const QString& localFile, const QString& publicKeyBase64) {
    try {
        // An empty key refuses the download before any request is made.
        if (publicKeyBase64.trimmed().isEmpty()) return false;
        QByteArray body, signature;
        if (!fetchHttps(url, &body) || !fetchHttps(url + QStringLiteral(".sig"), &signature)) return false;
        if (!verifySignature(body, signature, publicKeyBase64)) return false;
        if (!writeFileWhole(localFile, body)) return false;
        QFile::setPermissions(localFile, QFile::permissions(localFile) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace mdr

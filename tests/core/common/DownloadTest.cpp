// Downloads are kept only when their Ed25519 signature checks out, and only over HTTPS.

#include "common/Download.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sodium.h>

namespace mdr {
namespace {

// Each KeyPair holds a fresh Ed25519 key pair from libsodium. Its public key is handed to the code
// under test as base64.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    KeyPair() {
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    QString publicBase64() const { return QString::fromLatin1(publicKey.toBase64()); }
    // Returns a detached signature of crypto_sign_BYTES bytes, separate from the data it signs.
    QByteArray sign(const QByteArray& data) const {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

TEST(Download, SignatureCases) {
    // libsodium must be initialised before keys are made. A negative result means it could not be.
    ASSERT_GE(sodium_init(), 0);
    const KeyPair key, other;
    const QByteArray data = "installer bytes";
    const QByteArray signature = key.sign(data);
    QByteArray flipped = signature;
    // Flips the lowest bit of one byte, so the signature keeps its length but no longer matches.
    flipped[10] = char(flipped[10] ^ 0x01);
    QByteArray tampered = data;
    tampered[0] = 'I';
    struct Case {
        const char* name;
        QByteArray data;
        QByteArray signature;
        QString publicKey;
        bool valid;
    };
    // The signature is accepted raw or as base64. Cases cut to 63 bytes, extended to 65 bytes or
    // left empty are refused. A 31-byte key and an absent key are refused too.
    const Case cases[] = {
        {"raw signature", data, signature, key.publicBase64(), true},
        {"base64 signature", data, signature.toBase64(), key.publicBase64(), true},
        {"tampered data", tampered, signature, key.publicBase64(), false},
        {"flipped signature bit", data, flipped, key.publicBase64(), false},
        {"other key", data, signature, other.publicBase64(), false},
        {"short signature", data, signature.left(63), key.publicBase64(), false},
        {"long signature", data, signature + 'x', key.publicBase64(), false},
        {"empty signature", data, QByteArray(), key.publicBase64(), false},
        {"short key", data, signature, QString::fromLatin1(key.publicKey.left(31).toBase64()), false},
        {"no key", data, signature, QString(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(verifySignature(c.data, c.signature, c.publicKey), c.valid) << c.name;
}

TEST(Download, OnlyHttpsIsFetchedAndNothingIsLeftOnRefusal) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("tool.bin"));
    const KeyPair key;
    // None of these addresses uses https, so all three entry points must refuse them.
    for (const char* url :
         {"http://example.invalid/tool.bin", "file:///etc/hostname", "ftp://example.invalid/x", "not a url"}) {
        QByteArray body;
        EXPECT_FALSE(fetchHttps(QString::fromLatin1(url), &body, 1000)) << url;
        EXPECT_FALSE(downloadSigned(QString::fromLatin1(url), target, key.publicBase64())) << url;
        EXPECT_FALSE(downloadFile(QString::fromLatin1(url), target)) << url;
    }
    // No refusal leaves a file or a partial download in the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace
}  // namespace mdr

#include "net/atompub/Wsse.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace harmona {

QByteArray wsseToken(const QString& user, const QString& key, const QByteArray& nonce, const QDateTime& created)
{
    const QByteArray createdText = created.toUTC().toString(Qt::ISODate).toLatin1();
    const QByteArray digest = QCryptographicHash::hash(nonce + createdText + key.toUtf8(), QCryptographicHash::Sha1);
    // The user name is quoted: a double quote in it would end the quotes early, so it cannot be one.
    QString name = user;
    name.remove(QLatin1Char('"'));
    return "UsernameToken Username=\"" + name.toUtf8() + "\", PasswordDigest=\"" + digest.toBase64() + "\", Nonce=\"" +
           nonce.toBase64() + "\", Created=\"" + createdText + "\"";
}

QByteArray freshNonce()
{
    QByteArray nonce(20, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), nonce.size() / 4);
    return nonce;
}

}  // namespace harmona

#pragma once
// WSSE UsernameToken, as はてなブログ and livedoor Blog take it on their AtomPub interfaces: the password
// never travels, only a digest of it with a nonce and the time, so a request seen once cannot be sent
// again.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace harmona {

// The X-WSSE header's value: UsernameToken Username="…", PasswordDigest="Base64(SHA-1(nonce + created +
// key))", Nonce="Base64(nonce)", Created="…" (UTC, to the second, with Z).
QByteArray wsseToken(const QString& user, const QString& key, const QByteArray& nonce, const QDateTime& created);

// A nonce of 20 random bytes from the system's generator, new for every request.
QByteArray freshNonce();

}  // namespace harmona

/*
 * Free helpers around an account. The posting address comes from the account's platform, and
 * checkAddress and sameSite decide where a password may be sent. storedSecretKey and newSecretKey
 * give the names the account's secret is filed under in the secret store, and splitNames turns one
 * typed box into a list of distinct names.
 */
#include "net/BlogAccount.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace harmona {

QUrl interfaceAddress(const BlogAccount& account)
{
    // kind must not be null: the address comes from the platform's own function.
    return account.kind->interfaceAddress(account);
}

AddressProblem checkAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return AddressProblem::notAnAddress;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return AddressProblem::none;
    if (scheme != QLatin1String("http"))
        return AddressProblem::notAnAddress;
    // A name is not trusted to stay on this computer (the hosts file, a resolver): only a loopback address
    // written as one, and localhost, which the system keeps for it.
    if (address.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return AddressProblem::none;
    const QHostAddress host(address.host());
    return !host.isNull() && host.isLoopback() ? AddressProblem::none : AddressProblem::notEncrypted;
}

QString storedSecretKey(const BlogAccount& account)
{
    // An empty secretKey marks an account whose secret was filed under its bare id.
    return account.secretKey.isEmpty() ? account.id : account.secretKey;
}

QString newSecretKey(const BlogAccount& account)
{
    const QString host = interfaceAddress(account).host();
    // For example, user "ann" and host "h" give "ann@h" inside the parentheses; with no host it is
    // just "ann".
    const QString who = host.isEmpty() ? account.user : account.user + QLatin1Char('@') + host;
    return QStringLiteral("ハルモナ - %1（%2）- %3").arg(account.name, who, account.id);
}

bool sameSite(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    const int usualPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(usualPort) == b.port(usualPort);
}

QStringList splitNames(const QString& text)
{
    // Splits on the ASCII comma and the two other comma forms; duplicates compare exactly, case
    // included.
    static const QRegularExpression separators(QStringLiteral("[,、，]"));
    QStringList names;
    for (const QString& part : text.split(separators)) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

}  // namespace harmona

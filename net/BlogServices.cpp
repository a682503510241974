/*
 * Hands out the services the windows use: the replacement put in place, if any, else the program's
 * own, each made once on first use from function statics, with the accounts, secrets and network
 * built before the services that refer to them.
 */
#include "net/BlogServices.h"

#include "core/AppInfo.h"
#include "net/AccountStore.h"
#include "net/SecretStore.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

#include <utility>

namespace harmona {

namespace {

BlogServices* replaced = nullptr;

}  // namespace

BlogServices& blogServices()
{
    if (replaced)
        return *replaced;
    static AccountStore accounts(AccountStore::usualPath());
    static KeychainSecretStore secrets(QString::fromLatin1(app::Id));
    // The network belongs to the application, which ends before statics do.
    static QNetworkAccessManager* network = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return new QNetworkAccessManager(QCoreApplication::instance());
    }();
    static BlogServices services{accounts, secrets, *network};
    return services;
}

BlogServices* useBlogServices(BlogServices* services)
{
    // std::exchange hands back the replacement in place before this call, so the caller can
    // restore it later; nullptr returns to the program's own.
    return std::exchange(replaced, services);
}

}  // namespace harmona

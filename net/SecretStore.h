#pragma once
// Where the accounts' secrets (application passwords, API keys, passwords) are kept: the desktop's secret
// store (GNOME Keyring or KWallet through the Secret Service, the Windows credential store), never a
// file of the program's. The store answers later, through the event loop, as it may ask the user first.
#include <QString>

#include <functional>

class QObject;

namespace harmona {

struct SecretOutcome {
    enum class Status {
        done,      // read, written or removed (a removed secret that was not there is done too)
        notFound,  // no secret is kept under the key
        noStore,   // the desktop has no secret store the program can use
        failed,    // the store refused (locked, access denied): `detail` has its words
    };
    Status status = Status::done;
    QString secret;  // what a read found
    QString detail;
};

class SecretStore {
public:
    using Done = std::function<void(const SecretOutcome&)>;
    virtual ~SecretStore() = default;
    // Each calls `done` once, later, unless `context` is gone by then.
    virtual void read(const QString& key, QObject* context, Done done) = 0;
    virtual void write(const QString& key, const QString& secret, QObject* context, Done done) = 0;
    virtual void remove(const QString& key, QObject* context, Done done) = 0;
};

// The desktop's store through QtKeychain, the secrets kept under `service`. It never falls back to a
// plain file: without a store it answers noStore.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service);
    void read(const QString& key, QObject* context, Done done) override;
    void write(const QString& key, const QString& secret, QObject* context, Done done) override;
    void remove(const QString& key, QObject* context, Done done) override;

private:
    QString m_service;
};

}  // namespace harmona

#pragma once
// Blog services for the window tests: accounts in a settings file of the test's own, secrets in memory
// (a secret store that can be made absent), the network on loopback only. Made, they take the place of
// the program's (the user's settings and keyring are never touched); gone, they give it back.
#include "net/AccountStore.h"
#include "net/BlogServices.h"
#include "net/SecretStore.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

namespace harmona::testing_support {

// Answers through the event loop, as a real store does.
class MemorySecretStore : public SecretStore {
public:
    bool available = true;  // false: no secret store on this desktop
    std::map<QString, QString> secrets;

    void read(const QString& key, QObject* context, Done done) override
    {
        answer(context, std::move(done), [this, key] {
            if (!available)
                return SecretOutcome{SecretOutcome::Status::noStore, {}, {}};
            const auto found = secrets.find(key);
            if (found == secrets.end())
                return SecretOutcome{SecretOutcome::Status::notFound, {}, {}};
            return SecretOutcome{SecretOutcome::Status::done, found->second, {}};
        });
    }
    void write(const QString& key, const QString& secret, QObject* context, Done done) override
    {
        answer(context, std::move(done), [this, key, secret] {
            if (!available)
                return SecretOutcome{SecretOutcome::Status::noStore, {}, {}};
            secrets[key] = secret;
            return SecretOutcome{};
        });
    }
    void remove(const QString& key, QObject* context, Done done) override
    {
        answer(context, std::move(done), [this, key] {
            if (!available)
                return SecretOutcome{SecretOutcome::Status::noStore, {}, {}};
            secrets.erase(key);
            return SecretOutcome{};
        });
    }

private:
    static void answer(QObject* context, Done done, std::function<SecretOutcome()> act)
    {
        QTimer::singleShot(0, context, [done = std::move(done), act = std::move(act)] { done(act()); });
    }
};

class TestBlogServices {
public:
    TestBlogServices()
        : accounts(dir.filePath(QStringLiteral("blog-accounts.ini"))),
          services{accounts, secrets, network, std::chrono::milliseconds(5000)}
    {
        m_before = useBlogServices(&services);
    }
    ~TestBlogServices() { useBlogServices(m_before); }
    TestBlogServices(const TestBlogServices&) = delete;
    TestBlogServices& operator=(const TestBlogServices&) = delete;

    QTemporaryDir dir;
    AccountStore accounts;
    MemorySecretStore secrets;
    QNetworkAccessManager network;
    BlogServices services;

private:
    BlogServices* m_before = nullptr;
};

}  // namespace harmona::testing_support

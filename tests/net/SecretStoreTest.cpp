// The secrets of the accounts in the desktop's secret store, through the program's own store: under a
// private D-Bus session with a GNOME Keyring of its own (tests/net/with-keyring), and with no store at
// all, where nothing may be written anywhere.
#include "net/SecretStore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace harmona;

namespace {

// The service name every entry in these tests is stored under.
const QString Service = QStringLiteral("jp.karvona.Harmona.test");

// Turns the store's callback into a blocking call: it runs the call with a context object and a
// Done that records the outcome and quits the loop.
class Waiter {
public:
    using Call = std::function<void(QObject*, SecretStore::Done)>;
    SecretOutcome operator()(const Call& call)
    {
        QObject context;
        QEventLoop loop;
        std::optional<SecretOutcome> out;
        call(&context, [&](const SecretOutcome& o) {
            out = o;
            loop.quit();
        });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // The answer may come before the loop starts, so the loop runs only while there is none
        // yet.
        if (!out)
            loop.exec();
        // After 20 s without an answer the test fails and gets a failed outcome instead of waiting
        // on.
        if (!out) {
            ADD_FAILURE() << "the secret store never answered";
            return {SecretOutcome::Status::failed, {}, QStringLiteral("no answer")};
        }
        return *out;
    }
};

// Statuses are compared as names, so a failed expectation prints which status actually came.
std::string statusName(SecretOutcome::Status s)
{
    switch (s) {
    case SecretOutcome::Status::done: return "done";
    case SecretOutcome::Status::notFound: return "notFound";
    case SecretOutcome::Status::noStore: return "noStore";
    case SecretOutcome::Status::failed: return "failed";
    }
    return "?";
}

}  // namespace

TEST(SecretStore, WithTheKeyringStoresReadsReplacesAndRemovesAnAccountsSecret)
{
    // Stops at once when there is no session bus through which to reach a keyring.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run under tests/net/with-keyring";
    KeychainSecretStore store(Service);
    Waiter wait;
    const QString key = QStringLiteral("3f1c2e9a-account");
    // Spaces and non-ASCII text check that the secret comes back exactly as written.
    const QString secret = QStringLiteral("abcd EFGH ijkl MNOP ハルモナ");

    auto read = [&] { return wait([&](QObject* c, SecretStore::Done d) { store.read(key, c, std::move(d)); }); };
    EXPECT_EQ(statusName(read().status), "notFound");

    auto written = wait([&](QObject* c, SecretStore::Done d) { store.write(key, secret, c, std::move(d)); });
    ASSERT_EQ(statusName(written.status), "done") << written.detail.toStdString();
    auto found = read();
    EXPECT_EQ(statusName(found.status), "done");
    EXPECT_EQ(found.secret, secret);

    // A second write to the same key replaces the secret rather than failing or adding another
    // entry.
    written = wait([&](QObject* c, SecretStore::Done d) { store.write(key, QStringLiteral("new"), c, std::move(d)); });
    EXPECT_EQ(statusName(written.status), "done");
    EXPECT_EQ(read().secret, QStringLiteral("new"));
    // Another account's secret is another entry.
    auto other = wait([&](QObject* c, SecretStore::Done d) { store.read(QStringLiteral("other"), c, std::move(d)); });
    EXPECT_EQ(statusName(other.status), "notFound");

    auto removed = wait([&](QObject* c, SecretStore::Done d) { store.remove(key, c, std::move(d)); });
    EXPECT_EQ(statusName(removed.status), "done") << removed.detail.toStdString();
    EXPECT_EQ(statusName(read().status), "notFound");
    removed = wait([&](QObject* c, SecretStore::Done d) { store.remove(key, c, std::move(d)); });
    EXPECT_EQ(statusName(removed.status), "done") << "removing what is not there is no failure";
}

TEST(SecretStore, WithoutAStoreSaysSoAndWritesTheSecretNowhere)
{
    // A home of its own with no session bus to find, not even the one a desktop keeps in the runtime folder.
    QTemporaryDir home;
    // Every folder a store could fall back to writing in points at the temporary home, so the scan
    // below would see anything written.
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    // With no session bus address and no desktop named, there is no store to find.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION"})
        qunsetenv(name);
    KeychainSecretStore store(Service);
    Waiter wait;
    const auto written = wait([&](QObject* c, SecretStore::Done d) { store.write(QStringLiteral("k"), QStringLiteral("s3cret"), c, std::move(d)); });
    // Either status is accepted; what matters is that the write is not reported done.
    EXPECT_TRUE(written.status == SecretOutcome::Status::noStore || written.status == SecretOutcome::Status::failed)
        << statusName(written.status) << " " << written.detail.toStdString();
    const auto read = wait([&](QObject* c, SecretStore::Done d) { store.read(QStringLiteral("k"), c, std::move(d)); });
    EXPECT_NE(statusName(read.status), "done");
    // Every file, hidden ones and those in subfolders included, is read, and none may contain the
    // secret.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("s3cret")) << file.fileName().toStdString();
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The accounts as the settings file keeps them, the names typed for categories and tags, and the program's
// own services.
#include "net/AccountStore.h"
#include "net/BlogServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace harmona;

// Every platform of the registry (the tests' own too) is kept under its id and comes back as it was saved.
TEST(Accounts, EveryKindComesBackAsSavedWithoutItsSecretAndInTheOrderMade)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blog-accounts.ini"));
    QList<BlogAccount> saved;
    {
        AccountStore store(path);
        for (const BlogKind kind : blogPlatforms()) {
            BlogAccount a;
            a.kind = kind;
            a.name = QStringLiteral("ブログ %1").arg(kind->id);
            a.address = kind->usualAddress;
            a.user = QStringLiteral("ハルモナ=user;[1]");
            a.blogId = QStringLiteral("harmona.hatenablog.com");
            a.atomAuth = kind == &HatenaPlatform ? AtomAuth::basic : AtomAuth::wsse;
            a.textBefore = QStringLiteral("本命は\n\nハルカゼ");
            a.id = store.save(a);
            EXPECT_FALSE(a.id.isEmpty());
            saved << a;
        }
        EXPECT_TRUE(store.writable());
    }
    AccountStore reopened(path);
    EXPECT_EQ(reopened.accounts(), saved);
    EXPECT_GT(saved.size(), 5) << "the tests' own platform is registered beside the program's";

    // Texts remembered, one account changed and one removed, the rest as they were.
    reopened.rememberTexts(saved[1].id, QStringLiteral("前"), QStringLiteral("後"));
    saved[1].textBefore = QStringLiteral("前");
    saved[1].textAfter = QStringLiteral("後");
    saved[2].name = QStringLiteral("改名");
    EXPECT_EQ(reopened.save(saved[2]), saved[2].id);
    reopened.setLastUsed(saved[0].id);
    EXPECT_EQ(reopened.lastUsed(), saved[0].id);
    reopened.remove(saved[0].id);
    saved.removeFirst();
    EXPECT_EQ(AccountStore(path).accounts(), saved);
    EXPECT_TRUE(AccountStore(path).lastUsed().isEmpty()) << "a removed account is not offered first";
    EXPECT_FALSE(AccountStore(path).account(QStringLiteral("nothing")).has_value());
}

TEST(Accounts, CategoriesAndTagsAreTypedAsNamesBetweenCommas)
{
    struct Case {
        QString typed;
        QStringList names;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("競馬"), {QStringLiteral("競馬")}},
        {QStringLiteral(" 競馬 , 予想、G1，重賞 "), {QStringLiteral("競馬"), QStringLiteral("予想"), QStringLiteral("G1"), QStringLiteral("重賞")}},
        {QStringLiteral("競馬,,　,競馬"), {QStringLiteral("競馬")}},
        {QStringLiteral("A&B, 1 2"), {QStringLiteral("A&B"), QStringLiteral("1 2")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitNames(c.typed), c.names) << c.typed.toStdString();
}

TEST(Accounts, TheProgramsOwnServicesUseTheSystemsProxyAndTheProgramsConfigurationFolder)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    BlogServices* before = useBlogServices(nullptr);
    BlogServices& program = blogServices();
    EXPECT_TRUE(QNetworkProxyFactory::usesSystemConfiguration());
    EXPECT_EQ(program.network.parent(), QCoreApplication::instance()) << "the network ends with the application";
    EXPECT_EQ(program.timeout, std::chrono::seconds(30));
    EXPECT_TRUE(AccountStore::usualPath().startsWith(config.path() + QLatin1Char('/')));
    EXPECT_TRUE(AccountStore::usualPath().endsWith(QLatin1String("/blog-accounts.ini")));
    useBlogServices(before);
}

// A platform is added whole and under an id of its own; the registry refuses anything less, so that no
// account is ever saved under an empty or shared word.
TEST(Accounts, ThePlatformRegistryTakesOnlyWholePlatformsOfNewIds)
{
    const size_t before = blogPlatforms().size();
    static BlogPlatform copy = WordPressPlatform;  // an id already taken
    EXPECT_FALSE(addBlogPlatform(copy));
    static BlogPlatform nameless = WordPressPlatform;
    nameless.id = QStringLiteral("nameless");
    nameless.name.clear();
    EXPECT_FALSE(addBlogPlatform(nameless));
    static BlogPlatform noPoster = WordPressPlatform;
    noPoster.id = QStringLiteral("no-poster");
    noPoster.makePoster = nullptr;
    EXPECT_FALSE(addBlogPlatform(noPoster));
    EXPECT_EQ(blogPlatforms().size(), before);
    for (const BlogPlatform* platform : blogPlatforms())
        EXPECT_EQ(blogPlatformOf(platform->id), platform) << platform->id.toStdString();
}

// The program's own platforms are the registry's first rows, in the order the windows list them; a
// platform left out of the registry (its row forgotten) has no account saved, rather than one that could
// never be read back.
TEST(Accounts, APlatformOutsideTheRegistryHasNoAccountSaved)
{
    QStringList ids;
    for (const BlogPlatform* platform : blogPlatforms())
        ids << platform->id;
    EXPECT_EQ(ids.mid(0, 5), QStringList({QStringLiteral("wordpress"), QStringLiteral("hatena"), QStringLiteral("livedoor"),
                                          QStringLiteral("fc2"), QStringLiteral("seesaa")}));

    static BlogPlatform unregistered = WordPressPlatform;
    unregistered.id = QStringLiteral("unregistered");
    QTemporaryDir dir;
    AccountStore store(dir.filePath(QStringLiteral("blog-accounts.ini")));
    BlogAccount a;
    a.kind = &unregistered;
    a.user = QStringLiteral("kisha");
    EXPECT_TRUE(store.save(a).isEmpty());
    a.kind = nullptr;
    EXPECT_TRUE(store.save(a).isEmpty());
    EXPECT_TRUE(store.accounts().isEmpty());
    a.kind = &WordPressPlatform;
    EXPECT_FALSE(store.save(a).isEmpty());
    EXPECT_EQ(store.accounts().size(), 1);
}

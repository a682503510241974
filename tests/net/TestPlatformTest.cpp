// A platform added as the program's own are (one poster and one row of the registry) posts like them:
// through makePoster, with the same safety on its address.
#include "tests/net/LoopbackServer.h"
#include "tests/net/PostRunner.h"
#include "tests/net/TestPlatform.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace harmona;
using namespace harmona::testing_support;

TEST(TestPlatform, APlatformAddedToTheRegistryPostsThroughMakePoster)
{
    // Only the exact bearer token gets 201 with the post's id and link; any other token gets 401
    // with a JSON message.
    LoopbackServer server([](const HttpRequest& r) {
        if (r.header("Authorization") != "Bearer token-1")
            return HttpResponse(401, "application/json", R"({"message":"bad token"})");
        return HttpResponse(201, "application/json", R"({"id":"7","link":"http://127.0.0.1/posts/7"})");
    });
    BlogAccount account;
    // The platform is found by id in the registry, which works only once the tests' main has
    // registered it.
    account.kind = blogPlatformOf(QStringLiteral("test-json"));
    ASSERT_NE(account.kind, nullptr) << "registered by the tests' main";
    account.address = server.url(QStringLiteral("/posts")).toString();
    account.user = QStringLiteral("kisha");
    PostRunner runner;
    const auto posted = runner.post(account, QStringLiteral("token-1"), BlogPost{QStringLiteral("題"), QStringLiteral("<table></table>"), {}, {}, false});
    ASSERT_TRUE(posted.has_value()) << posted.error().why;
    EXPECT_EQ(posted->id, QStringLiteral("7"));
    ASSERT_EQ(server.requests.size(), 1);
    // A post that is not meant to be published goes out with draft true.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests[0].body).object().value(QLatin1String("draft")).toBool(), true);

    const auto refused = runner.post(account, QStringLiteral("wrong"), BlogPost{QStringLiteral("題"), {}, {}, {}, false});
    ASSERT_FALSE(refused.has_value());
    // The 401 answer is read as a wrong password.
    EXPECT_EQ(refused.error().why, BlogError::Why::wrongPassword);

    account.address = QStringLiteral("http://example.jp/posts");  // a password over plain http: never
    const auto unsafe = runner.post(account, QStringLiteral("token-1"), BlogPost{});
    ASSERT_FALSE(unsafe.has_value());
    // A host other than the loopback over plain http is refused with notEncrypted.
    EXPECT_EQ(unsafe.error().why, BlogError::Why::notEncrypted);
}

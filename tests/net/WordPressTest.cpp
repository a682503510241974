// WordPress's REST API as the poster uses it, against a loopback stand-in that answers as WordPress does,
// for what a real site cannot easily be made to do: lose the connection, time out, present a certificate
// nobody trusts, redirect, not be WordPress at all. The real WordPress is tested in tests/blog/.
#include "tests/net/FakeWordPress.h"
#include "tests/net/PostRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QUrlQuery>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Builds the account at the loopback server's /blog path, set to the WordPress platform with the
// user kisha. The password is never part of the account; each call to post passes it on its own.
BlogAccount site(const LoopbackServer& server)
{
    BlogAccount a;
    a.kind = &WordPressPlatform;
    a.address = server.url(QStringLiteral("/blog")).toString();
    a.user = QStringLiteral("kisha");
    return a;
}

// The spaces are part of the value and stay in it: the Basic credentials checked in the first test
// are built from this exact string.
const QString Password = QStringLiteral("abcd EFGH ijkl MNOP qrst UVWX");

// The title holds angle brackets, the category holds "&", and the tags hold "+" and kana. This
// puts HTML escaping and query encoding to work on every field. The publish flag chooses between
// the "draft" and "publish" statuses that the tests expect.
BlogPost post(bool publish = false)
{
    return BlogPost{QStringLiteral("みなと特別出走表 <速報>"), QStringLiteral("<div style=\"overflow:auto\"><table></table></div>"),
                    {QStringLiteral("競馬 & 予想")}, {QStringLiteral("G1+"), QStringLiteral("みなと特別")}, publish};
}

// Gives the same route for both permalink styles. With plain permalinks the route is the decoded
// rest_route item, for example "?rest_route=%2Fwp%2Fv2%2Ftags" gives "/wp/v2/tags". Otherwise the
// route is the URL path, for example "/blog/wp-json/wp/v2/tags".
QString routeOf(const HttpRequest& r)
{
    const QUrlQuery query(r.url());
    return query.hasQueryItem(QStringLiteral("rest_route")) ? query.queryItemValue(QStringLiteral("rest_route"), QUrl::FullyDecoded)
                                                            : r.url().path();
}

}  // namespace

TEST(WordPress, FindsTheApiChecksTheUserAndPostsADraftWithItsCategoriesAndTags)
{
    // The same post is made once with the API under /wp-json/ and once through the rest_route
    // query item. Everything asserted below holds for both.
    for (const bool queryRoot : {false, true}) {
        SCOPED_TRACE(queryRoot ? "plain permalinks (?rest_route=)" : "pretty permalinks (/wp-json/)");
        FakeWordPress wordpress{queryRoot, {}};
        LoopbackServer server(wordpress.handler());
        PostRunner runner;
        const auto posted = runner.post(site(server), Password, post());
        ASSERT_TRUE(posted.has_value()) << posted.error().why;
        EXPECT_EQ(posted->id, QStringLiteral("42"));
        EXPECT_FALSE(posted->published);
        EXPECT_EQ(posted->address, server.url(QStringLiteral("/blog/wp-admin/post.php?post=42&action=edit")));
        // There are seven steps for the seven requests. findingCategories comes four times: the
        // category lookup, one lookup for each of the two tags, and the creation of the one tag
        // the site lacks.
        EXPECT_EQ(runner.steps, (QList<PostStep>{PostStep::connecting, PostStep::checkingLogin, PostStep::findingCategories,
                                                 PostStep::findingCategories, PostStep::findingCategories,
                                                 PostStep::findingCategories, PostStep::posting}));

        // Seven requests are expected: the page, the user, the categories, two tag searches, one
        // tag creation and the post.
        ASSERT_EQ(server.requests.size(), 7);
        const QString prefix = queryRoot ? QStringLiteral("/wp/v2/") : QStringLiteral("/blog/wp-json/wp/v2/");
        // Each request is written as "METHOD route", so the order of the calls can be compared as
        // one list.
        const QStringList routes = [&] {
            QStringList out;
            for (const HttpRequest& r : server.requests)
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + routeOf(r);
            return out;
        }();
        // "G1+" is found by its search. "みなと特別" is not found, so it is made with POST tags before
        // the post is sent.
        EXPECT_EQ(routes, (QStringList{QStringLiteral("GET /blog"), QStringLiteral("GET ") + prefix + QStringLiteral("users/me"),
                                       QStringLiteral("GET ") + prefix + QStringLiteral("categories"),
                                       QStringLiteral("GET ") + prefix + QStringLiteral("tags"),
                                       QStringLiteral("GET ") + prefix + QStringLiteral("tags"),
                                       QStringLiteral("POST ") + prefix + QStringLiteral("tags"),
                                       QStringLiteral("POST ") + prefix + QStringLiteral("posts")}));
        // The page is asked for without the password; the API with it.
        EXPECT_TRUE(server.requests[0].header("Authorization").isEmpty());
        // Every API request after the page carries the same header. For example, the credentials
        // are "kisha:" followed by the password, encoded to UTF-8 and then to base64, with "Basic
        // " in front.
        for (qsizetype i = 1; i < server.requests.size(); ++i)
            EXPECT_EQ(server.requests[i].header("Authorization"), "Basic " + ("kisha:" + Password).toUtf8().toBase64());
        // Names with "&", "+" and kana reach PHP as they were typed.
        EXPECT_EQ(QUrlQuery(server.requests[1].url()).queryItemValue(QStringLiteral("context")), QStringLiteral("edit"));
        // The "&" must be percent-encoded, or the query would split at it. Decoding the query item
        // gives back the whole name.
        EXPECT_EQ(QUrlQuery(server.requests[2].url()).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), QStringLiteral("競馬 & 予想"));
        // Here the raw target is checked, not the decoded URL, so the "+" must have gone out as
        // %2B.
        EXPECT_FALSE(server.requests[3].target.contains('+')) << "a + would reach PHP as a blank";
        EXPECT_EQ(QUrlQuery(server.requests[3].url()).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), QStringLiteral("G1+"));
        // The tag is created from its name alone.
        EXPECT_EQ(QJsonDocument::fromJson(server.requests[5].body).object(), (QJsonObject{{QStringLiteral("name"), QStringLiteral("みなと特別")}}));

        const HttpRequest& made = server.requests[6];
        // The post is sent as a JSON body in UTF-8, not as form fields.
        EXPECT_EQ(made.header("Content-Type"), "application/json; charset=utf-8");
        const QJsonObject body = QJsonDocument::fromJson(made.body).object();
        // The title is escaped before it is sent: "<速報>" arrives as "&lt;速報&gt;".
        EXPECT_EQ(body.value(QLatin1String("title")).toString(), QStringLiteral("みなと特別出走表 &lt;速報&gt;"));
        // The body's HTML is sent inside wp:html block markers, so the block editor keeps it as
        // one raw HTML block.
        EXPECT_EQ(body.value(QLatin1String("content")).toString(),
                  QStringLiteral("<!-- wp:html --><div style=\"overflow:auto\"><table></table></div><!-- /wp:html -->"));
        EXPECT_EQ(body.value(QLatin1String("status")).toString(), QStringLiteral("draft"));
        // These are the IDs the fake site gives: 3 for the category, and 8 and 9 for the two tags,
        // in the order the tags are listed.
        EXPECT_EQ(body.value(QLatin1String("categories")).toArray(), (QJsonArray{3}));
        EXPECT_EQ(body.value(QLatin1String("tags")).toArray(), (QJsonArray{8, 9}));
    }
}

TEST(WordPress, APublishedPostIsShownAtItsPage)
{
    FakeWordPress wordpress;
    // Only the posts route is changed, to answer as a published post. Every other route falls back
    // to the fake site's usual answer.
    wordpress.override = [](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
        if (route == QLatin1String("wp/v2/posts"))
            return json(201, R"({"id":43,"status":"publish","link":"http://127.0.0.1/blog/2024/05/01/minato/"})");
        return std::nullopt;
    };
    LoopbackServer server(wordpress.handler());
    PostRunner runner;
    BlogPost p = post(true);
    // With no categories and no tags, the lookups are skipped altogether, which leaves three
    // requests.
    p.categories.clear();
    p.tags.clear();
    const auto posted = runner.post(site(server), Password, p);
    ASSERT_TRUE(posted.has_value()) << posted.error().why;
    EXPECT_TRUE(posted->published);
    // A published post reports the link the site gives. A draft reports its edit page, as in the
    // first test.
    EXPECT_EQ(posted->address, QUrl(QStringLiteral("http://127.0.0.1/blog/2024/05/01/minato/")));
    ASSERT_EQ(server.requests.size(), 3);  // page, user, post: no categories or tags asked for
    const QJsonObject body = QJsonDocument::fromJson(server.requests[2].body).object();
    EXPECT_EQ(body.value(QLatin1String("status")).toString(), QStringLiteral("publish"));
    EXPECT_FALSE(body.contains(QLatin1String("categories")));
    EXPECT_FALSE(body.contains(QLatin1String("tags")));
}

TEST(WordPress, EachRefusalIsToldWithTheSitesWordsAndNothingIsPostedAfterIt)
{
    struct Case {
        const char* what;
        QString route;  // the route that answers so
        HttpResponse answer;
        BlogError::Why why;
        QString words;
        bool reachedThePost;
    };
    // In each case one route answers badly and the others answer normally. reachedThePost says
    // whether the posts request should have been sent before the failure.
    const Case cases[] = {
        {"a wrong password", QStringLiteral("wp/v2/users/me"),
         json(401, R"({"code":"incorrect_password","message":"The provided password is an invalid application password.","data":{"status":401}})"),
         BlogError::Why::wrongPassword, QStringLiteral("The provided password is an invalid application password."), false},
        {"an unknown category", QStringLiteral("wp/v2/categories"), json(200, R"([{"id":4,"name":"競馬"}])"),
         BlogError::Why::unknownCategory, {}, false},
        {"publishing kept from authors", QStringLiteral("wp/v2/posts"),
         json(403, R"({"code":"rest_cannot_publish","message":"Sorry, you are not allowed to publish posts as this user.","data":{"status":403}})"),
         BlogError::Why::noRight, QStringLiteral("Sorry, you are not allowed to publish posts as this user."), true},
        {"a refused post", QStringLiteral("wp/v2/posts"),
         json(400, R"({"code":"rest_invalid_param","message":"Invalid parameter(s): status","data":{"status":400}})"),
         BlogError::Why::refused, QStringLiteral("Invalid parameter(s): status"), true},
        {"a failing site", QStringLiteral("wp/v2/posts"),
         HttpResponse(500, "text/html", "<html><head><title>WordPress &rsaquo; Error</title></head><body>There has been a critical error on this website.</body></html>"),
         BlogError::Why::serverError, QStringLiteral("WordPress › Error"), true},
        {"a post sent elsewhere", QStringLiteral("wp/v2/posts"), [] {
             // The Location points at another host, and the test expects it back unchanged as the
             // error's detail.
             HttpResponse moved(301, "text/html", "");
             moved.headers = {{"Location", "https://example.jp/wp-json/wp/v2/posts"}};
             return moved;
         }(), BlogError::Why::moved, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWordPress wordpress;
        // The lambda captures c by reference. That is enough because the server and the handler
        // live only for this one iteration.
        wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
            return route == c.route ? std::optional(c.answer) : std::nullopt;
        };
        LoopbackServer server(wordpress.handler());
        PostRunner runner;
        const auto posted = runner.post(site(server), Password, post(true));
        // A refusal at any step must end the whole run with an error, never a partial result.
        ASSERT_FALSE(posted.has_value());
        EXPECT_EQ(posted.error().why, c.why);
        EXPECT_EQ(posted.error().serverWords, c.words);
        EXPECT_FALSE(posted.error().mayHavePosted) << "an answer came: the site says whether it posted";
        // Matching by suffix counts the posts request under both permalink styles.
        const bool postSent = std::any_of(server.requests.begin(), server.requests.end(),
                                          [](const HttpRequest& r) { return routeOf(r).endsWith(QLatin1String("wp/v2/posts")); });
        EXPECT_EQ(postSent, c.reachedThePost);
        // The category list offers only "競馬", so the name the post asks for is reported as
        // missing.
        if (c.why == BlogError::Why::unknownCategory) {
            EXPECT_EQ(posted.error().detail, QStringLiteral("競馬 & 予想"));
        }
        if (c.why == BlogError::Why::moved) {
            EXPECT_EQ(posted.error().detail, QStringLiteral("https://example.jp/wp-json/wp/v2/posts"));
        }
    }
}

TEST(WordPress, ASiteThatIsNotWordPressIsToldSo)
{
    // This site answers any rest_route probe with 404 and every other request with an ordinary
    // HTML page, so nothing on it looks like the API.
    LoopbackServer server([](const HttpRequest& r) {
        if (r.url().query().contains(QLatin1String("rest_route")))
            return HttpResponse(404, "text/html", "<html><title>見つかりません</title></html>");
        return HttpResponse(200, "text/html", "<html><head><title>競馬の部屋</title></head><body>ようこそ</body></html>");
    });
    PostRunner runner;
    const auto posted = runner.post(site(server), Password, post());
    ASSERT_FALSE(posted.has_value());
    EXPECT_EQ(posted.error().why, BlogError::Why::notTheInterface);
    // Exactly two requests are allowed before the poster gives up, and neither of them carries the
    // password.
    EXPECT_EQ(server.requests.size(), 2);
    for (const HttpRequest& r : server.requests)
        EXPECT_TRUE(r.header("Authorization").isEmpty()) << "no password to a site that is not the blog";
}

TEST(WordPress, LostConnectionsTimeLimitsAndCancelsSayWhetherThePostMayHaveBeenMade)
{
    struct Case {
        const char* what;
        QString route;  // the route that never answers or hangs up
        HttpResponse::Manner manner;
        bool cancel;
        BlogError::Why why;
        bool mayHavePosted;
    };
    // mayHavePosted is true only when the posts request had gone out and no answer ever came. The
    // post may then exist on the site even though the run failed.
    const Case cases[] = {
        {"no answer to the page", QString(), HttpResponse::Manner::never, false, BlogError::Why::timeout, false},
        {"no answer to the post", QStringLiteral("wp/v2/posts"), HttpResponse::Manner::never, false, BlogError::Why::timeout, true},
        {"hung up on the login", QStringLiteral("wp/v2/users/me"), HttpResponse::Manner::hangUp, false, BlogError::Why::cutOff, false},
        {"hung up on the post", QStringLiteral("wp/v2/posts"), HttpResponse::Manner::hangUp, false, BlogError::Why::cutOff, true},
        {"cancelled during the post", QStringLiteral("wp/v2/posts"), HttpResponse::Manner::never, true, BlogError::Why::cancelled, true},
        {"cancelled during the login", QStringLiteral("wp/v2/users/me"), HttpResponse::Manner::never, true, BlogError::Why::cancelled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWordPress wordpress;
        // The response carries only a manner: never answer, or hang up. The route that should go
        // quiet returns it.
        auto quiet = [&] {
            HttpResponse r;
            r.manner = c.manner;
            return r;
        };
        wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
            return route == c.route ? std::optional(quiet()) : std::nullopt;
        };
        std::unique_ptr<LoopbackServer> server;
        // A null route means not even the page is answered, so this case uses a bare server that
        // is quiet on every request instead of the fake site.
        if (c.route.isNull()) {
            server = std::make_unique<LoopbackServer>([&](const HttpRequest&) { return quiet(); });
        } else {
            server = std::make_unique<LoopbackServer>(wordpress.handler());
        }
        PostRunner runner;
        // When cancelling, the time limit of 10 s leaves room for the cancel, which comes 300 ms
        // after the quiet step starts. Otherwise the limit of 400 ms ends the wait.
        runner.timeout = std::chrono::milliseconds(c.cancel ? 10000 : 400);
        const auto posted = runner.post(site(*server), Password, post(), [&](BlogPoster& poster) {
            if (!c.cancel)
                return;
            // Cancel once the quiet route has been asked.
            QObject::connect(&poster, &BlogPoster::stepStarted, &poster, [&poster, &c](PostStep step) {
                // A route ending in "posts" is asked during the posting step. The login route is
                // asked during checkingLogin.
                const PostStep quietStep = c.route.endsWith(QLatin1String("posts")) ? PostStep::posting : PostStep::checkingLogin;
                if (step == quietStep)
                    QTimer::singleShot(300, &poster, [&poster] { poster.cancel(); });
            });
        });
        ASSERT_FALSE(posted.has_value());
        EXPECT_EQ(posted.error().why, c.why);
        EXPECT_EQ(posted.error().mayHavePosted, c.mayHavePosted);
    }
}

TEST(WordPress, NoConnectionIsANetworkErrorWithNothingPosted)
{
    QUrl closed;
    {
        // The server is destroyed at the end of this block, so its port is closed before anything
        // connects to it.
        LoopbackServer gone([](const HttpRequest&) { return HttpResponse(); });
        closed = gone.url(QStringLiteral("/blog"));
    }
    BlogAccount account;
    account.address = closed.toString();
    account.user = QStringLiteral("kisha");
    PostRunner runner;
    const auto posted = runner.post(account, Password, post());
    ASSERT_FALSE(posted.has_value());
    EXPECT_EQ(posted.error().why, BlogError::Why::network);
    // A refused connection must still give some detail to show the user.
    EXPECT_FALSE(posted.error().detail.isEmpty());
    EXPECT_FALSE(posted.error().mayHavePosted);
}

TEST(WordPress, AnUntrustedCertificateEndsThePostAndATrustedOneNeverLeadsToPlainHttp)
{
    FakeWordPress wordpress;
    // This plain-http server is the target of the redirect below. It must receive nothing.
    LoopbackServer plain(wordpress.handler());
    wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
        if (route != QLatin1String("wp/v2/users/me"))
            return std::nullopt;
        HttpResponse moved(301, "text/html", "");
        // The user route redirects to the same route on plain http, so the run leaves encryption
        // just as the password would be sent.
        moved.headers = {{"Location", plain.url(QStringLiteral("/blog/wp-json/wp/v2/users/me")).toEncoded()}};
        return moved;
    };
    // The https site's pages name its API over https.
    LoopbackServer tls([&](const HttpRequest& r) {
        // The fake site's answer is reused, but https is put into its Link headers, so API
        // discovery stays on the encrypted server.
        HttpResponse answer = wordpress.handler()(r);
        for (auto& [name, value] : answer.headers) {
            if (name == "Link")
                value.replace("http://", "https://");
        }
        return answer;
    }, true);
    // site() takes its address from the server, so this account points at the https server.
    BlogAccount account = site(tls);

    PostRunner untrusting;
    const auto refused = untrusting.post(account, Password, post());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().why, BlogError::Why::certificate);
    EXPECT_FALSE(refused.error().detail.isEmpty());
    // The certificate is refused during the handshake, before any request reaches the server.
    EXPECT_TRUE(tls.requests.isEmpty()) << "nothing is sent over a connection that is not trusted";

    // With the certificate trusted, the site answers; its redirect of the API to plain http is refused.
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = usual;
    // The loopback certificate is added to a copy of the default configuration. The original
    // default is put back right after the post, before any assertion can return early.
    trusting.addCaCertificates(QStringLiteral(HARMONA_NET_FIXTURES "/loopback-cert.pem"));
    QSslConfiguration::setDefaultConfiguration(trusting);
    PostRunner runner;
    const auto redirected = runner.post(account, Password, post());
    QSslConfiguration::setDefaultConfiguration(usual);
    ASSERT_FALSE(redirected.has_value());
    EXPECT_EQ(redirected.error().why, BlogError::Why::notEncrypted);
    // Two requests reach the https server: the page, and the user route that answers with the
    // redirect.
    EXPECT_EQ(tls.requests.size(), 2);
    EXPECT_TRUE(plain.requests.isEmpty()) << "the password never went over plain http";
}

TEST(WordPress, APasswordGoesOnlyOverHttpsOrToThisComputer)
{
    struct Case {
        const char* address;
        AddressProblem problem;
    };
    // All of 127/8, ::1 and localhost count as this computer. "127.0.0.1.example.jp" is a name
    // under example.jp, and a private LAN address still needs https.
    const Case cases[] = {
        {"https://example.jp/blog", AddressProblem::none},
        {"http://127.0.0.1:8080/", AddressProblem::none},
        {"http://127.9.9.9/", AddressProblem::none},
        {"http://[::1]:8080/", AddressProblem::none},
        {"http://localhost/wp", AddressProblem::none},
        {"http://example.jp/blog", AddressProblem::notEncrypted},
        {"http://192.168.1.10/", AddressProblem::notEncrypted},
        {"http://127.0.0.1.example.jp/", AddressProblem::notEncrypted},
        {"ftp://example.jp/", AddressProblem::notAnAddress},
        {"example.jp", AddressProblem::notAnAddress},
        {"", AddressProblem::notAnAddress},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkAddress(QUrl(QString::fromLatin1(c.address))), c.problem) << c.address;

    // Refused before anything is sent: the name is one that resolves nowhere, should it ever be tried.
    BlogAccount account;
    // The .invalid name cannot resolve, so the refusal must come from the address check alone.
    account.address = QStringLiteral("http://harmona.invalid/blog");
    account.user = QStringLiteral("kisha");
    PostRunner runner;
    const auto posted = runner.post(account, Password, post());
    ASSERT_FALSE(posted.has_value());
    EXPECT_EQ(posted.error().why, BlogError::Why::notEncrypted);
    // No step is started, not even connecting.
    EXPECT_TRUE(runner.steps.isEmpty());
}

TEST(WordPress, AScheduledPostIsFutureAtItsMomentInUtc)
{
    FakeWordPress wordpress;
    LoopbackServer server(wordpress.handler());
    PostRunner runner;
    BlogPost scheduled = post();
    // 09:30 at UTC+9 is 00:30 UTC on the same day, and that is the expected date_gmt.
    scheduled.at = QDateTime(QDate(2026, 12, 14), QTime(9, 30), QTimeZone(9 * 3600));
    ASSERT_TRUE(runner.post(site(server), Password, scheduled));
    const QJsonObject body = QJsonDocument::fromJson(server.requests.last().body).object();
    // A post with a moment set goes out with the status "future", not "draft".
    EXPECT_EQ(body.value(QLatin1String("status")).toString(), QStringLiteral("future"));
    EXPECT_EQ(body.value(QLatin1String("date_gmt")).toString(), QStringLiteral("2026-12-14T00:30:00"));
}

namespace {

// A post of the blog, as GET wp/v2/posts/42?context=edit gives it.
HttpResponse postAnswer(const QString& raw, const QString& status = QStringLiteral("draft"),
                        const QString& modified = QStringLiteral("2026-12-14T01:00:00"))
{
    // This answer carries the fields an update relies on: status, modified_gmt, and the editable
    // body in content.raw.
    return json(200, QJsonDocument(QJsonObject{{QStringLiteral("id"), 42},
                                               {QStringLiteral("status"), status},
                                               {QStringLiteral("modified_gmt"), modified},
                                               {QStringLiteral("link"), QStringLiteral("http://127.0.0.1/?p=42")},
                                               {QStringLiteral("content"), QJsonObject{{QStringLiteral("raw"), raw}}}})
                         .toJson(QJsonDocument::Compact));
}

// The post to update is given by its ID. changeBody receives the body the blog holds and returns
// the new body; it returns nullopt when the part it changes is not there.
BlogPost update(std::function<std::optional<QString>(const QString&)> change)
{
    BlogPost p;
    p.updateId = QStringLiteral("42");
    p.changeBody = std::move(change);
    return p;
}

// Gives the "METHOD route" list, to compare the order of requests.
QStringList requestsOf(const LoopbackServer& server)
{
    QStringList out;
    for (const HttpRequest& r : server.requests)
        out << QString::fromLatin1(r.method) + QLatin1Char(' ') + routeOf(r);
    return out;
}

}  // namespace

TEST(WordPress, AnUpdateChangesTheBodyAloneOfThePostAsTheBlogHoldsIt)
{
    FakeWordPress wordpress;
    QString held = QStringLiteral("<!-- wp:html --><p>card</p><!-- /wp:html --><p>the user's own</p>");
    // held is the blog's copy of the body. It keeps its state across both runs below, and each
    // POST replaces it with the content sent.
    wordpress.override = [&](const QString& route, const HttpRequest& r) -> std::optional<HttpResponse> {
        if (route != QLatin1String("wp/v2/posts/42"))
            return std::nullopt;
        if (r.method == "POST")
            held = QJsonDocument::fromJson(r.body).object().value(QLatin1String("content")).toString();
        return postAnswer(held);
    };
    LoopbackServer server(wordpress.handler());
    PostRunner runner;
    // As the race's results go in: in place of those added before.
    const auto addResults = [](const QString& body) -> std::optional<QString> {
        // Old results are removed before the new ones are added, so running it again gives the
        // same body. For example, "<p>card</p>" becomes "<p>card</p><p>results</p>" both times.
        QString changed = body;
        changed.remove(QStringLiteral("<p>results</p>"));
        return changed.replace(QStringLiteral("<p>card</p>"), QStringLiteral("<p>card</p><p>results</p>"));
    };
    const auto updated = runner.post(site(server), Password, update(addResults));
    ASSERT_TRUE(updated) << updated.error().why;
    EXPECT_EQ(updated->id, QStringLiteral("42"));
    EXPECT_EQ(held, QStringLiteral("<!-- wp:html --><p>card</p><p>results</p><!-- /wp:html --><p>the user's own</p>"));
    const QString posts = QStringLiteral("/blog/wp-json/wp/v2/posts/42");
    // The post is read twice: once for the change, and once again before writing. The second read
    // is what lets a change made on the blog in between be caught, as the conflict case below
    // checks.
    EXPECT_EQ(requestsOf(server), (QStringList{QStringLiteral("GET /blog"), QStringLiteral("GET /blog/wp-json/wp/v2/users/me"),
                                               QStringLiteral("GET ") + posts, QStringLiteral("GET ") + posts,
                                               QStringLiteral("POST ") + posts}));
    EXPECT_EQ(QUrlQuery(server.requests[2].url()).queryItemValue(QStringLiteral("context")), QStringLiteral("edit"));
    // The body alone is sent: the status (a draft) and the date stay as the blog has them.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests.last().body).object().keys(), QStringList{QStringLiteral("content")});
    EXPECT_EQ(runner.steps.count(PostStep::readingPost), 2);

    // The same again: the post already holds it, and nothing is sent.
    server.requests.clear();
    ASSERT_TRUE(runner.post(site(server), Password, update(addResults)));
    // The change gives back the body the blog already holds, so no POST is made.
    EXPECT_EQ(requestsOf(server).filter(QStringLiteral("POST")), QStringList{});
}

TEST(WordPress, AnUpdateOfAPostGoneOrChangedSendsNothing)
{
    struct Case {
        const char* what;
        std::function<HttpResponse(int get)> answer;  // the answer to the n-th GET of the post, from 1
        std::optional<QString> changed;               // what the change makes of the body
        BlogError::Why why;
    };
    const QString body = QStringLiteral("<p>card</p>");
    // A status of "trash" counts as gone, just like a 404. A nullopt from the change means the
    // race's part is missing. modified_gmt differing between the two reads means a conflict.
    const std::vector<Case> cases = {
        {"deleted", [](int) { return json(404, R"({"code":"rest_post_invalid_id","message":"Invalid post ID.","data":{"status":404}})"); },
         QStringLiteral("x"), BlogError::Why::postGone},
        {"in the trash", [&](int) { return postAnswer(body, QStringLiteral("trash")); }, QStringLiteral("x"), BlogError::Why::postGone},
        {"the race's part taken out", [&](int) { return postAnswer(body); }, std::nullopt, BlogError::Why::partGone},
        {"edited on the blog between the reading and the writing",
         [&](int get) { return postAnswer(body, QStringLiteral("draft"), get == 1 ? QStringLiteral("2026-12-14T01:00:00")
                                                                                   : QStringLiteral("2026-12-14T01:00:05")); },
         QStringLiteral("x"), BlogError::Why::conflict},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWordPress wordpress;
        int gets = 0;
        // gets counts the GETs of the post, so the answer can differ between the first read and
        // the second.
        wordpress.override = [&](const QString& route, const HttpRequest& r) -> std::optional<HttpResponse> {
            if (route != QLatin1String("wp/v2/posts/42"))
                return std::nullopt;
            // Any write gets a 500, but the filter at the end already fails a case that sent one.
            if (r.method != "GET")
                return json(500, "{}");
            return c.answer(++gets);
        };
        LoopbackServer server(wordpress.handler());
        PostRunner runner;
        // The change ignores the body it is given and returns the case's result.
        const auto updated = runner.post(site(server), Password, update([&](const QString&) { return c.changed; }));
        ASSERT_FALSE(updated);
        EXPECT_EQ(updated.error().why, c.why);
        // ofUpdate marks the error as one from an update, not from a new post.
        EXPECT_TRUE(updated.error().ofUpdate);
        EXPECT_FALSE(updated.error().mayHavePosted);
        EXPECT_EQ(requestsOf(server).filter(QStringLiteral("POST")), QStringList{});
    }
}

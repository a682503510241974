// Servers that answer as no blog does, by fault or on purpose: a redirect or an address that leads to
// another site, answers too large to keep or that never end, answers nested without bound. None of them
// may take the password elsewhere, fill the memory or break the stack; each is told.
#include "net/metaweblog/XmlRpc.h"
#include "tests/net/FakeWordPress.h"
#include "tests/net/PostRunner.h"

#include <QSslConfiguration>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Every test sends this password; the redirect cases prove it goes nowhere else by finding no
// request at all on the other server.
const QString HostilePassword = QStringLiteral("abcd EFGH ijkl MNOP qrst UVWX");
const BlogPost HostilePost{QStringLiteral("みなと特別出走表"), QStringLiteral("<table></table>"), {}, {}, false};

// An account of the platform whose interface is at the path of the server.
BlogAccount accountAt(const BlogPlatform& platform, const LoopbackServer& server, const QString& path,
                      const QString& blogId = {})
{
    BlogAccount a;
    a.kind = &platform;
    a.address = server.url(path).toString();
    a.user = QStringLiteral("kisha");
    // Empty unless given, as for the WordPress and FC2 accounts.
    a.blogId = blogId;
    return a;
}

BlogAccount wordPressAt(const LoopbackServer& server)
{
    // /blog matches the prefix FakeWordPress takes routes from, so the site's pages answer with
    // the Link header that names the API root.
    return accountAt(WordPressPlatform, server, QStringLiteral("/blog"));
}

BlogAccount fc2At(const LoopbackServer& server)
{
    // The XML-RPC cases answer every request the same way whatever its path, so the path only has
    // to be one the poster will send to.
    return accountAt(Fc2Platform, server, QStringLiteral("/xmlrpc.php"));
}

BlogAccount hatenaAt(const LoopbackServer& server)
{
    // Hatena is the one platform here given a blogId, the same host name that appears in the path.
    return accountAt(HatenaPlatform, server, QStringLiteral("/kisha/example.hatenablog.com/atom/entry"),
                     QStringLiteral("example.hatenablog.com"));
}

HttpResponse redirectTo(const QUrl& target, int status = 302)
{
    // The body is empty and only Location matters; reason() has no 302 entry, so a 302 goes out as
    // "302 Status" and clients go by the number.
    HttpResponse moved(status, "text/html", "");
    moved.headers = {{"Location", target.toEncoded()}};
    return moved;
}

// Trusts the tests' self-signed certificate while it lives.
class TrustingTheTestCertificate {
public:
    // Copies the default configuration first, so that the destructor can put it back unchanged.
    TrustingTheTestCertificate() : m_usual(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_usual;
        trusting.addCaCertificates(QStringLiteral(HARMONA_NET_FIXTURES "/loopback-cert.pem"));
        // The tls cases need this: otherwise the https site would be refused for its certificate,
        // and the test could not tell that refusal from one for being another site.
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustingTheTestCertificate() { QSslConfiguration::setDefaultConfiguration(m_usual); }

private:
    QSslConfiguration m_usual;
};

}  // namespace

TEST(HostileServer, ThePasswordNeverFollowsARedirectOrAnAddressToAnotherSite)
{
    // Lives through every case, since two of the four cases use https.
    TrustingTheTestCertificate trusting;
    struct Case {
        const char* what;
        bool tls;        // the other site speaks https
        bool byLink;     // named by the site's Link header rather than a redirect of users/me
        BlogError::Why why;
        BlogError::From from;
    };
    // Redirect against Link header, each over http and https; a redirect is expected to be
    // reported as coming from a redirect, a Link header as coming from an answer.
    const Case cases[] = {
        {"users/me redirected to another http site", false, false, BlogError::Why::otherSite, BlogError::From::redirect},
        {"users/me redirected to another https site", true, false, BlogError::Why::otherSite, BlogError::From::redirect},
        {"the API's root named on another http site", false, true, BlogError::Why::otherSite, BlogError::From::answer},
        {"the API's root named on another https site", true, true, BlogError::Why::otherSite, BlogError::From::answer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWordPress elsewhere;
        // A complete fake WordPress, so a client that did go there would get plausible answers;
        // only its empty request list shows it was never asked.
        LoopbackServer other(elsewhere.handler(), c.tls);
        FakeWordPress wordpress;
        wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
            // Only the redirect cases send users/me to the same route on the other server, keeping
            // the query a real request would carry.
            if (!c.byLink && route == QLatin1String("wp/v2/users/me"))
                return redirectTo(other.url(QStringLiteral("/blog/wp-json/wp/v2/users/me?context=edit")));
            return std::nullopt;
        };
        // Wraps the fake so that, in the Link cases, every page names the other server's API root
        // in place of its own.
        LoopbackServer site([&](const HttpRequest& r) {
            HttpResponse answer = wordpress.handler()(r);
            if (c.byLink) {
                for (auto& [name, value] : answer.headers) {
                    if (name == "Link")
                        value = "<" + other.url(QStringLiteral("/blog/wp-json/")).toEncoded() + ">; rel=\"https://api.w.org/\"";
                }
            }
            return answer;
        });
        PostRunner runner;
        const auto posted = runner.post(wordPressAt(site), HostilePassword, HostilePost);
        ASSERT_FALSE(posted.has_value());
        EXPECT_EQ(posted.error().why, c.why);
        EXPECT_EQ(posted.error().addressFrom, c.from);
        EXPECT_TRUE(posted.error().detail.startsWith(other.url().toString())) << posted.error().detail.toStdString();
        EXPECT_FALSE(posted.error().mayHavePosted);
        // Not one request: the password would otherwise already have left in its headers.
        EXPECT_TRUE(other.requests.isEmpty()) << "the other site was asked " << other.requests.size() << " times";
    }
}

TEST(HostileServer, ARedirectWithinTheSiteIsStillFollowed)
{
    FakeWordPress wordpress;
    // Filled in only after the server exists, because the redirect needs its port; the handler
    // runs only once a request arrives, by which time it is set.
    LoopbackServer* self = nullptr;
    wordpress.override = [&](const QString& route, const HttpRequest& r) -> std::optional<HttpResponse> {
        // The moved=1 marker answers the redirected request normally; without it users/me would
        // redirect to itself forever.
        if (route == QLatin1String("wp/v2/users/me") && !r.target.contains("moved=1"))
            return redirectTo(self->url(QStringLiteral("/blog/wp-json/wp/v2/users/me?context=edit&moved=1")), 301);
        return std::nullopt;
    };
    LoopbackServer site(wordpress.handler());
    self = &site;
    PostRunner runner;
    const auto posted = runner.post(wordPressAt(site), HostilePassword, HostilePost);
    ASSERT_TRUE(posted.has_value()) << posted.error().why;
}

TEST(HostileServer, AnAnswerTooLargeOrEndlessIsNotReadPastItsLimit)
{
    struct Case {
        const char* what;
        enum { wordPress, metaWeblog, atomPub } kind;
        HttpResponse::Manner manner;
        qint64 filler;
        bool atThePost;  // the answer of the request that makes the post
    };
    // 268,435,456 bytes, sent as 'x' filler after the body so the server holds none of it in
    // memory.
    constexpr qint64 Large = 256LL * 1024 * 1024;
    const Case cases[] = {
        {"a WordPress login answered with 256 MiB", Case::wordPress, HttpResponse::Manner::answer, Large, false},
        {"a WordPress login answered without end", Case::wordPress, HttpResponse::Manner::endless, 0, false},
        {"an XML-RPC login answered with 256 MiB", Case::metaWeblog, HttpResponse::Manner::answer, Large, false},
        {"an XML-RPC login answered without end", Case::metaWeblog, HttpResponse::Manner::endless, 0, false},
        {"an AtomPub post answered without end", Case::atomPub, HttpResponse::Manner::endless, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The body opens a JSON string, or is not XML at all, and the filler never closes it, so
        // no parser can finish before the data ends.
        HttpResponse flood(200, c.kind == Case::wordPress ? "application/json" : "text/xml", "[\"");
        flood.manner = c.manner;
        flood.filler = c.filler;
        FakeWordPress wordpress;
        wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
            // Only users/me floods; every other route keeps the fake's usual answer.
            return route == QLatin1String("wp/v2/users/me") ? std::optional(flood) : std::nullopt;
        };
        LoopbackServer server(c.kind == Case::wordPress ? wordpress.handler()
                                                        : LoopbackServer::Handler([&](const HttpRequest&) { return flood; }));
        PostRunner runner;
        // Bounds the run if the limit is not applied, so that a failing case ends instead of
        // hanging.
        runner.timeout = std::chrono::milliseconds(15000);
        const BlogAccount account = c.kind == Case::wordPress    ? wordPressAt(server)
                                    : c.kind == Case::metaWeblog ? fc2At(server)
                                                                 : hatenaAt(server);
        const auto posted = runner.post(account, HostilePassword, HostilePost);
        ASSERT_FALSE(posted.has_value());
        EXPECT_EQ(posted.error().why, BlogError::Why::tooLarge);
        EXPECT_EQ(posted.error().mayHavePosted, c.atThePost);
        // What a socket and Qt's buffers hold beside the limit, no more.
        EXPECT_LT(server.bytesSent, 4 * MostAnswerBytes);
    }
}

TEST(HostileServer, AnswersNestedWithoutBoundAreRefusedWithoutRecursingIntoThem)
{
    // Far deeper than any real answer; each level adds a few tags or one bracket.
    constexpr int Deep = 200000;
    // Both XML bodies open every level and close none, ending after the last opening tag.
    QByteArray arrays = "<?xml version=\"1.0\"?><methodResponse><params><param>";
    for (int i = 0; i < Deep; ++i)
        arrays += "<value><array><data>";
    QByteArray structs = "<?xml version=\"1.0\"?><methodResponse><params><param>";
    for (int i = 0; i < Deep; ++i)
        structs += "<value><struct><member><name>a</name>";
    // The JSON body, unlike the XML ones, is closed: 200,000 '[' then 200,000 ']'.
    const QByteArray json = QByteArray(Deep, '[') + QByteArray(Deep, ']');

    struct Case {
        const char* what;
        QByteArray body;
        bool wordPress;
    };
    const Case cases[] = {
        {"200,000 XML-RPC arrays", arrays, false},
        {"200,000 XML-RPC structs", structs, false},
        {"200,000 JSON arrays", json, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse deep(200, c.wordPress ? "application/json" : "text/xml", c.body);
        FakeWordPress wordpress;
        wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
            return route == QLatin1String("wp/v2/users/me") ? std::optional(deep) : std::nullopt;
        };
        // Here too the XML-RPC server gives the same deep answer to every request.
        LoopbackServer server(c.wordPress ? wordpress.handler() : LoopbackServer::Handler([&](const HttpRequest&) { return deep; }));
        PostRunner runner;
        const auto posted = runner.post(c.wordPress ? wordPressAt(server) : fc2At(server), HostilePassword, HostilePost);
        ASSERT_FALSE(posted.has_value());
        EXPECT_EQ(posted.error().why, BlogError::Why::tooDeep);
    }

    // The reader itself, on whole answers as deep, closed at every level.
    QByteArray closed = arrays;
    for (int i = 0; i < Deep; ++i)
        closed += "</data></array></value>";
    closed += "</param></params></methodResponse>";
    const auto read = readXmlRpcAnswer(closed);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), XmlRpcProblem::tooDeep);
    // Depth counts the deepest level reached: 200,000 openings before the first close.
    EXPECT_EQ(nestingDepth(json), Deep);
    // Tracing it: '{' is 1, '[' is 2, '{' is 3; "[[[[" sits inside a string, and in "\"]" the
    // escaped quote does not end the string, so the ']' after it is skipped too.
    EXPECT_EQ(nestingDepth(R"({"a":"[[[[","b":[{"c":"\"]"}]})"), 3) << "brackets inside strings do not count";
}

TEST(HostileServer, AConnectionClosedBeforeTheAnswerIsToldApartFromNoConnection)
{
    FakeWordPress wordpress;
    wordpress.override = [](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
        if (route != QLatin1String("wp/v2/users/me"))
            return std::nullopt;
        HttpResponse gone;
        // The server reads the request, then aborts the socket without writing a byte.
        gone.manner = HttpResponse::Manner::hangUp;
        return gone;
    };
    LoopbackServer server(wordpress.handler());
    PostRunner runner;
    const auto posted = runner.post(wordPressAt(server), HostilePassword, HostilePost);
    ASSERT_FALSE(posted.has_value());
    EXPECT_EQ(posted.error().why, BlogError::Why::cutOff);
    // The connection broke at users/me, before any request that makes a post, so nothing can have
    // been posted.
    EXPECT_FALSE(posted.error().mayHavePosted);
}

// はてなブログ and livedoor Blog through AtomPub, against a loopback server that checks each request as the
// services describe it (an Atom entry with its HTML content escaped, a draft in app:control, WSSE with a
// fresh nonce or Basic) and answers as they do.
#include "net/atompub/Wsse.h"
#include "tests/net/LoopbackServer.h"
#include "tests/net/PostRunner.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

const QString Key = QStringLiteral("api-key-ハルモナ");
const QString Body = QStringLiteral("<div style=\"overflow:auto\"><table><tr><td>ハルカゼ &amp; 1&#045;2</td></tr></table></div>");

// What a service reads of an entry.
struct ReadEntry {
    QString root, title, author, contentType, content;
    QStringList categories;
    QString draft;
};

ReadEntry readEntry(const QByteArray& bytes)
{
    const QString atom = QStringLiteral("http://www.w3.org/2005/Atom");
    ReadEntry e;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (e.root.isEmpty())
            e.root = xml.namespaceUri().toString() + QLatin1Char(' ') + name;
        if (name == QLatin1String("title") && xml.namespaceUri() == atom)
            e.title = xml.readElementText();
        else if (name == QLatin1String("name") && xml.namespaceUri() == atom)
            e.author = xml.readElementText();
        else if (name == QLatin1String("content") && xml.namespaceUri() == atom) {
            e.contentType = xml.attributes().value(QLatin1String("type")).toString();
            e.content = xml.readElementText();
        } else if (name == QLatin1String("category"))
            e.categories << xml.attributes().value(QLatin1String("term")).toString();
        else if (name == QLatin1String("draft") && xml.namespaceUri() == QLatin1String("http://www.w3.org/2007/app"))
            e.draft = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return e;
}

// The WSSE token's fields, and whether its digest is Base64(SHA-1(nonce + created + key)).
struct WsseCheck {
    QString user;
    QByteArray nonce;
    QDateTime created;
    bool digestRight = false;
};

WsseCheck checkWsse(const QByteArray& header, const QString& key)
{
    static const QRegularExpression token(
        QStringLiteral("^UsernameToken Username=\"([^\"]*)\", PasswordDigest=\"([^\"]*)\", Nonce=\"([^\"]*)\", Created=\"([^\"]*)\"$"));
    const auto m = token.match(QString::fromUtf8(header));
    if (!m.hasMatch())
        return {};
    WsseCheck out;
    out.user = m.captured(1);
    out.nonce = QByteArray::fromBase64(m.captured(3).toLatin1());
    out.created = QDateTime::fromString(m.captured(4), Qt::ISODate);
    const QByteArray digest =
        QCryptographicHash::hash(out.nonce + m.captured(4).toLatin1() + key.toUtf8(), QCryptographicHash::Sha1).toBase64();
    out.digestRight = digest == m.captured(2).toLatin1();
    return out;
}

HttpResponse createdEntry(const char* alternate, const char* draft)
{
    HttpResponse r;
    r.status = 201;
    r.contentType = "application/atom+xml; type=entry; charset=utf-8";
    r.headers = {{"Location", "https://blog.hatena.ne.jp/harmona/harmona.hatenablog.com/atom/entry/2500000000"}};
    r.body = QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<entry xmlns="http://www.w3.org/2005/Atom" xmlns:app="http://www.w3.org/2007/app">
  <id>tag:blog.hatena.ne.jp,2013:blog-harmona-17680117127000000000-2500000000</id>
  <link rel="edit" href="https://blog.hatena.ne.jp/harmona/harmona.hatenablog.com/atom/entry/2500000000"/>
  <link rel="alternate" type="text/html" href=")") + alternate + R"("/>
  <author><name>harmona</name></author>
  <title>みなと特別出走表</title>
  <content type="text/html">&lt;div&gt;…&lt;/div&gt;</content>
  <app:control><app:draft>)" + draft + R"(</app:draft></app:control>
</entry>
)";
    return r;
}

BlogAccount account(const LoopbackServer& server, BlogKind kind, AtomAuth auth)
{
    BlogAccount a;
    a.kind = kind;
    a.user = QStringLiteral("harmona");
    a.blogId = QStringLiteral("harmona.hatenablog.com");
    a.address = server.url(QStringLiteral("/harmona/harmona.hatenablog.com/atom/entry")).toString();
    a.atomAuth = auth;
    return a;
}

}  // namespace

TEST(AtomPub, PostsADraftAsAnEscapedEntrySignedWithAFreshWsseToken)
{
    LoopbackServer server([](const HttpRequest&) {
        return createdEntry("https://harmona.hatenablog.com/entry/2024/05/01/120000", "yes");
    });
    PostRunner runner;
    const BlogPost post{QStringLiteral("みなと特別出走表 <&>"), Body, {QStringLiteral("競馬"), QStringLiteral("予想")}, {}, false};
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto first = runner.post(account(server, &HatenaPlatform, AtomAuth::wsse), Key, post);
    const auto second = runner.post(account(server, &HatenaPlatform, AtomAuth::wsse), Key, post);
    ASSERT_TRUE(first.has_value()) << first.error().why;
    ASSERT_TRUE(second.has_value());

    EXPECT_EQ(first->address, QUrl(QStringLiteral("https://harmona.hatenablog.com/entry/2024/05/01/120000")));
    EXPECT_EQ(first->id, QStringLiteral("tag:blog.hatena.ne.jp,2013:blog-harmona-17680117127000000000-2500000000"));
    EXPECT_FALSE(first->published);

    ASSERT_EQ(server.requests.size(), 2);
    const HttpRequest& r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/harmona/harmona.hatenablog.com/atom/entry");
    EXPECT_EQ(r.header("Content-Type"), "application/atom+xml;type=entry;charset=utf-8");
    EXPECT_EQ(r.header("Authorization"), "WSSE profile=\"UsernameToken\"");
    const WsseCheck wsse = checkWsse(r.header("X-WSSE"), Key);
    EXPECT_TRUE(wsse.digestRight) << r.header("X-WSSE").toStdString();
    EXPECT_EQ(wsse.user, QStringLiteral("harmona"));
    EXPECT_GE(wsse.nonce.size(), 16);
    EXPECT_TRUE(wsse.created.isValid() && wsse.created >= before && wsse.created <= QDateTime::currentDateTimeUtc());
    const WsseCheck again = checkWsse(server.requests[1].header("X-WSSE"), Key);
    EXPECT_TRUE(again.digestRight);
    EXPECT_NE(again.nonce, wsse.nonce) << "a nonce is used once";

    // The markup travels as escaped text, never as elements of the entry.
    EXPECT_TRUE(r.body.contains("&lt;table&gt;&lt;tr&gt;&lt;td&gt;ハルカゼ &amp;amp; 1&amp;#045;2")) << r.body.toStdString();
    const ReadEntry entry = readEntry(r.body);
    EXPECT_EQ(entry.root, QStringLiteral("http://www.w3.org/2005/Atom entry"));
    EXPECT_EQ(entry.title, QStringLiteral("みなと特別出走表 <&>"));
    EXPECT_EQ(entry.author, QStringLiteral("harmona"));
    EXPECT_EQ(entry.contentType, QStringLiteral("text/html"));
    EXPECT_EQ(entry.content, Body);
    EXPECT_EQ(entry.categories, (QStringList{QStringLiteral("競馬"), QStringLiteral("予想")}));
    EXPECT_EQ(entry.draft, QStringLiteral("yes"));
}

TEST(AtomPub, PublishesWithBasicAuthentication)
{
    LoopbackServer server([](const HttpRequest&) { return createdEntry("http://blog.livedoor.jp/harmona/archives/1.html", "no"); });
    PostRunner runner;
    const auto posted = runner.post(account(server, &LivedoorPlatform, AtomAuth::basic), Key,
                                    BlogPost{QStringLiteral("結果"), Body, {}, {}, true});
    ASSERT_TRUE(posted.has_value()) << posted.error().why;
    EXPECT_TRUE(posted->published);
    EXPECT_EQ(posted->address, QUrl(QStringLiteral("http://blog.livedoor.jp/harmona/archives/1.html")));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].header("Authorization"), "Basic " + QStringLiteral("harmona:%1").arg(Key).toUtf8().toBase64());
    EXPECT_TRUE(server.requests[0].header("X-WSSE").isEmpty());
    const ReadEntry entry = readEntry(server.requests[0].body);
    EXPECT_EQ(entry.draft, QStringLiteral("no"));
    EXPECT_TRUE(entry.categories.isEmpty());
}

TEST(AtomPub, ToldFailuresCarryTheServicesOwnWords)
{
    struct Case {
        const char* what;
        HttpResponse response;
        BlogError::Why why;
        QString words;
        bool mayHavePosted;
    };
    HttpResponse notAtom;
    notAtom.status = 201;
    notAtom.contentType = "text/html";
    notAtom.body = "<html><head><title>ようこそ</title></head><body>ブログ</body></html>";
    const Case cases[] = {
        {"a wrong key", {401, "text/plain", "401 Unauthorized: WSSE authentication failed"}, BlogError::Why::wrongPassword,
         QStringLiteral("401 Unauthorized: WSSE authentication failed"), false},
        {"no right", {403, "text/plain", "Forbidden"}, BlogError::Why::noRight, QStringLiteral("Forbidden"), false},
        {"a wrong blog ID", {404, "text/plain", "Blog Not Found"}, BlogError::Why::notFound, QStringLiteral("Blog Not Found"), false},
        {"a refused entry", {400, "text/plain", "Invalid category: too long"}, BlogError::Why::refused,
         QStringLiteral("Invalid category: too long"), false},
        {"a server failure", {500, "text/html", "<html><head><title>500 Internal Server Error</title></head><body></body></html>"},
         BlogError::Why::serverError, QStringLiteral("500 Internal Server Error"), false},
        {"not AtomPub", notAtom, BlogError::Why::notTheInterface, QStringLiteral("ようこそ"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server([&](const HttpRequest&) { return c.response; });
        PostRunner runner;
        const auto posted = runner.post(account(server, &HatenaPlatform, AtomAuth::wsse), Key, BlogPost{QStringLiteral("t"), Body, {}, {}, false});
        ASSERT_FALSE(posted.has_value());
        EXPECT_EQ(posted.error().why, c.why);
        EXPECT_EQ(posted.error().serverWords, c.words);
        EXPECT_EQ(posted.error().status, c.response.status);
        EXPECT_EQ(posted.error().mayHavePosted, c.mayHavePosted);
    }
}

TEST(AtomPub, TheUsualCollectionsOfTheTwoServices)
{
    BlogAccount hatena;
    hatena.kind = &HatenaPlatform;
    hatena.user = QStringLiteral("harmona");
    hatena.blogId = QStringLiteral("harmona.hatenablog.com");
    EXPECT_EQ(interfaceAddress(hatena), QUrl(QStringLiteral("https://blog.hatena.ne.jp/harmona/harmona.hatenablog.com/atom/entry")));
    BlogAccount livedoor;
    livedoor.kind = &LivedoorPlatform;
    livedoor.user = QStringLiteral("someone");
    livedoor.blogId = QStringLiteral("harmona_keiba");
    EXPECT_EQ(interfaceAddress(livedoor), QUrl(QStringLiteral("https://livedoor.blogcms.jp/atompub/harmona_keiba/article")));
}

// The posters of these platforms neither change a post nor post for a moment to come: asked to, they send
// nothing at all, rather than make a new post or publish at once.
TEST(AtomPub, AnUpdateOrAScheduleIsRefusedBeforeAnythingIsSent)
{
    for (const BlogKind kind : {&HatenaPlatform, &LivedoorPlatform, &Fc2Platform, &SeesaaPlatform}) {
        SCOPED_TRACE(kind->name.toStdString());
        LoopbackServer server([](const HttpRequest&) { return HttpResponse(500, "text/plain", "never asked"); });
        BlogAccount a = account(server, &HatenaPlatform, AtomAuth::wsse);
        a.kind = kind;
        BlogPost update;
        update.updateId = QStringLiteral("42");
        update.changeBody = [](const QString& body) { return std::optional(body); };
        BlogPost scheduled;
        scheduled.title = QStringLiteral("明日の予想");
        scheduled.at = QDateTime::currentDateTime().addDays(1);
        PostRunner runner;
        const auto updated = runner.post(a, QStringLiteral("key"), update);
        ASSERT_FALSE(updated);
        EXPECT_EQ(updated.error().why, BlogError::Why::cannotUpdate);
        const auto posted = runner.post(a, QStringLiteral("key"), scheduled);
        ASSERT_FALSE(posted);
        EXPECT_EQ(posted.error().why, BlogError::Why::cannotSchedule);
        EXPECT_TRUE(server.requests.isEmpty());
    }
}

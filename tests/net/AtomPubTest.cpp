// はてなブログ and livedoor Blog through AtomPub, against a loopback server that checks each request as the
// services describe it (an Atom entry with its HTML content escaped, a draft in app:control, WSSE with a
// fresh nonce or Basic) and answers as they do.
#include "net/atompub/Wsse.h"
#include "tests/net/LoopbackServer.h"
#include "tests/net/PostRunner.h"
#include "tests/net/TestPlatform.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// The key holds non-ASCII characters, so both the WSSE digest and the Basic credential are checked
// with the key in UTF-8.
const QString Key = QStringLiteral("api-key-ハルモナ");
// The body already holds an entity and a numeric reference. The wire text must escape them once
// more ("&amp;" becomes "&amp;amp;"), and reading the entry back must give exactly this string.
const QString Body = QStringLiteral("<div style=\"overflow:auto\"><table><tr><td>ハルカゼ &amp; 1&#045;2</td></tr></table></div>");

// What a service reads of an entry.
struct ReadEntry {
    // root is the first element's namespace URI, then a space, then its local name.
    QString root, title, author, contentType, content;
    QStringList categories;
    QString draft;
};

// Only start elements are looked at. The title, name and content count only in the Atom namespace,
// draft only in the app namespace, and category in any namespace. readElementText resolves
// entities, so content comes back as the HTML that was sent.
ReadEntry readEntry(const QByteArray& bytes)
{
    const QString atom = QStringLiteral("http://www.w3.org/2005/Atom");
    ReadEntry e;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // The first start element is the root; later elements leave it alone.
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
    // A parse error fails the calling test but still returns what was read up to it.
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
    // The pattern is anchored and fixes the field order, the quoting and the ", " separators, so a
    // token in any other layout does not match.
    static const QRegularExpression token(
        QStringLiteral("^UsernameToken Username=\"([^\"]*)\", PasswordDigest=\"([^\"]*)\", Nonce=\"([^\"]*)\", Created=\"([^\"]*)\"$"));
    const auto m = token.match(QString::fromUtf8(header));
    // No match gives a default WsseCheck, whose digestRight is false.
    if (!m.hasMatch())
        return {};
    WsseCheck out;
    out.user = m.captured(1);
    out.nonce = QByteArray::fromBase64(m.captured(3).toLatin1());
    out.created = QDateTime::fromString(m.captured(4), Qt::ISODate);
    // The digest is taken over the decoded nonce bytes, the Created text exactly as sent (not the
    // parsed time) and the key in UTF-8. Any reformatting of Created would change the hash.
    const QByteArray digest =
        QCryptographicHash::hash(out.nonce + m.captured(4).toLatin1() + key.toUtf8(), QCryptographicHash::Sha1).toBase64();
    out.digestRight = digest == m.captured(2).toLatin1();
    return out;
}

// The answer is a 201 whose Location and edit link carry the same address, so the id checks hold
// whichever of the two the client reads. Only the alternate link and the draft flag vary.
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

// The address points at the loopback server's collection, so every request the runner makes is
// recorded there.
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
    // One second is subtracted because Created may be written in whole seconds; the truncated time
    // can fall before a bound taken with milliseconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto first = runner.post(account(server, &HatenaPlatform, AtomAuth::wsse), Key, post);
    // A second post of the same entry, so that the two nonces can be compared.
    const auto second = runner.post(account(server, &HatenaPlatform, AtomAuth::wsse), Key, post);
    ASSERT_TRUE(first.has_value()) << first.error().why;
    ASSERT_TRUE(second.has_value());

    EXPECT_EQ(first->address, QUrl(QStringLiteral("https://harmona.hatenablog.com/entry/2024/05/01/120000")));
    EXPECT_EQ(first->id, QStringLiteral("https://blog.hatena.ne.jp/harmona/harmona.hatenablog.com/atom/entry/2500000000"))
        << "kept by its member's address, where it is changed later";
    EXPECT_FALSE(first->published);

    ASSERT_EQ(server.requests.size(), 2);
    const HttpRequest& r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/harmona/harmona.hatenablog.com/atom/entry");
    // The request's type is written without spaces, unlike the server's answer, and is matched
    // exactly.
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
    // The credential is the Base64 of "user:key" in UTF-8, here "harmona:" followed by Key.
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
    // Plain-text bodies are expected whole as the server's words, and an HTML body by its title.
    // Only the 201 that is no Atom entry may have posted, since the server reported something
    // created.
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
        // Each case gets its own server, so requests from one case never count in another.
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
    // With no address given, the collection is built from the account's user and blog ID; the
    // livedoor address uses the blog ID alone, and its user "someone" appears nowhere in it.
    EXPECT_EQ(interfaceAddress(hatena), QUrl(QStringLiteral("https://blog.hatena.ne.jp/harmona/harmona.hatenablog.com/atom/entry")));
    BlogAccount livedoor;
    livedoor.kind = &LivedoorPlatform;
    livedoor.user = QStringLiteral("someone");
    livedoor.blogId = QStringLiteral("harmona_keiba");
    EXPECT_EQ(interfaceAddress(livedoor), QUrl(QStringLiteral("https://livedoor.blogcms.jp/atompub/harmona_keiba/article")));
}

// These platforms' interfaces have no post for a moment to come: asked for one, they send nothing at all,
// rather than publish at once. A platform that changes no post refuses a change the same way, rather than
// make a new post.
TEST(AtomPub, AScheduleOrAnUpdateThePlatformCannotMakeIsRefusedBeforeAnythingIsSent)
{
    // The test platform is registered so that it can be iterated beside the program's own.
    registerTestPlatform();
    for (const BlogKind kind : {&HatenaPlatform, &LivedoorPlatform, &Fc2Platform, &SeesaaPlatform, &TestJsonPlatform}) {
        SCOPED_TRACE(kind->name.toStdString());
        // The server answers 500 to anything, and the empty request list checked at the end proves
        // it was never reached.
        LoopbackServer server([](const HttpRequest&) { return HttpResponse(500, "text/plain", "never asked"); });
        BlogAccount a = account(server, &HatenaPlatform, AtomAuth::wsse);
        a.kind = kind;
        BlogPost scheduled;
        scheduled.title = QStringLiteral("明日の予想");
        scheduled.at = QDateTime::currentDateTime().addDays(1);
        PostRunner runner;
        const auto posted = runner.post(a, QStringLiteral("key"), scheduled);
        ASSERT_FALSE(posted);
        EXPECT_EQ(posted.error().why, BlogError::Why::cannotSchedule);
        // Only platforms that change no post are also asked for an update, which must be refused
        // just as early.
        if (!kind->updatesPosts) {
            BlogPost update;
            update.updateId = QStringLiteral("42");
            // The update returns the body unchanged; what matters here is that an update was asked
            // for at all.
            update.changeBody = [](const QString& body) { return std::optional(body); };
            const auto updated = runner.post(a, QStringLiteral("key"), update);
            ASSERT_FALSE(updated);
            EXPECT_EQ(updated.error().why, BlogError::Why::cannotUpdate);
        }
        EXPECT_TRUE(server.requests.isEmpty());
    }
}

namespace {

// A service's member: the entry as it keeps it, its version (ETag) moving on with every PUT.
struct Member {
    QByteArray entry;
    int version = 1;
    // Version 1 gives the ETag "\"v1\"", quotes included.
    QByteArray tag() const { return "\"v" + QByteArray::number(version) + "\""; }
};

QByteArray keptEntry(const QString& content, const char* draft)
{
    // & is replaced first, so the & of the entities added afterwards is not escaped a second time;
    // "<p>" becomes "&lt;p&gt;". The entry carries fields the client must not touch: edited,
    // formatted-content, custom-url and categories.
    QByteArray escaped = content.toUtf8().replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<entry xmlns="http://www.w3.org/2005/Atom" xmlns:app="http://www.w3.org/2007/app" xmlns:hatenablog="http://www.hatena.ne.jp/info/xmlns#hatenablog">
  <id>tag:blog.hatena.ne.jp,2013:blog-harmona-1-2500</id>
  <link rel="edit" href="/harmona/harmona.hatenablog.com/atom/entry/2500"/>
  <link rel="alternate" type="text/html" href="https://harmona.hatenablog.com/entry/2026/12/14/093000"/>
  <author><name>harmona</name></author>
  <title>12月14日 中山 出走表（直した題）</title>
  <updated>2026-12-14T09:30:00+09:00</updated>
  <app:edited>2026-12-14T10:05:00+09:00</app:edited>
  <content type="text/html">)") + escaped + R"(</content>
  <hatenablog:formatted-content type="text/html">&lt;p&gt;…&lt;/p&gt;</hatenablog:formatted-content>
  <category term="競馬"/>
  <category term="予想"/>
  <hatenablog:custom-url>nakayama-1214</hatenablog:custom-url>
  <app:control><app:draft>)" + draft + R"(</app:draft></app:control>
</entry>
)";
}

const QString PostBody = QStringLiteral("<p>今日の予想です（ブログで書き足した段落）</p><h3>1R</h3><div id=\"card-1\"><table></table></div>");
// The exact content expected after the first update: PostBody followed by one results block.
const QString ResultsAdded = PostBody + QStringLiteral("<div id=\"results-1\"><table><tr><td>1着</td></tr></table></div>");

// Adds the results after the card, once; nullopt when the card is gone.
std::optional<QString> addResultsToEntry(const QString& body)
{
    // A body without the card gives nullopt, which the runner reports as the part being gone.
    if (!body.contains(QLatin1String("card-1")))
        return std::nullopt;
    // A body that already has the results comes back unchanged; the second run of the results test
    // relies on this to send nothing.
    if (body.contains(QLatin1String("results-1")))
        return body;
    return body + QStringLiteral("<div id=\"results-1\"><table><tr><td>1着</td></tr></table></div>");
}

// A service that reads and writes one member, as はてなブログ's AtomPub does, checking the If-Match it is
// sent against the version it holds.
LoopbackServer::Handler memberService(Member& member)
{
    // The member is taken by reference, so it must outlive the server the handler is given to.
    // Only the member's own path is answered.
    return [&member](const HttpRequest& r) {
        if (r.target != "/harmona/harmona.hatenablog.com/atom/entry/2500")
            return HttpResponse(404, "text/plain", "Not Found");
        if (r.method == "PUT") {
            // A PUT whose If-Match differs from the current tag gets 412 and changes nothing. A
            // matching one stores the body as sent and moves the version on.
            if (r.header("If-Match") != member.tag())
                return HttpResponse(412, "text/plain", "Precondition Failed");
            member.entry = r.body;
            ++member.version;
        }
        // A GET and a successful PUT both return the stored entry with its current ETag.
        HttpResponse ok(200, "application/atom+xml; type=entry; charset=utf-8", member.entry);
        ok.headers = {{"ETag", member.tag()}};
        return ok;
    };
}

BlogPost entryUpdate(const QString& id)
{
    BlogPost post;
    post.updateId = id;
    // The update's change is addResultsToEntry, so what happens to the body follows that
    // function's three cases.
    post.changeBody = addResultsToEntry;
    return post;
}

}  // namespace

TEST(AtomPub, APostIsKeptByItsMemberAddress)
{
    LoopbackServer server([](const HttpRequest&) { return createdEntry("https://harmona.hatenablog.com/entry/1", "yes"); });
    PostRunner runner;
    const auto posted = runner.post(account(server, &HatenaPlatform, AtomAuth::wsse), Key, BlogPost{QStringLiteral("t"), Body, {}, {}, false});
    ASSERT_TRUE(posted) << posted.error().why;
    EXPECT_EQ(posted->id, QStringLiteral("https://blog.hatena.ne.jp/harmona/harmona.hatenablog.com/atom/entry/2500000000"));
}

// The entry goes back whole: its title, date, categories, custom address and draft as the user left them on
// the blog, its content alone changed.
TEST(AtomPub, ResultsGoIntoTheEntryAsTheBlogHoldsItWithEverythingElseKept)
{
    // The same entry and service are used for both platforms, with WSSE for each.
    for (const BlogKind kind : {&HatenaPlatform, &LivedoorPlatform}) {
        SCOPED_TRACE(kind->name.toStdString());
        Member member{keptEntry(PostBody, "yes")};
        const QByteArray before = member.entry;
        LoopbackServer server(memberService(member));
        const QString address = server.url(QStringLiteral("/harmona/harmona.hatenablog.com/atom/entry/2500")).toString();
        PostRunner runner;
        const auto changed = runner.post(account(server, kind, AtomAuth::wsse), Key, entryUpdate(address));
        ASSERT_TRUE(changed) << changed.error().why;
        EXPECT_FALSE(changed->published) << "a draft stays a draft";
        EXPECT_EQ(changed->id, address);
        EXPECT_EQ(changed->address, QUrl(QStringLiteral("https://harmona.hatenablog.com/entry/2026/12/14/093000")));

        ASSERT_EQ(server.requests.size(), 3);
        // Two reads come before the write. The case table below shows that a change between the
        // two readings stops the write.
        EXPECT_EQ(server.requests[0].method + server.requests[1].method + server.requests[2].method, "GETGETPUT");
        const HttpRequest& put = server.requests[2];
        // The tag the reads returned goes back in If-Match, so a newer version on the server would
        // refuse the PUT.
        EXPECT_EQ(put.header("If-Match"), "\"v1\"");
        EXPECT_EQ(put.header("Content-Type"), "application/atom+xml;type=entry;charset=utf-8");
        EXPECT_TRUE(checkWsse(put.header("X-WSSE"), Key).digestRight);
        // The PUT carries a new nonce, different from the first GET's.
        EXPECT_NE(checkWsse(put.header("X-WSSE"), Key).nonce, checkWsse(server.requests[0].header("X-WSSE"), Key).nonce);
        // Line by line, the entry put back is the one read, the content's line alone changed.
        const QList<QByteArray> was = before.split('\n');
        // The writer may put the root element on the declaration's line; splitting it there makes
        // the line counts match the kept entry. The loop then starts at 1, skipping the
        // declaration.
        const QList<QByteArray> now = QByteArray(put.body).replace("?><entry", "?>\n<entry").split('\n');
        ASSERT_EQ(was.size(), now.size()) << put.body.toStdString();
        for (qsizetype i = 1; i < was.size(); ++i) {
            // The content line is compared by its parsed text, since escaping may differ while the
            // HTML is the same.
            if (was[i].contains("<content "))
                EXPECT_EQ(readEntry(put.body).content, ResultsAdded);
            else
                EXPECT_EQ(now[i].trimmed(), was[i].trimmed());
        }
        EXPECT_EQ(readEntry(put.body).draft, QStringLiteral("yes"));

        // The same results again: read, found there, and nothing is sent.
        server.requests.clear();
        const auto again = runner.post(account(server, kind, AtomAuth::wsse), Key, entryUpdate(address));
        ASSERT_TRUE(again) << again.error().why;
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_EQ(server.requests[0].method, "GET");
    }
}

TEST(AtomPub, AnUpdateThatCannotBeMadeLeavesTheEntryAsItWas)
{
    struct Case {
        const char* what;
        BlogError::Why why;
        std::function<HttpResponse(const HttpRequest&, Member&, int asked)> serve;  // nullptr: the service
        QString id;      // empty: the member's address
        bool contentGone = false;
        int versionAfter = 1;  // 1: nothing was written
    };
    const Case cases[] = {
        {"deleted on the blog", BlogError::Why::postGone,
         [](const HttpRequest&, Member&, int) { return HttpResponse(404, "text/plain", "Entry not found"); }, {}, false, 1},
        {"a wrong API key", BlogError::Why::wrongPassword,
         [](const HttpRequest&, Member&, int) { return HttpResponse(401, "text/plain", "WSSE authentication failed"); }, {}, false, 1},
        {"the race's card taken out of it", BlogError::Why::partGone, nullptr, {}, true, 1},
        {"changed on the blog between the reading and the writing", BlogError::Why::conflict,
         [](const HttpRequest& r, Member& m, int asked) {
             // asked counts the requests before this one, so 1 is the second GET. Changing the
             // entry there makes the two readings differ.
             if (asked == 1)
                 m.entry = keptEntry(PostBody + QStringLiteral("<p>追記</p>"), "yes");
             return memberService(m)(r);
         },
         {}, false, 1},
        {"changed between the second reading and the writing (the version moved)", BlogError::Why::conflict,
         [](const HttpRequest& r, Member& m, int asked) {
             // 2 is the third request, the PUT. Bumping the version just before it makes If-Match
             // miss, so versionAfter is 2 from this bump alone, with nothing written.
             if (asked == 2)
                 ++m.version;
             return memberService(m)(r);
         },
         {}, false, 2},
        {"a member on another site", BlogError::Why::otherSite, nullptr, QStringLiteral("https://example.jp/atom/entry/2500"), false, 1},
        {"an answer that is no entry", BlogError::Why::notTheInterface,
         [](const HttpRequest&, Member&, int) { return HttpResponse(200, "text/html", "<html><title>ようこそ</title></html>"); }, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A content without the card makes addResultsToEntry return nullopt, which must end in
        // partGone.
        Member member{keptEntry(c.contentGone ? QStringLiteral("<p>全部書き直した</p>") : PostBody, "no")};
        int asked = 0;
        LoopbackServer server([&](const HttpRequest& r) {
            // asked is raised only after the answer, so each serve sees how many requests came
            // before it.
            const HttpResponse answer = c.serve ? c.serve(r, member, asked) : memberService(member)(r);
            ++asked;
            return answer;
        });
        // An empty id stands for the member's full address on this server.
        const QString id = c.id.isEmpty() ? server.url(QStringLiteral("/harmona/harmona.hatenablog.com/atom/entry/2500")).toString() : c.id;
        PostRunner runner;
        const auto changed = runner.post(account(server, &HatenaPlatform, AtomAuth::basic), Key, entryUpdate(id));
        ASSERT_FALSE(changed);
        EXPECT_EQ(changed.error().why, c.why);
        EXPECT_TRUE(changed.error().ofUpdate);
        EXPECT_FALSE(changed.error().mayHavePosted);
        // Each case ends with the version as expected; versionAfter would differ had a PUT been
        // accepted.
        EXPECT_EQ(member.version, c.versionAfter) << "nothing was written";
    }
}

// An id kept as the bare entry id finds its member under the collection.
TEST(AtomPub, ABareEntryIdIsLookedForUnderTheCollection)
{
    Member member{keptEntry(PostBody, "no")};
    LoopbackServer server(memberService(member));
    PostRunner runner;
    // The server answers only the member's full path, so reaching version 2 shows that "2500" was
    // joined to the collection address ".../atom/entry". The draft "no" is why the result is
    // published.
    const auto changed = runner.post(account(server, &LivedoorPlatform, AtomAuth::basic), Key, entryUpdate(QStringLiteral("2500")));
    ASSERT_TRUE(changed) << changed.error().why;
    EXPECT_TRUE(changed->published);
    EXPECT_EQ(member.version, 2);
}

// FC2 and Seesaa through MetaWeblog, against a loopback XML-RPC server that answers as theirs do:
// blogger.getUsersBlogs, metaWeblog.newPost with its struct, metaWeblog.getPost; faults included.
#include "tests/net/LoopbackServer.h"
#include "tests/net/PostRunner.h"

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Wraps already-formed value markup, such as "<string>77</string>", in a successful methodResponse
// with one param, as the servers lay out their answers.
QByteArray answer(const QByteArray& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>\n";
}

// Builds a fault answer with faultCode as an int and faultString as a string. The words go in as
// given, without escaping, so the cases below use text with no markup characters.
QByteArray fault(int code, const QByteArray& words)
{
    return "<?xml version=\"1.0\"?>\n<methodResponse><fault><value><struct>"
           "<member><name>faultCode</name><value><int>" + QByteArray::number(code) + "</int></value></member>"
           "<member><name>faultString</name><value><string>" + words + "</string></value></member>"
           "</struct></value></fault></methodResponse>\n";
}

// The getUsersBlogs answer for two blogs. The first blog is written with typed strings and the
// second with untyped values, so both forms get read. With no blogId on the account, the first
// blog's id is the one sent on, as the first test's newPost shows.
const QByteArray TwoBlogs = answer(
    "<array><data>"
    "<value><struct><member><name>url</name><value><string>https://harmona.blog.fc2.com/</string></value></member>"
    "<member><name>blogid</name><value><string>harmona</string></value></member>"
    "<member><name>blogName</name><value><string>ハルモナの予想</string></value></member></struct></value>"
    "<value><struct><member><name>url</name><value>https://keiba.blog.fc2.com/</value></member>"
    "<member><name>blogid</name><value>keiba</value></member>"
    "<member><name>blogName</name><value>競馬日記</value></member></struct></value>"
    "</data></array>");

// A getPost answer carrying both link and permaLink; the first test expects the post's address to
// be the permaLink.
const QByteArray ThePost = answer(
    "<struct><member><name>postid</name><value><string>77</string></value></member>"
    "<member><name>link</name><value><string>https://harmona.blog.fc2.com/?no=77</string></value></member>"
    "<member><name>permaLink</name><value><string>https://harmona.blog.fc2.com/blog-entry-77.html</string></value></member>"
    "</struct>");

QByteArray methodOf(const HttpRequest& r)
{
    // The 12 skips the opening tag itself, so the slice is the text between <methodName> and
    // </methodName>; every request these tests receive carries one.
    const qsizetype start = r.body.indexOf("<methodName>") + 12;
    return r.body.mid(start, r.body.indexOf("</methodName>") - start);
}

// A server that answers each method with the given bytes (an empty one: it hangs up).
LoopbackServer::Handler methods(QByteArray blogs, QByteArray newPost, QByteArray getPost)
{
    return [=](const HttpRequest& r) {
        const QByteArray method = methodOf(r);
        // Any other method, editPost included, gets getPost's bytes; the tests that edit answer
        // editPost themselves before falling through to this handler.
        const QByteArray body = method == "blogger.getUsersBlogs" ? blogs : method == "metaWeblog.newPost" ? newPost : getPost;
        HttpResponse response(200, "text/xml; charset=utf-8", body);
        // An empty answer becomes a dropped connection, which is how a test makes a reading fail
        // after the post is made.
        if (body.isEmpty())
            response.manner = HttpResponse::Manner::hangUp;
        return response;
    };
}

// An account on the program's platform at the loopback server's endpoint; blogId stays empty, so
// the blog is chosen from getUsersBlogs unless a test sets one.
BlogAccount fc2(const LoopbackServer& server)
{
    BlogAccount a;
    a.kind = &Fc2Platform;
    a.address = server.url(QStringLiteral("/xmlrpc.php")).toString();
    a.user = QStringLiteral("harmona@example.jp");
    return a;
}

// The body carries markup and numeric character references, so the requests can show it escaped
// once more, each & as &amp; and each < as &lt;; it is a draft with one category.
const BlogPost Post{QStringLiteral("みなと特別出走表"), QStringLiteral("<p>本命は&#034;ハルカゼ&#034;</p><table></table>"),
                    {QStringLiteral("競馬")}, {}, false};

}  // namespace

TEST(MetaWeblog, PostsADraftToTheUsersBlogAndReadsBackItsAddress)
{
    LoopbackServer server(methods(TwoBlogs, answer("<string>77</string>"), ThePost));
    PostRunner runner;
    // The ampersand in the password checks that parameters are escaped; it appears as
    // pass&amp;word in every request below.
    const auto posted = runner.post(fc2(server), QStringLiteral("pass&word"), Post);
    ASSERT_TRUE(posted.has_value()) << posted.error().why;
    EXPECT_EQ(posted->id, QStringLiteral("77"));
    EXPECT_EQ(posted->address, QUrl(QStringLiteral("https://harmona.blog.fc2.com/blog-entry-77.html")));
    EXPECT_FALSE(posted->published);
    // One step per request, in the order they are sent: the login check, the post, then reading
    // back its address.
    EXPECT_EQ(runner.steps, (QList<PostStep>{PostStep::checkingLogin, PostStep::posting, PostStep::readingAddress}));

    ASSERT_EQ(server.requests.size(), 3);
    for (const HttpRequest& r : server.requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, "/xmlrpc.php");
        EXPECT_EQ(r.header("Content-Type"), "text/xml; charset=utf-8");
    }
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The bodies are compared byte for byte. That includes the XML declaration with no line break
    // after it and the single newline at the end. In newPost the struct's members go out sorted by
    // name: categories, description, title.
    EXPECT_EQ(server.requests[0].body,
              head + "<methodCall><methodName>blogger.getUsersBlogs</methodName><params>"
                     "<param><value><string>harmona</string></value></param>"
                     "<param><value><string>harmona@example.jp</string></value></param>"
                     "<param><value><string>pass&amp;word</string></value></param></params></methodCall>\n");
    // newPost(blogid, username, password, struct{title, description, categories}, publish)
    EXPECT_EQ(server.requests[1].body,
              head + "<methodCall><methodName>metaWeblog.newPost</methodName><params>"
                     "<param><value><string>harmona</string></value></param>"
                     "<param><value><string>harmona@example.jp</string></value></param>"
                     "<param><value><string>pass&amp;word</string></value></param>"
                     "<param><value><struct>"
                     "<member><name>categories</name><value><array><data><value><string>競馬</string></value></data></array></value></member>"
                     "<member><name>description</name><value><string>&lt;p&gt;本命は&amp;#034;ハルカゼ&amp;#034;&lt;/p&gt;&lt;table&gt;&lt;/table&gt;</string></value></member>"
                     "<member><name>title</name><value><string>みなと特別出走表</string></value></member>"
                     "</struct></value></param>"
                     "<param><value><boolean>0</boolean></value></param></params></methodCall>\n");
    // getPost is addressed by the id newPost returned, not by the blog, with the same user and
    // password.
    EXPECT_EQ(server.requests[2].body,
              head + "<methodCall><methodName>metaWeblog.getPost</methodName><params>"
                     "<param><value><string>77</string></value></param>"
                     "<param><value><string>harmona@example.jp</string></value></param>"
                     "<param><value><string>pass&amp;word</string></value></param></params></methodCall>\n");
}

// An account naming the second blog posts there rather than to the first one listed. An empty
// category list sends no categories member at all, and publish sends boolean 1.
TEST(MetaWeblog, PublishesToTheBlogTheAccountNames)
{
    // newPost answers the id as an int this time, yet the posted id still comes out as the text
    // "78".
    LoopbackServer server(methods(TwoBlogs, answer("<int>78</int>"), ThePost));
    BlogAccount account = fc2(server);
    account.blogId = QStringLiteral("keiba");
    BlogPost post = Post;
    post.publish = true;
    post.categories.clear();
    PostRunner runner;
    const auto posted = runner.post(account, QStringLiteral("pw"), post);
    ASSERT_TRUE(posted.has_value()) << posted.error().why;
    EXPECT_EQ(posted->id, QStringLiteral("78"));
    EXPECT_TRUE(posted->published);
    ASSERT_GE(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[1].body.startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>metaWeblog.newPost</methodName><params>"
        "<param><value><string>keiba</string></value></param>"));
    EXPECT_FALSE(server.requests[1].body.contains("categories"));
    EXPECT_TRUE(server.requests[1].body.endsWith("<param><value><boolean>1</boolean></value></param></params></methodCall>\n"));
}

// getPost's answer is empty, so the server hangs up on the reading. The post was already made, so
// the outcome is still a success with the new id and an empty address.
TEST(MetaWeblog, APostWhoseAddressCannotBeReadIsStillMade)
{
    LoopbackServer server(methods(TwoBlogs, answer("<string>79</string>"), QByteArray()));
    PostRunner runner;
    const auto posted = runner.post(fc2(server), QStringLiteral("pw"), Post);
    ASSERT_TRUE(posted.has_value()) << posted.error().why;
    EXPECT_EQ(posted->id, QStringLiteral("79"));
    EXPECT_TRUE(posted->address.isEmpty());
}

// Each failure case checks the kind of error, the server's words as it sent them, that nothing may
// have been posted, and how many requests reached the server before the poster stopped.
TEST(MetaWeblog, FailuresAreToldInTheServersWordsAndNothingIsPostedAfterThem)
{
    struct Case {
        const char* what;
        LoopbackServer::Handler handler;
        QString blogId;
        BlogError::Why why;
        QString words;
        int requests;
    };
    // A 403 fault at login gives wrongPassword after one request, and a fault on newPost gives
    // refused after two. A blogId not among the listed blogs gives notFound with no words and no
    // newPost. A 404 HTML page gives notFound with its title as the words, and an HTML page with
    // status 200 gives notTheInterface, again with its title.
    const Case cases[] = {
        {"a wrong password", methods(fault(403, "ユーザー名またはパスワードが違います"), {}, {}), {}, BlogError::Why::wrongPassword,
         QStringLiteral("ユーザー名またはパスワードが違います"), 1},
        {"a refused post", methods(TwoBlogs, fault(2, "カテゴリーが存在しません"), {}), {}, BlogError::Why::refused,
         QStringLiteral("カテゴリーが存在しません"), 2},
        {"no such blog", methods(TwoBlogs, {}, {}), QStringLiteral("nothing"), BlogError::Why::notFound, {}, 1},
        {"no endpoint", [](const HttpRequest&) { return HttpResponse(404, "text/html", "<html><title>404 Not Found</title></html>"); },
         {}, BlogError::Why::notFound, QStringLiteral("404 Not Found"), 1},
        {"not XML-RPC", [](const HttpRequest&) { return HttpResponse(200, "text/html", "<html><title>ブログ</title></html>"); },
         {}, BlogError::Why::notTheInterface, QStringLiteral("ブログ"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(c.handler);
        BlogAccount account = fc2(server);
        account.blogId = c.blogId;
        PostRunner runner;
        const auto posted = runner.post(account, QStringLiteral("pw"), Post);
        ASSERT_FALSE(posted.has_value());
        EXPECT_EQ(posted.error().why, c.why);
        EXPECT_EQ(posted.error().serverWords, c.words);
        // Even the refused newPost is expected to report that nothing may have been posted.
        EXPECT_FALSE(posted.error().mayHavePosted);
        EXPECT_EQ(server.requests.size(), c.requests);
    }
}

namespace {

// A post as getPost gives it, FC2's fields: its date as the server writes it, 追記, one category.
QByteArray keptPost(const QByteArray& description, const QByteArray& status = {})
{
    // A getPost answer with every member an edit must either send back or leave out. post_status
    // is added only when one is given, so a case can have the blog name no status at all.
    return answer("<struct>"
                  "<member><name>postid</name><value><string>77</string></value></member>"
                  "<member><name>title</name><value><string>12月14日 中山 出走表</string></value></member>"
                  "<member><name>description</name><value><string>" + description + "</string></value></member>"
                  "<member><name>dateCreated</name><value><dateTime.iso8601>20261214T09:30:00</dateTime.iso8601></value></member>"
                  "<member><name>categories</name><value><array><data><value><string>競馬</string></value></data></array></value></member>"
                  "<member><name>mt_text_more</name><value><string>続きはこちら</string></value></member>"
                  "<member><name>link</name><value><string>https://harmona.blog.fc2.com/?no=77</string></value></member>"
                  "<member><name>permaLink</name><value><string>https://harmona.blog.fc2.com/blog-entry-77.html</string></value></member>" +
                  (status.isEmpty() ? QByteArray() : "<member><name>post_status</name><value><string>" + status + "</string></value></member>") +
                  "</struct>");
}

// A body as getPost writes it, escaped once; it holds the card-1 element that addResultsToPost
// looks for, and no results-1 yet.
const QByteArray Kept = "&lt;p&gt;書き足した段落&lt;/p&gt;&lt;div id=\"card-1\"&gt;&lt;/div&gt;";

// The change an update applies: nullopt when the card is gone, the body unchanged when the results
// are already in it, and otherwise the body with an empty results-1 element appended.
std::optional<QString> addResultsToPost(const QString& body)
{
    if (!body.contains(QLatin1String("card-1")))
        return std::nullopt;
    if (body.contains(QLatin1String("results-1")))
        return body;
    return body + QStringLiteral("<div id=\"results-1\"></div>");
}

// An update of post 77 with no title or body of its own. The body comes from the blog and passes
// through changeBody, and madePublished is the program's own idea of the status, nullopt when it
// has none.
BlogPost postUpdate(std::optional<bool> madePublished)
{
    BlogPost post;
    post.updateId = QStringLiteral("77");
    post.changeBody = addResultsToPost;
    post.madePublished = madePublished;
    return post;
}

}  // namespace

// editPost takes the post back with every field as getPost gave it, the date's text untouched, the body
// changed; the read-only fields are not sent, and the status is told again as it was.
TEST(MetaWeblog, ResultsGoIntoThePostAsTheBlogHoldsItWithItsDateAndStatusKept)
{
    struct Case {
        const char* what;
        QByteArray status;                 // post_status in getPost's answer; empty: none
        std::optional<bool> madePublished;
        const char* publishSent;
    };
    // With no post_status, madePublished decides the boolean sent. With one, the blog's word wins,
    // "publish" giving 1 and "draft" 0, whatever the program thought.
    const Case cases[] = {
        {"a draft the blog does not call one", {}, false, "0"},
        {"a published post the blog does not call one", {}, true, "1"},
        {"the blog's own word over the program's", "publish", false, "1"},
        {"a draft by the blog's word", "draft", true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostRunner runner;
        // editPost is answered true here; everything else goes through methods, where the empty
        // newPost answer would hang up on any attempt at a new post.
        LoopbackServer editing([&](const HttpRequest& r) {
            return methodOf(r) == "metaWeblog.editPost" ? HttpResponse(200, "text/xml", answer("<boolean>1</boolean>"))
                                                         : methods(TwoBlogs, {}, keptPost(Kept, c.status))(r);
        });
        const auto changed = runner.post(fc2(editing), QStringLiteral("pw"), postUpdate(c.madePublished));
        ASSERT_TRUE(changed) << changed.error().why;
        EXPECT_EQ(changed->id, QStringLiteral("77"));
        EXPECT_EQ(changed->address, QUrl(QStringLiteral("https://harmona.blog.fc2.com/blog-entry-77.html")));
        // The post is read twice before it is edited. The second reading is what lets a change
        // made on the blog in between be seen, as the conflict case further on shows.
        EXPECT_EQ(runner.steps, (QList<PostStep>{PostStep::checkingLogin, PostStep::readingPost, PostStep::readingPost, PostStep::posting}));
        ASSERT_EQ(editing.requests.size(), 4);
        // The edit sends the struct back sorted by name, with dateCreated's text exactly as read
        // and the changed description escaped anew, so the quotes now go as &quot;. postid, link,
        // permaLink and post_status are not sent.
        EXPECT_EQ(editing.requests[3].body.toStdString(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>metaWeblog.editPost</methodName><params>"
                  "<param><value><string>77</string></value></param>"
                  "<param><value><string>harmona@example.jp</string></value></param>"
                  "<param><value><string>pw</string></value></param>"
                  "<param><value><struct>"
                  "<member><name>categories</name><value><array><data><value><string>競馬</string></value></data></array></value></member>"
                  "<member><name>dateCreated</name><value><dateTime.iso8601>20261214T09:30:00</dateTime.iso8601></value></member>"
                  "<member><name>description</name><value><string>&lt;p&gt;書き足した段落&lt;/p&gt;&lt;div id=&quot;card-1&quot;&gt;&lt;/div&gt;"
                  "&lt;div id=&quot;results-1&quot;&gt;&lt;/div&gt;</string></value></member>"
                  "<member><name>mt_text_more</name><value><string>続きはこちら</string></value></member>"
                  "<member><name>title</name><value><string>12月14日 中山 出走表</string></value></member>"
                  "</struct></value></param>"
                  "<param><value><boolean>" + std::string(c.publishSent) + "</boolean></value></param></params></methodCall>\n");
    }
}

// Every way an update can fail stops before editPost, and marks the error as an update's error
// that posted nothing.
TEST(MetaWeblog, AnUpdateThatCannotBeMadeSendsNoEdit)
{
    struct Case {
        const char* what;
        QByteArray blogs, firstRead, secondRead;
        std::optional<bool> madePublished;
        BlogError::Why why;
        int requests;
    };
    // The same 404 fault answers both readings, and the case expects postGone after the first one.
    const QByteArray gone = fault(404, "記事が見つかりません");
    // The request counts show where each case stops. A wrong password stops after the login, and
    // postGone and partGone after the first reading. A second reading that differs from the first
    // gives conflict after three. With no post_status and no madePublished, the poster gives
    // statusUnknown after the first reading, before reading again.
    const Case cases[] = {
        {"a wrong password", fault(403, "ユーザー名またはパスワードが違います"), {}, {}, false, BlogError::Why::wrongPassword, 1},
        {"deleted on the blog", TwoBlogs, gone, gone, false, BlogError::Why::postGone, 2},
        {"the race's card taken out of it", TwoBlogs, keptPost("&lt;p&gt;書き直した&lt;/p&gt;"), {}, false, BlogError::Why::partGone, 2},
        {"changed on the blog meanwhile", TwoBlogs, keptPost(Kept), keptPost(Kept + "&lt;p&gt;追記&lt;/p&gt;"), false,
         BlogError::Why::conflict, 3},
        {"a status nobody knows", TwoBlogs, keptPost(Kept), keptPost(Kept), std::nullopt, BlogError::Why::statusUnknown, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shared with the handler by reference, so the first getPost gets firstRead and every
        // later one gets secondRead.
        int reads = 0;
        LoopbackServer server([&](const HttpRequest& r) {
            const QByteArray method = methodOf(r);
            const QByteArray body = method == "blogger.getUsersBlogs" ? c.blogs
                                    : method == "metaWeblog.getPost"  ? (reads++ == 0 ? c.firstRead : c.secondRead)
                                                                      : answer("<boolean>1</boolean>");
            return HttpResponse(200, "text/xml; charset=utf-8", body);
        });
        PostRunner runner;
        const auto changed = runner.post(fc2(server), QStringLiteral("pw"), postUpdate(c.madePublished));
        ASSERT_FALSE(changed);
        EXPECT_EQ(changed.error().why, c.why);
        EXPECT_TRUE(changed.error().ofUpdate);
        EXPECT_FALSE(changed.error().mayHavePosted);
        EXPECT_EQ(server.requests.size(), c.requests);
        for (const HttpRequest& r : server.requests)
            EXPECT_NE(methodOf(r), "metaWeblog.editPost");
    }
}

TEST(MetaWeblog, TheSameResultsAgainSendNothing)
{
    // The blog's body already holds results-1, so changeBody returns it unchanged and nothing is
    // edited. This succeeds even with madePublished unknown, whereas a body that did change fails
    // with statusUnknown.
    LoopbackServer server(methods(TwoBlogs, {}, keptPost(Kept + "&lt;div id=\"results-1\"&gt;&lt;/div&gt;")));
    PostRunner runner;
    const auto changed = runner.post(fc2(server), QStringLiteral("pw"), postUpdate(std::nullopt));
    ASSERT_TRUE(changed) << changed.error().why;
    EXPECT_EQ(server.requests.size(), 2) << "the login and one reading";
}

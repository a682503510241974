// Posting to a real WordPress (Debian's, set up on 127.0.0.1 by tests/blog/check-wordpress.py, which runs
// this program and then reads every post back): the demonstration's race card and results table as the
// administrator and as an author, a wrong password and an author's 公開 with their messages, and a race
// card posted from the real main window. What was posted is written to a report for the script.
//
//   HARMONA_WORDPRESS_SITE    the site: {"url", "users": {"administrator"|"author": {"login", "application_password"}}}
//   HARMONA_WORDPRESS_TABLES  the folder of the demonstration's table files
//   HARMONA_WORDPRESS_REPORT  where the report goes
#include "core/publish/BlogBody.h"
#include "core/text/Cp932.h"
#include "forms/blog/BlogMessages.h"
#include "forms/blog/BlogPostDialog.h"
#include "forms/CoreText.h"
#include "net/BlogPoster.h"
#include "tests/support/BlogServicesForTests.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimeZone>
#include <QUrlQuery>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Each exchange may wait for PHP's first, cold answer on a busy machine.
constexpr std::chrono::milliseconds Patience(60000);

// Reads the site file again on every call. A missing or unreadable file, or one that holds no JSON
// object, gives an empty object, which SetUp treats as no site given.
QJsonObject site()
{
    QFile file(qEnvironmentVariable("HARMONA_WORDPRESS_SITE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Missing keys give empty strings, not a failure. The role picks the entry under users and also
// serves as the account's name.
BlogAccount account(const QString& role)
{
    const QJsonObject s = site();
    BlogAccount a;
    a.kind = &WordPressPlatform;
    a.name = role;
    a.address = s.value(QLatin1String("url")).toString();
    a.user = s.value(QLatin1String("users")).toObject().value(role).toObject().value(QLatin1String("login")).toString();
    return a;
}

// The password is read apart from the account, because postNow and makePoster take the secret as a
// separate argument.
QString secretOf(const QString& role)
{
    return site().value(QLatin1String("users")).toObject().value(role).toObject().value(QLatin1String("application_password")).toString();
}

// The report, one record a post, kept across the tests of this run.
QJsonArray& posts()
{
    // Function-local statics keep the records across all tests in the run. Each TearDown rewrites
    // the whole report, so after every test the file holds everything gathered so far.
    static QJsonArray all;
    return all;
}
QJsonArray& messages()
{
    static QJsonArray all;
    return all;
}
// The day's post, left on the site for the script to see as a reader does.
QJsonObject& dayPost()
{
    static QJsonObject day;
    return day;
}
void writeReport()
{
    QFile file(qEnvironmentVariable("HARMONA_WORDPRESS_REPORT"));
    // Truncate replaces the earlier report. A report path that cannot be opened is skipped
    // silently and does not fail the test.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("posts"), posts()},
                                             {QStringLiteral("messages"), messages()},
                                             {QStringLiteral("day"), dayPost()}})
                       .toJson());
}

// Runs one poster to the end before returning, with Patience bounding each exchange. The network
// manager lives on the stack for the whole run.
Expected<PostedEntry, BlogError> postNow(const BlogAccount& account, const QString& secret, const BlogPost& post)
{
    QNetworkAccessManager network;
    std::unique_ptr<BlogPoster> poster(makePoster(account, secret, post, network, Patience));
    QEventLoop loop;
    QObject::connect(poster.get(), &BlogPoster::finished, &loop, &QEventLoop::quit);
    poster->start();
    // A finished signal sent during start would call quit before exec began and be lost, so the
    // loop runs only while the poster is still working.
    if (!poster->isFinished())
        loop.exec();
    return poster->outcome();
}

class RealWordPress : public testing::Test {
protected:
    // The test is skipped, not failed, when it runs without the script's site file.
    void SetUp() override
    {
        if (site().isEmpty())
            GTEST_SKIP() << "no WordPress site given (tests/blog/check-wordpress.py runs this)";
    }
    // The report is written after every test, skipped ones included.
    void TearDown() override { writeReport(); }
};

// Decodes the bytes with fromCp932 and parses the decoded text. An unreadable file, bytes that do
// not decode, or text that does not parse all give nullopt. When text is given, it receives the
// decoded text even if parsing then fails.
std::optional<HtmlTable> tableFile(const QString& path, std::string* text = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const auto decoded = fromCp932(std::string(bytes.constData(), size_t(bytes.size())));
    if (!decoded)
        return std::nullopt;
    if (text)
        *text = *decoded;
    auto table = parseTableText(*decoded);
    return table ? std::optional(std::move(*table)) : std::nullopt;
}

// The id is stored as an integer, so an id that is not a number becomes 0. how tells the script
// whether the post came from the poster or from the window.
void keepInReport(const QString& role, const QString& file, const PostedEntry& entry, const QString& body, const char* how)
{
    posts().append(QJsonObject{{QStringLiteral("role"), role},
                               {QStringLiteral("file"), file},
                               {QStringLiteral("id"), entry.id.toInt()},
                               {QStringLiteral("address"), entry.address.toString()},
                               {QStringLiteral("body"), body},
                               {QStringLiteral("how"), QLatin1String(how)}});
}

}  // namespace

// Posts both tables under each role. With publish left unset, each must come back unpublished,
// with an edit-screen address that names its id. The report keeps each body inside the wp:html
// block comments.
TEST_F(RealWordPress, TheRaceCardAndTheResultsGoAsDraftsForEachUser)
{
    const QString tables = qEnvironmentVariable("HARMONA_WORDPRESS_TABLES");
    for (const QString& role : {QStringLiteral("administrator"), QStringLiteral("author")}) {
        for (const QString& name : {QStringLiteral("みなと特別"), QStringLiteral("みなと特別結果")}) {
            SCOPED_TRACE((role + QLatin1Char(' ') + name).toStdString());
            const QString path = tables + QLatin1Char('/') + name;
            const auto table = tableFile(path);
            ASSERT_TRUE(table.has_value()) << path.toStdString();
            BlogPost post;
            post.title = name;
            post.body = fromCore(blogBody(*table, "今週の予想です。\n\"本命\" は -- ◎ で。", "以上"));
            post.categories = {QStringLiteral("競馬")};
            post.tags = {QStringLiteral("みなと特別"), QStringLiteral("ハルモナ")};
            const auto posted = postNow(account(role), secretOf(role), post);
            ASSERT_TRUE(posted.has_value()) << blogPostMessage(posted.error(), &WordPressPlatform, false).toStdString();
            EXPECT_FALSE(posted->published);
            EXPECT_TRUE(posted->address.toString().contains(QStringLiteral("wp-admin/post.php?post=%1&action=edit").arg(posted->id)));
            keepInReport(role, path, *posted, QStringLiteral("<!-- wp:html -->") + post.body + QStringLiteral("<!-- /wp:html -->"), "poster");
        }
    }
}

// A made-up password must fail as wrongPassword and carry the server's own words. Its message must
// begin with the fixed login text, include those words, and end by saying that nothing was posted.
TEST_F(RealWordPress, AWrongPasswordAndAnAuthorsPublishingAreToldInTheSitesWords)
{
    const auto table = tableFile(qEnvironmentVariable("HARMONA_WORDPRESS_TABLES") + QStringLiteral("/みなと特別"));
    ASSERT_TRUE(table.has_value());
    BlogPost post;
    post.title = QStringLiteral("出してはいけない記事");
    post.body = fromCore(blogBody(*table));

    const auto wrong = postNow(account(QStringLiteral("author")), QStringLiteral("abcd abcd abcd abcd abcd abcd"), post);
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error().why, BlogError::Why::wrongPassword);
    EXPECT_FALSE(wrong.error().serverWords.isEmpty());
    const QString wrongMessage = blogPostMessage(wrong.error(), &WordPressPlatform, false);
    EXPECT_TRUE(wrongMessage.startsWith(QStringLiteral("WordPress にログインできませんでした。\nユーザー名かアプリケーションパスワードが違います。")));
    EXPECT_TRUE(wrongMessage.contains(wrong.error().serverWords));
    EXPECT_TRUE(wrongMessage.endsWith(QStringLiteral("記事は投稿していません。")));

    // The same post again, now asking to publish and using the author's real password. It must
    // fail with noRight, status 403, the site's exact refusal, and mayHavePosted false.
    post.publish = true;
    const auto refused = postNow(account(QStringLiteral("author")), secretOf(QStringLiteral("author")), post);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().why, BlogError::Why::noRight);
    EXPECT_EQ(refused.error().status, 403);
    EXPECT_EQ(refused.error().serverWords, QStringLiteral("Sorry, you are not allowed to publish posts in this post type."));
    EXPECT_FALSE(refused.error().mayHavePosted);
    const QString refusedMessage = blogPostMessage(refused.error(), &WordPressPlatform, true);
    EXPECT_TRUE(refusedMessage.startsWith(QStringLiteral("このユーザーには、記事を公開する権限がありません。")));
    EXPECT_TRUE(refusedMessage.contains(refused.error().serverWords));
    // Both messages go to the report.
    messages().append(wrongMessage);
    messages().append(refusedMessage);
}

namespace {

// What a user does in WordPress's own editor, through the REST API as that editor does: a route's answer.
QJsonObject rest(const QString& role, const QByteArray& verb, const QString& route, const QJsonObject& body = {})
{
    // Sends one request with Basic authorization built from the login and the application
    // password. The route is passed in the rest_route query item, which works without pretty
    // permalinks. Since the string becomes the whole query, a route may carry more items after
    // '&', as "&context=edit" does. GET sends no body. The result is the reply's JSON object, or
    // an empty object when the reply holds none.
    QNetworkAccessManager network;
    QUrl url(site().value(QLatin1String("url")).toString() + QStringLiteral("/"));
    url.setQuery(QStringLiteral("rest_route=/") + route);
    QNetworkRequest request(url);
    const QString user = account(role).user;
    request.setRawHeader("Authorization", "Basic " + (user + QLatin1Char(':') + secretOf(role)).toUtf8().toBase64());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = network.sendCustomRequest(request, verb, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Waits the same way postNow does: exec runs only when the reply has not finished yet.
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

// content.raw is given only in the edit context, which is why every GET here adds context=edit.
QString rawOf(const QJsonObject& post)
{
    return post.value(QLatin1String("content")).toObject().value(QLatin1String("raw")).toString();
}

}  // namespace

// Posts a day of three races, each with the card, then rewrites its intro through the REST API as
// a user would. Next, it adds results to the first and third races through updates whose
// changeBody rewrites the body the site currently holds. The user's edit must survive. Each
// results table must follow its own race's card and come before the next race's heading, and the
// middle race must get none. A repeated update must leave both the body and the modified time
// unchanged.
TEST_F(RealWordPress, ADayOfThreeRacesTakesTheResultsOfTwoAndKeepsWhatTheUserEdited)
{
    const QString tables = qEnvironmentVariable("HARMONA_WORDPRESS_TABLES");
    const auto card = tableFile(tables + QStringLiteral("/みなと特別"));
    const auto results = tableFile(tables + QStringLiteral("/みなと特別結果"));
    ASSERT_TRUE(card && results);
    const std::vector<std::string> races = {"1R みなと特別", "2R すみれ賞", "3R ゆりかもめ賞"};
    std::vector<DayPostRace> day;
    // All three races share one card, and the race name fills both of the first two fields.
    for (const std::string& name : races)
        day.push_back({name, name, *card, std::nullopt});
    // An author's post: WordPress filters it, and must keep the ids that mark the races' parts.
    const QString role = QStringLiteral("author");
    BlogPost post;
    post.title = QStringLiteral("12月14日 出走表");
    post.body = fromCore(dayPostBody(day, "今日の予想です。", "以上"));
    const auto posted = postNow(account(role), secretOf(role), post);
    ASSERT_TRUE(posted) << blogPostMessage(posted.error(), &WordPressPlatform, false).toStdString();
    // The id, which is text, is appended to make the post's route.
    const QString route = QStringLiteral("wp/v2/posts/") + posted->id;

    // The user rewrites the first paragraph in WordPress.
    const QJsonObject asPosted = rest(role, "GET", route + QStringLiteral("&context=edit"));
    QString edited = rawOf(asPosted);
    ASSERT_TRUE(edited.contains(QStringLiteral("今日の予想です。")));
    edited.replace(QStringLiteral("今日の予想です。"), QStringLiteral("本命は堅いと見ます。"));
    // The reply is not checked here; the asserts on the body later show whether the edit landed.
    rest(role, "POST", route, QJsonObject{{QStringLiteral("content"), edited}});

    // changeBody receives the body as it is on the site. It returns that body with the race's
    // results added, or nullopt when withRaceResults gives nothing.
    auto addResults = [&](const std::string& race) {
        BlogPost update;
        update.updateId = posted->id;
        update.changeBody = [race, &results](const QString& body) -> std::optional<QString> {
            auto changed = withRaceResults(toCore(body), race, *results);
            return changed ? std::optional(fromCore(*changed)) : std::nullopt;
        };
        return postNow(account(role), secretOf(role), update);
    };
    for (const std::string& race : {races[0], races[2]}) {
        const auto updated = addResults(race);
        ASSERT_TRUE(updated) << blogPostMessage(updated.error(), &WordPressPlatform, false).toStdString();
    }
    const QJsonObject after = rest(role, "GET", route + QStringLiteral("&context=edit"));
    const QString raw = rawOf(after);
    EXPECT_TRUE(raw.contains(QStringLiteral("本命は堅いと見ます。")));
    EXPECT_FALSE(raw.contains(QStringLiteral("今日の予想です。")));
    EXPECT_EQ(after.value(QLatin1String("status")).toString(), QStringLiteral("draft"));
    // (A draft's date is WordPress's to move: it follows every save until the post is published or
    // scheduled. A scheduled post's stays, below.)
    // Each results table under its race's card, before the next race; none for the race without results.
    auto at = [&](const std::string& race, bool ofResults) { return raw.indexOf(fromCore(racePartId(race, ofResults))); };
    // at gives the position of a race part's id in the raw body, and -1 when the part is absent.
    EXPECT_GT(at(races[0], true), at(races[0], false));
    EXPECT_LT(at(races[0], true), raw.indexOf(QStringLiteral("<h3>2R")));
    EXPECT_EQ(at(races[1], true), -1);
    EXPECT_GT(at(races[2], true), at(races[2], false));
    // Exactly two occurrences are expected, one for each race that was given results.
    EXPECT_EQ(raw.count(QStringLiteral("みなと特別結果")), 2);

    // The same results again change nothing on the blog.
    ASSERT_TRUE(addResults(races[0]));
    // Adding results again to the first race must change nothing: the body stays the same and
    // modified_gmt does not move, which shows that no save was made.
    const QJsonObject again = rest(role, "GET", route + QStringLiteral("&context=edit"));
    EXPECT_EQ(rawOf(again), raw);
    EXPECT_EQ(again.value(QLatin1String("modified_gmt")), after.value(QLatin1String("modified_gmt")));
    // Recorded for the report; this post stays on the site and is not deleted.
    dayPost() = QJsonObject{{QStringLiteral("id"), posted->id.toInt()},
                            {QStringLiteral("races"), QJsonArray{fromCore(races[0]), fromCore(races[1]), fromCore(races[2])}},
                            {QStringLiteral("withResults"), QJsonArray{fromCore(races[0]), fromCore(races[2])}}};
}

// A post dated in the future must be created with status future and a date_gmt equal to the chosen
// moment in UTC. Adding its results later must keep both. At the end, force=true deletes the post
// outright instead of moving it to the trash.
TEST_F(RealWordPress, AScheduledPostWaitsForItsMoment)
{
    const auto card = tableFile(qEnvironmentVariable("HARMONA_WORDPRESS_TABLES") + QStringLiteral("/みなと特別"));
    ASSERT_TRUE(card);
    const QString role = QStringLiteral("administrator");
    BlogPost post;
    post.title = QStringLiteral("明日の予想");
    post.body = fromCore(dayPostBody({{"11R", "11R", *card, std::nullopt}}));
    // The moment is two days ahead at 09:30 in UTC+9, so it stays in the future whatever zone the
    // machine uses. For example, 09:30 at +9 is 00:30 UTC.
    post.at = QDateTime(QDate::currentDate().addDays(2), QTime(9, 30), QTimeZone(9 * 3600));
    const auto posted = postNow(account(role), secretOf(role), post);
    ASSERT_TRUE(posted) << blogPostMessage(posted.error(), &WordPressPlatform, false).toStdString();
    EXPECT_FALSE(posted->published);
    const QString route = QStringLiteral("wp/v2/posts/") + posted->id;
    const QJsonObject kept = rest(role, "GET", route + QStringLiteral("&context=edit"));
    EXPECT_EQ(kept.value(QLatin1String("status")).toString(), QStringLiteral("future"));
    // date_gmt comes with no zone suffix, so the expected text uses the same format with no
    // offset.
    EXPECT_EQ(kept.value(QLatin1String("date_gmt")).toString(),
              post.at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));

    // Its results added: still scheduled, for the same moment.
    const auto results = tableFile(qEnvironmentVariable("HARMONA_WORDPRESS_TABLES") + QStringLiteral("/みなと特別結果"));
    ASSERT_TRUE(results);
    BlogPost update;
    update.updateId = posted->id;
    update.changeBody = [&](const QString& body) -> std::optional<QString> {
        auto changed = withRaceResults(toCore(body), "11R", *results);
        return changed ? std::optional(fromCore(*changed)) : std::nullopt;
    };
    const auto updated = postNow(account(role), secretOf(role), update);
    ASSERT_TRUE(updated) << blogPostMessage(updated.error(), &WordPressPlatform, false).toStdString();
    const QJsonObject after = rest(role, "GET", route + QStringLiteral("&context=edit"));
    EXPECT_TRUE(rawOf(after).contains(fromCore(racePartId("11R", true))));
    EXPECT_EQ(after.value(QLatin1String("status")).toString(), QStringLiteral("future"));
    EXPECT_EQ(after.value(QLatin1String("date_gmt")), kept.value(QLatin1String("date_gmt")));
    // The post is deleted only when every assert above has passed, since a failing ASSERT returns
    // before this line.
    rest(role, "DELETE", route + QStringLiteral("&force=true"));
}

// Runs the whole main window against the site. The platform's program folder points at a fresh
// temporary folder, so written tables land there.
class RealWordPressWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (site().isEmpty())
            GTEST_SKIP() << "no WordPress site given (tests/blog/check-wordpress.py runs this)";
        MainWindowTest::SetUp();
        platform.programDir = QString::fromStdString(dir.path());
    }
    void TearDown() override
    {
        // The base TearDown runs only when a window exists, because a skip in SetUp returns before
        // the base SetUp is called.
        if (window)
            MainWindowTest::TearDown();
        writeReport();
    }
    TempDir dir;
    TestBlogServices blogs;
};

// Saves an author account and its password in the test services, enters a race card of three
// horses, and writes the table. It then posts the table through the blog dialog and waits for the
// dialog to report a draft. The id comes from the post query item of the address shown, and the
// saved table file is copied beside the report.
TEST_F(RealWordPressWindow, ARaceCardPostedFromTheMainWindowIsADraftOfTheTable)
{
    blogs.services.timeout = Patience;
    BlogAccount author = account(QStringLiteral("author"));
    author.name = QStringLiteral("試験のサイト");
    const QString id = blogs.accounts.save(author);
    blogs.secrets.secrets[id] = secretOf(QStringLiteral("author"));

    enterRaceCard(QStringLiteral("窓から特別"));
    const QString names[] = {QStringLiteral("マドカラ"), QStringLiteral("ハルカゼ"), QStringLiteral("ミナモノヒカリ")};
    for (int i = 0; i < 3; ++i) {
        fillHorse(names[i], i + 1, i == 0 ? QStringLiteral("◎○▲△－") : QStringLiteral("○◎△▲◎"));
        type(ui().edit("ownerNameEdit"), i == 0 ? QStringLiteral("\"青山\" -- 牧場 & Co.") : QStringLiteral("北野ファーム"));
        click("registerButton");
    }
    click("writeTableButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
    const QString file = QString::fromStdString(dir.file("窓から特別"));
    std::string text;
    const auto table = tableFile(file, &text);
    ASSERT_TRUE(table.has_value());

    window->findChild<QAction*>(QStringLiteral("blogPostAction"))->trigger();
    auto* dialog = window->findChild<BlogPostDialog*>();
    ASSERT_NE(dialog, nullptr);
    const ControlsOf form(*dialog);
    // The post button is enabled only once the dialog is ready, and qWaitFor polls until then
    // within its default time limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.button("postButton")->isEnabled(); }));
    EXPECT_EQ(form.edit("titleEdit")->text(), QStringLiteral("窓から特別出走表"));
    type(form.edit("categoriesEdit"), QStringLiteral("競馬"));
    click(form.button("postButton"));
    // When posting ends, the cancel button's text changes from its in-progress label. Up to 120000
    // ms, that is two minutes, are allowed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.button("cancelButton")->text() != QStringLiteral("中止(&C)"); }, 120000));
    // On failure, the text of the last message box is printed to show why.
    ASSERT_EQ(form.label("stateLabel")->text(), QStringLiteral("下書きとして投稿しました。"))
        << (platform.messages.empty() ? std::string() : platform.messages.back().text.toStdString());
    const QUrl address(form.edit("addressEdit")->text());
    PostedEntry entry;
    entry.id = QUrlQuery(address).queryItemValue(QStringLiteral("post"));
    entry.address = address;
    // Kept beside the report, for the script to read the table as the file holds it.
    const QString kept = QFileInfo(qEnvironmentVariable("HARMONA_WORDPRESS_REPORT")).dir().filePath(QStringLiteral("窓から特別"));
    // A copy left by an earlier run is removed first, because QFile::copy does not overwrite an
    // existing file.
    QFile::remove(kept);
    ASSERT_TRUE(QFile::copy(file, kept));
    // The report's body is rebuilt from the parsed table, not read back from the site.
    keepInReport(QStringLiteral("author"), kept, entry,
           QStringLiteral("<!-- wp:html -->") + fromCore(blogBody(*table)) + QStringLiteral("<!-- /wp:html -->"), "window");
    dialog->close();
}

// 表 → ブログに投稿… and ファイル → ブログのアカウント… on the real main window, against a WordPress stand-in on
// a loopback server (the real WordPress is in tests/blog/): the table as CHANGE writes it goes as the body,
// nothing leaves before 投稿, each failure is told in the program's words and the site's, the secret comes
// from the store or is asked for and never kept.
#include "core/publish/BlogBody.h"
#include "core/text/Cp932.h"
#include "forms/blog/BlogMessages.h"
#include "forms/blog/BlogPostDialog.h"
#include "forms/Messages.h"
#include "forms/day/DayWindow.h"
#include "forms/CoreText.h"
#include "forms/history/ScoreboardWindow.h"
#include "tests/net/FakeWordPress.h"
#include "tests/support/BlogServicesForTests.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RaceFiles.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// The secret the stored accounts use. Each post made with it must carry Basic authorization of the
// user, a colon and this text in Base64, spaces included.
const QString Password = QStringLiteral("abcd EFGH ijkl MNOP qrst UVWX");

class BlogPostingTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The program folder is the temporary folder. The tests write their tables there and read
        // back what the program writes.
        platform.programDir = QString::fromStdString(dir.path());
    }

    // A WordPress account on the stand-in (or of another platform), its secret stored unless told otherwise.
    QString addAccount(bool secretStored = true, const BlogPlatform* kind = &WordPressPlatform)
    {
        BlogAccount a;
        a.kind = kind;
        a.name = QStringLiteral("予想ブログ");
        a.address = server.url(QStringLiteral("/blog")).toString();
        a.user = QStringLiteral("kisha");
        // A blog id is set whatever the kind, so the same account works when the はてなブログ kind is
        // passed in.
        a.blogId = QStringLiteral("kisha.hatenablog.com");
        a.textBefore = QStringLiteral("今週の予想です。");
        // save returns the account's id. The secret is stored under that bare id, the form a later
        // test shows is still read and renamed when the account is saved again.
        const QString id = blogs.accounts.save(a);
        if (secretStored)
            blogs.secrets.secrets[id] = Password;
        return id;
    }

    // A race card of one runner, written with CHANGE; the table file's text.
    std::string raceCardWritten()
    {
        enterRaceCard(QStringLiteral("みなと特別"));
        fillHorse(QStringLiteral("ハルカゼ"), 1);
        // The owner's quotes and double hyphen go into the table and so into the post body. The
        // expected body is built from the same file, so both must carry them the same way.
        type(ui().edit("ownerNameEdit"), QStringLiteral("\"青山\" -- 牧場"));
        click("registerButton");
        click("writeTableButton");
        // Clearing the save message leaves platform.messages to what the post itself tells.
        EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
        platform.messages.clear();
        // The table file is Shift_JIS. It is read back as UTF-8, or as an empty text when it
        // cannot be read, which the callers' checks for empty catch.
        const auto text = fromCp932(TempDir::read(dir.file("みなと特別")));
        return text ? *text : std::string();
    }

    BlogPostDialog* openPostDialog()
    {
        // The dialog reads its account's secret before the form is ready; the state label shows
        // 読んでいます while it does. Waiting until that word goes keeps tests from reading a
        // half-filled form. The wait's outcome is not checked; the tests' own expectations catch a
        // form left unready.
        window->findChild<QAction*>(QStringLiteral("blogPostAction"))->trigger();
        auto* dialog = window->findChild<BlogPostDialog*>();
        // No dialog means no wait. The callers assert that a dialog was found.
        if (dialog)
            (void)QTest::qWaitFor([&] { return !dialogUi(dialog).label("stateLabel")->text().contains(QStringLiteral("読んでいます")); });
        return dialog;
    }
    // Finds a dialog's controls by object name.
    static ControlsOf dialogUi(QWidget* dialog) { return ControlsOf(*dialog); }

    // Presses 投稿 and waits for the post to end.
    void post(BlogPostDialog* dialog)
    {
        // While a post is out, the cancel button reads 中止(&C). The post has ended once the post
        // button reads 投稿(&S) and cancel no longer reads 中止(&C). The wait allows up to ten
        // seconds, and the outcome is left to the caller's checks.
        click(dialogUi(dialog).button("postButton"));
        (void)QTest::qWaitFor([&] { return dialogUi(dialog).button("postButton")->text() == QStringLiteral("投稿(&S)") &&
                                     dialogUi(dialog).button("cancelButton")->text() != QStringLiteral("中止(&C)"); },
                        10000);
    }

    // Only requests whose path ends in wp/v2/posts count. The login check does not end so, and an
    // update of post 42 does not either. A count of one therefore means exactly one new post,
    // however many results were added to it later.
    QList<HttpRequest> postsSent() const
    {
        QList<HttpRequest> out;
        for (const HttpRequest& r : server.requests) {
            if (r.url().path().endsWith(QLatin1String("wp/v2/posts")))
                out << r;
        }
        return out;
    }

    // The blog keeps the post it is sent (as post 42), and gives it back as its editor holds it.
    QString& keepPosts()
    {
        wordpress.override = [this](const QString& route, const HttpRequest& r) -> std::optional<HttpResponse> {
            if (route != QLatin1String("wp/v2/posts") && route != QLatin1String("wp/v2/posts/42"))
                return std::nullopt;
            if (r.method == "POST")
                m_held = QJsonDocument::fromJson(r.body).object().value(QLatin1String("content")).toString();
            return json(route.endsWith(QLatin1String("42")) || r.method != "POST" ? 200 : 201,
                        QJsonDocument(QJsonObject{{QStringLiteral("id"), 42}, {QStringLiteral("status"), QStringLiteral("draft")},
                                                  {QStringLiteral("modified_gmt"), QStringLiteral("2026-12-14T01:00:00")},
                                                  {QStringLiteral("content"), QJsonObject{{QStringLiteral("raw"), m_held}}}})
                            .toJson(QJsonDocument::Compact));
        };
        // A reference to the held content, so a test sees each post or update as it lands. It
        // lives as long as the fixture.
        return m_held;
    }

    // The day window of the main window's menu, its tables listed.
    DayWindow* openDayWindow()
    {
        // The day window is opened from its menu action and found as the main window's child.
        window->findChild<QAction*>(QStringLiteral("dayAction"))->trigger();
        return window->findChild<DayWindow*>();
    }

    // 投稿 pressed in the day window's post dialog, once its account's secret is read.
    void postDayFrom(DayWindow* day)
    {
        // The day window's own post button opens a post dialog as its child.
        click(ControlsOf(*day).button("postButton"));
        auto* dialog = day->findChild<BlogPostDialog*>();
        ASSERT_NE(dialog, nullptr);
        (void)QTest::qWaitFor([&] { return !dialogUi(dialog).label("stateLabel")->text().contains(QStringLiteral("読んでいます")); });
        // The title is the day's, ending in 日 出走表, not a single race's.
        EXPECT_TRUE(dialogUi(dialog).edit("titleEdit")->text().endsWith(QStringLiteral("日 出走表")));
        post(dialog);
        // Closing the dialog leaves the day window for the steps that follow.
        dialog->close();
    }

    // Content of the last POST that keepPosts received; empty until one arrives.
    QString m_held;
    TempDir dir;
    TestBlogServices blogs;
    FakeWordPress wordpress;
    LoopbackServer server{wordpress.handler()};
};

}  // namespace

// A stored secret is not asked for. The form is filled from the account, and nothing is sent until
// 投稿.
TEST_F(BlogPostingTest, TheRaceCardGoesAsADraftWhoseAddressOpensInTheBrowser)
{
    const QString id = addAccount();
    const std::string file = raceCardWritten();
    ASSERT_FALSE(file.empty());
    BlogPostDialog* dialog = openPostDialog();
    ASSERT_NE(dialog, nullptr);
    const ControlsOf form = dialogUi(dialog);
    EXPECT_EQ(form.edit("titleEdit")->text(), QStringLiteral("みなと特別出走表"));
    EXPECT_EQ(form.get<QPlainTextEdit>("textBeforeEdit")->toPlainText(), QStringLiteral("今週の予想です。"));
    EXPECT_TRUE(form.get<QRadioButton>("draftButton")->isChecked());
    EXPECT_FALSE(form.edit("secretEdit")->isVisibleTo(dialog)) << "the stored secret is not asked for";
    EXPECT_TRUE(form.edit("tagsEdit")->isEnabled());
    EXPECT_TRUE(server.requests.isEmpty()) << "nothing goes out before 投稿";

    // A text after the table and categories containing an ampersand go with the post.
    form.get<QPlainTextEdit>("textAfterEdit")->setPlainText(QStringLiteral("以上です。"));
    type(form.edit("categoriesEdit"), QStringLiteral("競馬 & 予想"));
    post(dialog);
    EXPECT_EQ(form.label("stateLabel")->text(), QStringLiteral("下書きとして投稿しました。"));
    EXPECT_TRUE(platform.messages.empty());

    // The body is the table file's table, with the texts around it.
    ASSERT_EQ(postsSent().size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(postsSent()[0].body).object();
    const auto table = parseTableText(file);
    ASSERT_TRUE(table.has_value());
    // The content is blogBody of the table parsed from the file as written, with the account's
    // texts around it, wrapped in WordPress's HTML block marks. So the body follows the saved
    // file, not the window's boxes.
    EXPECT_EQ(sent.value(QLatin1String("content")).toString(),
              QStringLiteral("<!-- wp:html -->") + fromCore(blogBody(*table, "今週の予想です。", "以上です。")) +
                  QStringLiteral("<!-- /wp:html -->"));
    EXPECT_EQ(sent.value(QLatin1String("status")).toString(), QStringLiteral("draft"));
    EXPECT_EQ(sent.value(QLatin1String("title")).toString(), QStringLiteral("みなと特別出走表"));
    // Basic authorization: Base64 of "kisha:" followed by the stored secret.
    EXPECT_EQ(postsSent()[0].header("Authorization"), "Basic " + ("kisha:" + Password).toUtf8().toBase64());

    // Its address, opened by the button; the same post is not made twice.
    const QString address = server.url(QStringLiteral("/blog/wp-admin/post.php?post=42&action=edit")).toString();
    EXPECT_EQ(form.edit("addressEdit")->text(), address);
    // The open button hands the address to the platform, which records it in openedUrls.
    click(form.button("openButton"));
    EXPECT_EQ(platform.openedUrls, QStringList{address});
    EXPECT_FALSE(form.button("postButton")->isEnabled());
    EXPECT_EQ(form.button("cancelButton")->text(), QStringLiteral("閉じる"));
    // The account remembers its texts and is offered first next time.
    EXPECT_EQ(blogs.accounts.account(id)->textAfter, QStringLiteral("以上です。"));
    // The text typed after the table is saved on the account. The account becomes the last used.
    EXPECT_EQ(blogs.accounts.lastUsed(), id);
}

// Scheduling is possible on WordPress, but only for a moment still ahead.
TEST_F(BlogPostingTest, APostIsScheduledWhereThePlatformTakesAMomentAndNeverForAMomentPast)
{
    addAccount();
    ASSERT_FALSE(raceCardWritten().empty());
    BlogPostDialog* dialog = openPostDialog();
    ASSERT_NE(dialog, nullptr);
    const ControlsOf form = dialogUi(dialog);
    auto* schedule = form.get<QRadioButton>("scheduleButton");
    auto* moment = form.get<QDateTimeEdit>("scheduleEdit");
    EXPECT_TRUE(schedule->isEnabled());
    EXPECT_FALSE(moment->isEnabled()) << "only once 予約 is chosen";
    click(schedule);
    EXPECT_TRUE(moment->isEnabled());

    // A minute in the past is refused with a message before anything is sent.
    moment->setDateTime(QDateTime::currentDateTime().addSecs(-60));
    click(form.button("postButton"));
    EXPECT_EQ(lastMessage(), scheduleInThePastText());
    EXPECT_TRUE(postsSent().isEmpty());

    // Two days ahead at 9:30 local time. The post goes with status future and date_gmt as the same
    // moment in UTC, to the second.
    const QDateTime at(QDate::currentDate().addDays(2), QTime(9, 30));
    moment->setDateTime(at);
    post(dialog);
    ASSERT_EQ(postsSent().size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(postsSent()[0].body).object();
    EXPECT_EQ(sent.value(QLatin1String("status")).toString(), QStringLiteral("future"));
    EXPECT_EQ(sent.value(QLatin1String("date_gmt")).toString(), at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    EXPECT_TRUE(form.label("stateLabel")->text().startsWith(QStringLiteral("予約投稿しました")));
}

TEST_F(BlogPostingTest, APlatformTheProgramDoesNotScheduleOnGreysTheChoiceAndSaysWhy)
{
    // The はてなブログ account is made the last used, so the dialog opens on it.
    blogs.accounts.setLastUsed(addAccount(true, &HatenaPlatform));
    ASSERT_FALSE(raceCardWritten().empty());
    BlogPostDialog* dialog = openPostDialog();
    ASSERT_NE(dialog, nullptr);
    auto* schedule = dialogUi(dialog).get<QRadioButton>("scheduleButton");
    EXPECT_FALSE(schedule->isEnabled());
    // The reason is given in the tooltip and, in the same words, as the accessible description, so
    // a screen reader tells it too.
    EXPECT_EQ(schedule->toolTip(), scheduleNotTakenText(QStringLiteral("はてなブログ")));
    EXPECT_EQ(schedule->accessibleDescription(), schedule->toolTip());
}

TEST_F(BlogPostingTest, ASecretNotStoredIsAskedForAtEachPostAndNeverKept)
{
    struct Case {
        const char* what;
        bool storeAvailable;
        QString note;
    };
    // Two ways of having no stored secret: the store is there but holds none, or there is no store
    // at all. Each gives its own note under the secret box.
    const Case cases[] = {
        {"not stored", true, QStringLiteral("アプリケーションパスワードは保管されていません。投稿のたびに入れて下さい。")},
        {"no store", false, QStringLiteral("パスワードを保管する場所（キーリング）がありません。アプリケーションパスワードは投稿のたびに入れて下さい。")},
    };
    // The account is saved without its secret.
    addAccount(false);
    raceCardWritten();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the store's availability and clears requests and messages, so its counts
        // are its own.
        blogs.secrets.available = c.storeAvailable;
        server.requests.clear();
        platform.messages.clear();
        BlogPostDialog* dialog = openPostDialog();
        ASSERT_NE(dialog, nullptr);
        const ControlsOf form = dialogUi(dialog);
        EXPECT_TRUE(form.edit("secretEdit")->isVisibleTo(dialog));
        EXPECT_EQ(form.caption("secretNote")->text(), c.note);

        // With the secret box empty, posting stops at a message and sends nothing.
        click(form.button("postButton"));
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, QStringLiteral("「アプリケーションパスワード」を入れて下さい。"));
        EXPECT_TRUE(server.requests.isEmpty());

        type(form.edit("secretEdit"), QStringLiteral("typed pass"));
        post(dialog);
        EXPECT_EQ(form.label("stateLabel")->text(), QStringLiteral("下書きとして投稿しました。"));
        ASSERT_EQ(postsSent().size(), 1);
        // The typed secret, not a stored one, goes in the authorization.
        EXPECT_EQ(postsSent()[0].header("Authorization"), "Basic " + QByteArray("kisha:typed pass").toBase64());
        EXPECT_TRUE(blogs.secrets.secrets.empty()) << "a typed secret is not kept";
        dialog->close();
        // The closing is given its events before the next case opens the dialog again.
        QApplication::processEvents();
    }
}

TEST_F(BlogPostingTest, AFailureIsToldAndTheFormStaysForAnotherTry)
{
    struct Case {
        const char* what;
        QString route;
        HttpResponse answer;
        bool publish;
        BlogError error;
    };
    // A 401 on the login check, and a 403 on the post when 公開 is chosen. Each must be told as
    // blogPostMessage words it, with the site's own words, ending in 記事は投稿していません。
    const Case cases[] = {
        {"a wrong password", QStringLiteral("wp/v2/users/me"),
         json(401, R"({"code":"incorrect_password","message":"The provided password is an invalid application password.","data":{"status":401}})"),
         false, BlogError::said(BlogError::Why::wrongPassword, 401, QStringLiteral("The provided password is an invalid application password."))},
        {"an author's 公開", QStringLiteral("wp/v2/posts"),
         json(403, R"({"code":"rest_cannot_publish","message":"Sorry, you are not allowed to publish posts as this user.","data":{"status":403}})"),
         true, BlogError::said(BlogError::Why::noRight, 403, QStringLiteral("Sorry, you are not allowed to publish posts as this user."))},
    };
    addAccount();
    raceCardWritten();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
            return route == c.route ? std::optional(c.answer) : std::nullopt;
        };
        platform.messages.clear();
        BlogPostDialog* dialog = openPostDialog();
        ASSERT_NE(dialog, nullptr);
        const ControlsOf form = dialogUi(dialog);
        if (c.publish)
            click(form.get<QRadioButton>("publishButton"));
        post(dialog);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, blogPostMessage(c.error, &WordPressPlatform, c.publish));
        EXPECT_TRUE(platform.messages[0].text.contains(c.error.serverWords));
        EXPECT_TRUE(platform.messages[0].text.endsWith(QStringLiteral("記事は投稿していません。")));
        // A failure is shown with the stop icon.
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);
        EXPECT_EQ(form.label("stateLabel")->text(), QStringLiteral("投稿できませんでした。"));
        // The form stays enabled, so the user can try again without filling it anew.
        EXPECT_TRUE(form.button("postButton")->isEnabled());
        EXPECT_TRUE(form.edit("titleEdit")->isEnabled());
        dialog->close();
        QApplication::processEvents();
    }
}

TEST_F(BlogPostingTest, ACancelSaysWhetherThePostMayHaveBeenMade)
{
    struct Case {
        const char* what;
        QString quietRoute;
        QString state;
        bool told;
    };
    // Silence at the login means nothing was posted, so cancelling just says so. Silence at the
    // post means the post may have been made, so the state says it is not known and the user is
    // also told in a message.
    const Case cases[] = {
        {"during the login", QStringLiteral("wp/v2/users/me"), QStringLiteral("投稿を中止しました。記事は投稿していません。"), false},
        {"during the post", QStringLiteral("wp/v2/posts"), QStringLiteral("投稿できたかどうか分かりません。"), true},
    };
    addAccount();
    raceCardWritten();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wordpress.override = [&](const QString& route, const HttpRequest&) -> std::optional<HttpResponse> {
            if (route != c.quietRoute)
                return std::nullopt;
            HttpResponse quiet;
            quiet.manner = HttpResponse::Manner::never;
            return quiet;
        };
        platform.messages.clear();
        BlogPostDialog* dialog = openPostDialog();
        ASSERT_NE(dialog, nullptr);
        const ControlsOf form = dialogUi(dialog);
        click(form.button("postButton"));
        // The cancel is pressed only after the silent route has been reached, so each case cancels
        // at the step it names.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::any_of(server.requests.begin(), server.requests.end(),
                               [&](const HttpRequest& r) { return r.url().path().endsWith(c.quietRoute); });
        }));
        EXPECT_FALSE(form.edit("titleEdit")->isEnabled()) << "nothing changes while it posts";
        ASSERT_EQ(form.button("cancelButton")->text(), QStringLiteral("中止(&C)"));
        QTest::qWait(200);  // the whole request has gone out
        click(form.button("cancelButton"));
        EXPECT_EQ(form.label("stateLabel")->text(), c.state);
        // A message comes only in the case where the post may have been made.
        EXPECT_EQ(platform.messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("記事ができたかどうか分かりません。")));
        }
        EXPECT_TRUE(dialog->isVisible()) << "the form stays to say how it ended";
        dialog->close();
        QApplication::processEvents();
    }
}

// The account form changes with the kind of blog. Saving is refused for a missing blog id and for
// a plain http address. A saved secret goes to the store under a readable name. Without a store
// the account is kept but its secret is not. Removing an account also removes its secret.
TEST_F(BlogPostingTest, AccountsAreKeptWithTheirSecretsInTheStoreAndRemovedWithThem)
{
    window->findChild<QAction*>(QStringLiteral("blogAccountsAction"))->trigger();
    QWidget* dialog = window->findChild<QWidget*>(QStringLiteral("blogAccountsDialog"));
    ASSERT_NE(dialog, nullptr);
    const ControlsOf form(*dialog);

    // The boxes follow the kind of blog.
    QComboBox* kind = form.combo("kindCombo");
    kind->setCurrentIndex(kind->findText(QStringLiteral("はてなブログ")));
    // setCurrentIndex does not emit activated, and the form follows the kind on activated, so the
    // signal is emitted here by hand.
    emit kind->activated(kind->currentIndex());
    EXPECT_EQ(form.caption("userCaption")->text(), QStringLiteral("はてな ID(&U)"));
    EXPECT_EQ(form.caption("secretCaption")->text(), QStringLiteral("API キー(&W)"));
    EXPECT_TRUE(form.combo("authCombo")->isVisibleTo(dialog));
    EXPECT_TRUE(form.caption("whereLabel")->text().contains(QStringLiteral("詳細設定")));
    type(form.edit("userEdit"), QStringLiteral("harmona"));
    // はてなブログ needs a blog id. Saving without one is refused, naming the box.
    click(form.button("saveButton"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("「ブログ ID」を入れて下さい。"));

    kind->setCurrentIndex(kind->findText(QStringLiteral("WordPress")));
    emit kind->activated(kind->currentIndex());
    EXPECT_FALSE(form.edit("blogIdEdit")->isVisibleTo(dialog));
    EXPECT_FALSE(form.combo("authCombo")->isVisibleTo(dialog));
    type(form.edit("addressEdit"), QStringLiteral("http://example.jp/"));
    type(form.edit("userEdit"), QStringLiteral("kisha"));
    type(form.edit("secretEdit"), Password);
    click(form.button("saveButton"));
    ASSERT_EQ(platform.messages.size(), 2u);
    // A plain http address is refused with the not-encrypted message, and no account is saved.
    EXPECT_EQ(platform.messages[1].text, blogAddressMessage(AddressProblem::notEncrypted, QStringLiteral("http://example.jp/")));
    EXPECT_TRUE(blogs.accounts.accounts().isEmpty());

    type(form.edit("addressEdit"), QStringLiteral("example.jp"));  // https taken for granted
    click(form.button("saveButton"));
    (void)QTest::qWaitFor([&] { return !blogs.secrets.secrets.empty(); });
    ASSERT_EQ(blogs.accounts.accounts().size(), 1);
    (void)QTest::qWaitFor([&] { return !blogs.accounts.accounts()[0].secretKey.isEmpty(); });
    const BlogAccount saved = blogs.accounts.accounts()[0];
    // https is added and the trailing slash dropped. With no name typed, the name is the host.
    EXPECT_EQ(saved.address, QStringLiteral("https://example.jp"));
    EXPECT_EQ(saved.name, QStringLiteral("example.jp"));
    // Kept under a name the desktop's list of passwords shows: the program, the account and its id.
    EXPECT_EQ(saved.secretKey, QStringLiteral("ハルモナ - example.jp（kisha@example.jp）- ") + saved.id);
    EXPECT_EQ(blogs.secrets.secrets[saved.secretKey], Password);
    EXPECT_EQ(blogs.secrets.secrets.size(), 1u);
    EXPECT_EQ(form.label("stateLabel")->text(), QStringLiteral("保存しました。アプリケーションパスワードはキーリングに保管しました。"));
    EXPECT_EQ(form.get<QListWidget>("accountList")->currentItem()->text(), QStringLiteral("example.jp（WordPress）"));
    EXPECT_TRUE(form.edit("secretEdit")->text().isEmpty()) << "a secret is never shown again";

    // Without a secret store the account is kept, its secret is not, and the user is told.
    blogs.secrets.available = false;
    type(form.edit("secretEdit"), QStringLiteral("new pass"));
    click(form.button("saveButton"));
    (void)QTest::qWaitFor([&] { return platform.messages.size() == 3u; });
    ASSERT_EQ(platform.messages.size(), 3u);
    EXPECT_EQ(platform.messages[2].text, secretNotKeptMessage({SecretOutcome::Status::noStore, {}, {}}, &WordPressPlatform));
    // The secret stored earlier is left as it was, not replaced by the new one.
    EXPECT_EQ(blogs.secrets.secrets[saved.secretKey], Password);
    blogs.secrets.available = true;

    // Removed after the question, with its secret.
    platform.answerMessage(MessageAnswer::Yes);
    click(form.button("removeButton"));
    (void)QTest::qWaitFor([&] { return blogs.secrets.secrets.empty(); });
    EXPECT_TRUE(blogs.accounts.accounts().isEmpty());
    EXPECT_TRUE(blogs.secrets.secrets.empty());
    // The question offers Yes and No, with No as the default.
    EXPECT_EQ(platform.messages[3].buttons, MessageButtons::YesNoDefaultNo);
}

// A secret kept before secrets were named (under the account's bare id) is still read; saved again, it is
// kept under its name and the bare id's entry goes.
TEST_F(BlogPostingTest, ASecretKeptUnderItsIdAloneIsReadAndNamedWhenSavedAgain)
{
    const QString id = addAccount();
    window->findChild<QAction*>(QStringLiteral("blogAccountsAction"))->trigger();
    QWidget* dialog = window->findChild<QWidget*>(QStringLiteral("blogAccountsDialog"));
    ASSERT_NE(dialog, nullptr);
    const ControlsOf form(*dialog);
    form.get<QListWidget>("accountList")->setCurrentRow(0);
    // The placeholder says a secret is stored once the store has been read for this account, where
    // addAccount stored it under the bare id.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.edit("secretEdit")->placeholderText().contains(QStringLiteral("保管してあります")); }));
    type(form.edit("secretEdit"), QStringLiteral("new pass"));
    click(form.button("saveButton"));
    // Saving again removes the bare id's entry; the test waits until that entry is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !blogs.secrets.secrets.count(id); }));
    const BlogAccount saved = *blogs.accounts.account(id);
    // Exactly one entry is left, under the new name, holding the secret typed now.
    EXPECT_EQ(blogs.secrets.secrets, (std::map<QString, QString>{{saved.secretKey, QStringLiteral("new pass")}}));
    // The name holds the account's name and user@host, the host being the loopback server's.
    EXPECT_TRUE(saved.secretKey.startsWith(QStringLiteral("ハルモナ - 予想ブログ（kisha@127.0.0.1）- ")));
}

TEST_F(BlogPostingTest, ADayGoesAsOnePostAndItsResultsGoIntoIt)
{
    addAccount();
    QString& held = keepPosts();
    const std::vector<CardRunner> runners = {{"アオイ", "◎○▲△－"}, {"ベニ", "○◎△▲－"}};
    // 2R is written before 1R. The list must still put 1R first.
    TempDir::write(dir.file("2R"), raceCardBytes("2R", runners));
    TempDir::write(dir.file("1R"), raceCardBytes("1R", runners));
    TempDir::write(dir.file("1R結果"), resultsBytes("1R", {{"アオイ", "7.8"}, {"ベニ", "2.1"}}));
    // 3R is cut to its first 80 bytes, so it cannot be read.
    TempDir::write(dir.file("3R"), raceCardBytes("3R", runners).substr(0, 80));  // cut short

    auto* day = openDayWindow();
    ASSERT_NE(day, nullptr);
    const ControlsOf form(*day);
    auto* list = form.get<QTreeWidget>("tableList");
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    };
    // Races come in order, each race's results after its card, and the unreadable table last.
    ASSERT_EQ(names(), (QStringList{QStringLiteral("1R"), QStringLiteral("1R結果"), QStringLiteral("2R"), QStringLiteral("3R")}));
    EXPECT_FALSE(list->topLevelItem(3)->flags() & Qt::ItemIsEnabled) << "an unreadable table is greyed";
    EXPECT_FALSE(list->topLevelItem(3)->text(3).isEmpty()) << "with its reason";
    // Readable tables start ticked.
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);

    // The order changed by hand; the clipboard in that order.
    list->setCurrentItem(list->topLevelItem(2));
    // With 2R current, up swaps it with 1R結果: 1R, 1R結果, 2R becomes 1R, 2R, 1R結果.
    click(form.button("upButton"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1R"), QStringLiteral("2R"), QStringLiteral("1R結果"), QStringLiteral("3R")}));
    click(form.button("copyButton"));
    // The clipboard follows the list's order, not the order the files were written in.
    EXPECT_LT(platform.clipboardHtml.indexOf(QStringLiteral("<h2>2R</h2>")), platform.clipboardHtml.indexOf(QStringLiteral("<h2>1R結果</h2>")));

    // A picture a table, in a folder of the day's own.
    click(form.button("picturesButton"));
    // Three pictures: the three readable tables. The greyed 3R makes none.
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("画像を 3 枚、フォルダ「"))) << lastMessage().toStdString();
    const QStringList folders = QDir(QString::fromStdString(dir.path())).entryList({QStringLiteral("* 画像")}, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].endsWith(QStringLiteral("日 出走表 画像")));
    EXPECT_EQ(QDir(QString::fromStdString(dir.path()) + QLatin1Char('/') + folders[0]).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("1R.png"), QStringLiteral("1R結果.png"), QStringLiteral("2R.png")}));
    platform.messages.clear();

    // The race cards alone go as one post, and each race is remembered with it.
    list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    postDayFrom(day);
    // racePartId marks each race's part in the body, one id for the card and another for the
    // results. After the first post only the cards' parts are there.
    EXPECT_TRUE(held.contains(fromCore(racePartId("1R", false))));
    EXPECT_TRUE(held.contains(fromCore(racePartId("2R", false))));
    EXPECT_FALSE(held.contains(fromCore(racePartId("1R", true))));

    // The results, ticked again, go into that post under their race's card.
    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Ticked results are added to the post already made, as an update of post 42 rather than a new
    // post.
    click(form.button("resultsButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.label("stateLabel")->text().contains(QStringLiteral("追加しました")); }, 10000));
    EXPECT_EQ(form.label("stateLabel")->text(), QStringLiteral("ブログの記事 1 件に結果を追加しました。"));
    const qsizetype results = held.indexOf(fromCore(racePartId("1R", true)));
    // The results part lies after its race's card and before the next race's heading.
    EXPECT_GT(results, held.indexOf(fromCore(racePartId("1R", false))));
    EXPECT_LT(results, held.indexOf(QStringLiteral("<h3>2R</h3>")));
    EXPECT_TRUE(platform.messages.empty()) << lastMessage().toStdString();
}

// A whole day from the table folder: twelve races, written last to first, make one page, one set of
// pictures and one post in race order; then each race's results go into that post as they are written.
TEST_F(BlogPostingTest, ADayOfTwelveRacesMakesOnePageOneSetOfPicturesAndOnePostThatTakesEachResultsAsWritten)
{
    addAccount();
    QString& held = keepPosts();
    const std::vector<CardRunner> runners = {{"アオイ", "◎○▲△－"}, {"ベニ", "○◎△▲－"}};
    QStringList races;
    for (int race = 1; race <= 12; ++race)
        races << QStringLiteral("%1R").arg(race);
    // Races are written from last to first, yet 10R to 12R must list after 9R. So the day orders
    // races by number, not as text, and not by time of writing.
    for (qsizetype i = races.size() - 1; i >= 0; --i)
        TempDir::write(dir.file(races[i].toStdString()), raceCardBytes(races[i].toStdString(), runners));

    auto* day = openDayWindow();
    ASSERT_NE(day, nullptr);
    const ControlsOf form(*day);
    auto* list = form.get<QTreeWidget>("tableList");
    QStringList listed;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        listed << list->topLevelItem(i)->text(0);
    ASSERT_EQ(listed, races);

    // The save box is scripted to answer with day.html in the temporary folder.
    platform.answerSave(QString::fromStdString(dir.file("day.html")));
    click(form.button("pageButton"));
    const std::string page = TempDir::read(dir.file("day.html"));
    size_t at = 0;
    for (const QString& race : races) {
        // Each heading is searched for from the one before it, so the page must be in race order.
        const size_t heading = page.find("<h2>" + race.toStdString() + "</h2>", at);
        ASSERT_NE(heading, std::string::npos) << race.toStdString() << " after the race before it";
        at = heading;
    }

    click(form.button("picturesButton"));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("画像を 12 枚、フォルダ「"))) << lastMessage().toStdString();
    platform.messages.clear();

    postDayFrom(day);
    ASSERT_EQ(postsSent().size(), 1) << "one post for the day";
    for (const QString& race : races)
        EXPECT_TRUE(held.contains(fromCore(racePartId(race.toStdString(), false)))) << race.toStdString();

    // Each turn writes one more race's results and adds them to the day's post.
    for (qsizetype written = 0; written < races.size(); ++written) {
        const std::string race = races[written].toStdString();
        TempDir::write(dir.file(race + "結果"), resultsBytes(race, {{"アオイ", "7.8"}, {"ベニ", "2.1"}}));
        click(form.button("nextDayButton"));  // and back: the day listed again, with the new results
        click(form.button("previousDayButton"));
        click(form.button("resultsButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.label("stateLabel")->text().contains(QStringLiteral("追加しました")); }, 10000));
        EXPECT_EQ(form.label("stateLabel")->text(), QStringLiteral("ブログの記事 1 件に結果を追加しました。"));
        // Exactly the races whose results are written so far have a results part in the post.
        for (qsizetype r = 0; r < races.size(); ++r)
            EXPECT_EQ(held.contains(fromCore(racePartId(races[r].toStdString(), true))), r <= written) << race << ": " << r;
    }
    // 11R's results part lies between 11R's card and 12R's heading, so later results did not move
    // earlier ones.
    const qsizetype lastResults = held.indexOf(fromCore(racePartId("11R", true)));
    EXPECT_GT(lastResults, held.indexOf(fromCore(racePartId("11R", false))));
    EXPECT_LT(lastResults, held.indexOf(QStringLiteral("<h3>12R</h3>")));
    EXPECT_EQ(postsSent().size(), 1) << "the results went into the day's post, never a new one";
    EXPECT_TRUE(platform.messages.empty()) << lastMessage().toStdString();
}

TEST_F(BlogPostingTest, TheDayWindowIsWorkedByKeyboardAlone)
{
    const std::vector<CardRunner> runners = {{"アオイ", "◎○▲△－"}};
    TempDir::write(dir.file("1R"), raceCardBytes("1R", runners));
    TempDir::write(dir.file("2R"), raceCardBytes("2R", runners));
    auto* day = openDayWindow();
    ASSERT_NE(day, nullptr);
    day->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(day));
    // Activation can lag behind qWaitForWindowActive, so the loop waits up to two seconds for the
    // day window to be the active one before keys go to it.
    for (int i = 0; i < 200 && QApplication::activeWindow() != day; ++i)
        QTest::qWait(10);
    const ControlsOf form(*day);
    auto* list = form.get<QTreeWidget>("tableList");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    // Space on the current item toggles its tick.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked) << "Space takes the tick off";
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    // A button's letter presses it as a click does, a moment later.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(day, Qt::Key_U, Qt::AltModifier);  // 上へ(&U)
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItem(0)->text(0) == QStringLiteral("2R"); }, 2000));
    QTest::keyClick(day, Qt::Key_N, Qt::AltModifier);  // 次の日(&N)
    // The next day has no tables, and the state label says so.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 0; }, 2000));
    EXPECT_EQ(form.label("stateLabel")->text(), QStringLiteral("この日に書いた表はありません。"));
    QTest::keyClick(day, Qt::Key_B, Qt::AltModifier);  // 前の日(&B)
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 2; }, 2000));
    // Nulled when the window is deleted, which is how closing by Esc is seen.
    QPointer<DayWindow> shown(day);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 2000)) << "Esc closes it";
}

TEST_F(BlogPostingTest, TheResultsWrittenInTheMainWindowGoIntoTheDaysPostOfTheirRace)
{
    addAccount();
    QString& held = keepPosts();
    TempDir::write(dir.file("1R"), raceCardBytes("1R", {{"アオイ", "◎◎◎◎◎"}, {"ベニ", "○○○○○"}}));
    auto* day = openDayWindow();
    ASSERT_NE(day, nullptr);
    postDayFrom(day);
    // The day's post is made first, so the main window's results have a post to go into.
    day->close();
    ASSERT_TRUE(held.contains(fromCore(racePartId("1R", false))));
    EXPECT_TRUE(platform.messages.empty()) << lastMessage().toStdString();
    platform.messages.clear();

    auto* add = window->findChild<QAction*>(QStringLiteral("resultsToBlogAction"));
    EXPECT_FALSE(add->isEnabled()) << "only for a results table";
    enterResults(QStringLiteral("1R"));
    ASSERT_TRUE(add->isEnabled());
    add->trigger();
    // Before the results table is written, adding is refused with a message.
    EXPECT_EQ(lastMessage(), resultsNotWrittenMessage());

    // With a winner confirmed and the table written, the results go into the day's post after 1R's
    // card.
    confirmWinner(QStringLiteral("アオイ"), 1);
    click("writeTableButton");
    platform.messages.clear();
    add->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.messages.empty(); }, 10000));
    EXPECT_EQ(lastMessage(), QStringLiteral("ブログの記事に結果を追加しました。"));
    EXPECT_GT(held.indexOf(fromCore(racePartId("1R", true))), held.indexOf(fromCore(racePartId("1R", false))));
}

TEST_F(BlogPostingTest, TheScoreboardGoesToTheBlogTooAndEachKindOffersWhatItTakes)
{
    BlogAccount hatena;
    hatena.kind = &HatenaPlatform;
    hatena.name = QStringLiteral("はてな");
    hatena.user = QStringLiteral("harmona");
    hatena.blogId = QStringLiteral("harmona.hatenablog.com");
    // A はてなブログ account with no stored secret, made the last used so the dialog opens on it.
    blogs.accounts.setLastUsed(blogs.accounts.save(hatena));
    window->findChild<QAction*>(QStringLiteral("scoreboardAction"))->trigger();
    auto* scoreboard = window->findChild<ScoreboardWindow*>();
    ASSERT_NE(scoreboard, nullptr);
    click(ControlsOf(*scoreboard).button("blogButton"));
    auto* dialog = scoreboard->findChild<BlogPostDialog*>();
    ASSERT_NE(dialog, nullptr);
    (void)QTest::qWaitFor([&] { return dialogUi(dialog).button("postButton")->isEnabled() || dialogUi(dialog).edit("secretEdit")->isVisible(); });
    const ControlsOf form = dialogUi(dialog);
    EXPECT_EQ(form.edit("titleEdit")->text(), QStringLiteral("予想成績　全期間　0 レース")) << "the table's own caption";
    EXPECT_EQ(form.combo("accountCombo")->currentText(), QStringLiteral("はてな（はてなブログ）"));
    EXPECT_TRUE(form.edit("categoriesEdit")->isEnabled());
    // For はてなブログ the tags box is off, and the secret is called an API key.
    EXPECT_FALSE(form.edit("tagsEdit")->isEnabled()) << "はてなブログ takes categories only";
    EXPECT_EQ(form.caption("secretCaption")->text(), QStringLiteral("API キー(&W)"));
}

TEST_F(BlogPostingTest, TheBlogWindowsStayWhileTheirBoxIsUpWhateverPressesTheirCloseButton)
{
    addAccount();
    raceCardWritten();
    struct Case {
        const char* what;
        const char* window;  // the member of the main window's menus that opens it
        // Fills in the dialog so that it raises a message box.
        std::function<void(const ControlsOf&)> showBox;
        const char* closeButton;
    };
    const Case cases[] = {
        {"ブログのアカウント…: a plain http address refused", "blogAccountsAction",
         [](const ControlsOf& form) {
             click(form.button("newButton"));
             type(form.edit("addressEdit"), QStringLiteral("http://example.jp/"));
             type(form.edit("userEdit"), QStringLiteral("kisha"));
             click(form.button("saveButton"));
         },
         "closeButton"},
        {"ブログのアカウント…: the question of 削除…", "blogAccountsAction",
         [this](const ControlsOf& form) {
             form.get<QListWidget>("accountList")->setCurrentRow(0);
             platform.answerMessage(MessageAnswer::No);
             click(form.button("removeButton"));
         },
         "closeButton"},
        {"ブログに投稿…: a title missing", "blogPostAction",
         [](const ControlsOf& form) {
             type(form.edit("titleEdit"), QString());
             click(form.button("postButton"));
         },
         "cancelButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.clear();
        QPointer<QDialog> dialog;
        if (c.window == std::string_view("blogPostAction")) {
            dialog = openPostDialog();
        } else {
            window->findChild<QAction*>(QLatin1String(c.window))->trigger();
            dialog = window->findChild<QDialog*>(QStringLiteral("blogAccountsDialog"));
        }
        ASSERT_TRUE(dialog);
        const ControlsOf form(*dialog);
        // While the box is up, the dialog's close button is pressed as a screen reader would press
        // it, behind the modal box. The dialog must survive this and stay shown.
        platform.whileNextBoxIsUp([&] { pressAsScreenReader(form.button(c.closeButton)); });
        c.showBox(form);
        ASSERT_EQ(platform.messages.size(), 1u);
        ASSERT_TRUE(dialog) << "freed beneath its box";
        EXPECT_TRUE(dialog->isVisible());
        // Answered, the box no longer holds the close back.
        pressAsScreenReader(form.button(c.closeButton));
        // Deferred deletions are run now, so that a close after the box has been answered shows up
        // as the QPointer going null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
    }
}

namespace {

// An error from updating a post, not from making a new one. maybePosted records whether the post
// may have changed on the blog.
BlogError updateError(BlogError::Why why, bool mayHaveChanged)
{
    BlogError e(why);
    e.ofUpdate = true;
    return e.maybePosted(mayHaveChanged);
}

}  // namespace

TEST(BlogMessages, EachFaultOfAServerIsWordedForWhatHappened)
{
    struct Case {
        const char* what;
        BlogError error;
        QString says;
        QString neverSays;
    };
    // An http address elsewhere, used both as an address the site names and as a redirect target.
    const QString elsewhere = QStringLiteral("http://example.jp/wp-json/");
    const Case cases[] = {
        {"a plain-http API named by the site", BlogError(BlogError::Why::notEncrypted, elsewhere).from(BlogError::From::answer),
         QStringLiteral("投稿の窓口としてこのアドレスを示しました"), QStringLiteral("転送")},
        {"a redirect to plain http", BlogError(BlogError::Why::notEncrypted, elsewhere).from(BlogError::From::redirect),
         QStringLiteral("このアドレスへ転送しようとしました"), QStringLiteral("示しました")},
        {"a redirect to another site", BlogError(BlogError::Why::otherSite, elsewhere).from(BlogError::From::redirect),
         QStringLiteral("別のサイト「http://example.jp/wp-json/」へ転送しようとしました"), QString()},
        {"an API named on another site", BlogError(BlogError::Why::otherSite, elsewhere).from(BlogError::From::answer),
         QStringLiteral("投稿の窓口として別のサイト「http://example.jp/wp-json/」を示しました"), QString()},
        {"an answer without words", BlogError::said(BlogError::Why::notTheInterface, 200, {}),
         QStringLiteral("ブログからの返事には、説明がありませんでした（HTTP 200）。"), QStringLiteral("返事：（")},
        {"a fault with words", BlogError::fault(BlogError::Why::refused, 4, QStringLiteral("Too many parameters.")),
         QStringLiteral("ブログからの返事：Too many parameters.（エラー番号 4）"), QString()},
        {"a connection closed before the answer", BlogError(BlogError::Why::cutOff, QStringLiteral("Connection closed")),
         QStringLiteral("返事の途中で接続を切りました"), QStringLiteral("つながりませんでした")},
        {"an answer too large", BlogError::said(BlogError::Why::tooLarge, 200, {}), QStringLiteral("大きすぎる"),
         QStringLiteral("説明がありませんでした")},
        {"an answer too deep", BlogError::said(BlogError::Why::tooDeep, 200, {}), QStringLiteral("入れ子が深すぎる"),
         QStringLiteral("説明がありませんでした")},
        // An update of a post says that the post is as it was, not that nothing was posted.
        {"a post deleted on the blog", updateError(BlogError::Why::postGone, false),
         QStringLiteral("ブログにその記事がありません（削除されたか、ゴミ箱に入っています）。新しく投稿して下さい。\n\n記事は書き換えていません。"),
         QStringLiteral("投稿していません")},
        {"the race taken out of the post", updateError(BlogError::Why::partGone, false),
         QStringLiteral("このレースの出走表がなくなっています"), QStringLiteral("投稿していません")},
        {"the post changed meanwhile", updateError(BlogError::Why::conflict, false),
         QStringLiteral("ブログで記事が変わりました。もう一度やり直して下さい。"), QString()},
        {"an update on a platform the program does not update on", updateError(BlogError::Why::cannotUpdate, false),
         QStringLiteral("WordPress の記事に結果を追加することはできません。"), QString()},
        {"a post whose status nobody can tell", updateError(BlogError::Why::statusUnknown, false),
         QStringLiteral("公開されているか下書きかが、ブログの返事からも記録からも分からない"), QStringLiteral("投稿していません")},
        {"an update cut off after it went out", updateError(BlogError::Why::timeout, true),
         QStringLiteral("記事が書き換わったかどうか分かりません"), QStringLiteral("記事ができたかどうか")},
    };
    // Every case is worded for WordPress, with 公開 not chosen.
    for (const Case& c : cases) {
        const QString text = blogPostMessage(c.error, &WordPressPlatform, false);
        EXPECT_TRUE(text.contains(c.says)) << c.what << ": " << text.toStdString();
        if (!c.neverSays.isEmpty()) {
            EXPECT_FALSE(text.contains(c.neverSays)) << c.what << ": " << text.toStdString();
        }
    }
}

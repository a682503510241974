/*
 * Defines a blog platform for the tests alone. Its poster sends the post as one JSON request with
 * the secret as a bearer token, then takes the post's id and link from the JSON answer. The
 * registry row ties the platform's id to that poster's factory and to an address reader that trims
 * and strictly parses what was typed. registerTestPlatform adds the row only when no platform with
 * that id is registered yet.
 */
#include "tests/net/TestPlatform.h"

#include "net/BlogAccount.h"
#include "net/BlogPoster.h"

#include <QJsonObject>

namespace harmona::testing_support {

namespace {

// POST {"title", "content", "draft"} to the account's address with a bearer token; the answer
// {"id", "link"} is the post.
class TestJsonPoster : public BlogPoster {
public:
    using BlogPoster::BlogPoster;

    void start() override
    {
        const QUrl address = interfaceAddress(m_account);
        // When addressIsSafe refuses the address, nothing is sent; the tests expect notEncrypted
        // for plain http to a host other than the loopback.
        if (!addressIsSafe(address))
            return;
        // draft is the opposite of publish, so a post not meant to be published goes out with
        // draft true.
        const QJsonObject body{{QStringLiteral("title"), m_post.title},
                               {QStringLiteral("content"), m_post.body},
                               {QStringLiteral("draft"), !m_post.publish}};
        Exchange e(PostStep::posting, blogRequest(address), "POST", QJsonDocument(body).toJson(QJsonDocument::Compact));
        e.makesThePost = true;
        e.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        e.request.setRawHeader("Authorization", "Bearer " + m_secret.toUtf8());
        send(std::move(e), [this](const Answer& a) {
            // Any status outside 200–299 becomes an error from the status and the server's words;
            // in the tests a 401 becomes wrongPassword.
            if (a.status < 200 || a.status >= 300) {
                fail(errorOf(a, serverWordsOf(a.body)));
                return;
            }
            // A success status whose body is not JSON fails as notTheInterface, marked as maybe
            // posted because the server accepted the request.
            const auto json = readJson(a, BlogError::said(BlogError::Why::notTheInterface, a.status, {}).maybePosted(true));
            if (!json)
                return;
            PostedEntry entry;
            entry.id = json->object().value(QLatin1String("id")).toString();
            entry.address = QUrl(json->object().value(QLatin1String("link")).toString());
            // published echoes what was asked for; the answer says nothing about it.
            entry.published = m_post.publish;
            succeed(entry);
        });
    }
};

BlogPoster* makeTestJsonPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                               QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent)
{
    return new TestJsonPoster(account, secret, post, network, timeout, parent);
}

QUrl typedAddress(const BlogAccount& account)
{
    return QUrl(account.address.trimmed(), QUrl::StrictMode);
}

}  // namespace

const BlogPlatform TestJsonPlatform{
    QStringLiteral("test-json"),
    QStringLiteral("試験のブログ"),
    {QStringLiteral("投稿のアドレス"), QStringLiteral("ユーザー名"), {}, QStringLiteral("トークン"),
     QStringLiteral("試験のブログの設定にあるトークンです。"), QStringLiteral("http://127.0.0.1/posts"), {}},
    {},
    true,
    false,
    false,
    false,
    {},
    typedAddress,
    makeTestJsonPoster,
};

void registerTestPlatform()
{
    if (!blogPlatformOf(TestJsonPlatform.id))
        addBlogPlatform(TestJsonPlatform);
}

}  // namespace harmona::testing_support

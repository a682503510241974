// WordPress through its REST API (wp/v2), with an application password over Basic authentication.
//
// The steps: the site's page names the API's root in a Link header (rel="https://api.w.org/"), whatever its
// permalinks; the user is checked (users/me) so that a wrong password is told before anything else; each
// category is looked up by name (an author may not make categories, so an unknown one is an error) and each
// tag looked up or made; then the post, in one request, as a Custom HTML block so that WordPress adds no
// paragraphs inside the table.
#include "net/BlogAccount.h"
#include "net/BlogPoster.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace harmona {

namespace {

// The root the Link header names, if any: <https://example.jp/wp-json/>; rel="https://api.w.org/".
QUrl apiRootOf(const QByteArray& links, const QUrl& base)
{
    for (const QByteArray& link : links.split(',')) {
        const int open = link.indexOf('<');
        const int close = link.indexOf('>', open + 1);
        if (open < 0 || close < 0 || !link.mid(close).contains("rel=\"https://api.w.org/\""))
            continue;
        return base.resolved(QUrl(QString::fromUtf8(link.mid(open + 1, close - open - 1))));
    }
    return {};
}

class WordPressPoster : public BlogPoster {
public:
    using BlogPoster::BlogPoster;

    void start() override
    {
        m_site = interfaceAddress(m_account);
        if (!addressIsSafe(m_site))
            return;
        send(Exchange(PostStep::connecting, blogRequest(m_site)), [this](const Answer& a) { onSitePage(a); });
    }

private:
    // The address of a route under the API's root, whether the root is a path (…/wp-json/) or a query
    // (…/?rest_route=/, for sites without pretty permalinks).
    QUrl route(const QString& path, const QList<std::pair<QString, QString>>& query = {}) const
    {
        QUrl url = m_root;
        QUrlQuery q(url);
        if (q.hasQueryItem(QStringLiteral("rest_route"))) {
            q.removeQueryItem(QStringLiteral("rest_route"));
            q.addQueryItem(QStringLiteral("rest_route"), QLatin1Char('/') + path);
        } else {
            QString base = url.path();
            if (!base.endsWith(QLatin1Char('/')))
                base += QLatin1Char('/');
            url.setPath(base + path);
        }
        for (const auto& [key, value] : query)
            q.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(q);
        return url;
    }

    QNetworkRequest signedRequest(const QUrl& url) const
    {
        QNetworkRequest request = blogRequest(url);
        // Application passwords are shown in groups of four; WordPress takes them with or without blanks.
        const QByteArray token = (m_account.user + QLatin1Char(':') + m_secret).toUtf8().toBase64();
        request.setRawHeader("Authorization", "Basic " + token);
        return request;
    }

    Exchange jsonExchange(PostStep step, const QUrl& url, const QByteArray& verb = "GET", const QJsonObject& body = {})
    {
        Exchange e(step, signedRequest(url), verb);
        if (verb != "GET") {
            e.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
            e.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        }
        return e;
    }

    // A JSON answer of the API, or the error it stands for.
    std::optional<QJsonDocument> jsonOf(const Answer& a)
    {
        if (a.status < 200 || a.status >= 300) {
            BlogError e = errorOf(a, serverWordsOf(a.body));
            if (e.why == BlogError::Why::notFound && !QJsonDocument::fromJson(a.body.left(64 * 1024)).isObject())
                e.why = BlogError::Why::notTheInterface;  // no API there at all
            fail(e);
            return std::nullopt;
        }
        return readJson(a, BlogError::said(BlogError::Why::notTheInterface, a.status, serverWordsOf(a.body)));
    }

    void onSitePage(const Answer& a)
    {
        m_root = apiRootOf(a.header("Link"), a.url);
        if (!m_root.isEmpty()) {
            // The password goes with every request from here on: only to the account's own site, encrypted.
            if (!addressIsSafe(m_root, BlogError::From::answer))
                return;
            checkLogin();
            return;
        }
        if (a.status >= 500) {
            fail(errorOf(a, serverWordsOf(a.body)));
            return;
        }
        // A site whose pages do not say where the API is (a cache that drops headers): the usual root.
        QUrl guess = m_site;
        guess.setQuery(QStringLiteral("rest_route=/"));
        send(Exchange(PostStep::connecting, blogRequest(guess)), [this, guess](const Answer& index) {
            const auto read = readJson(index, BlogError::said(BlogError::Why::notTheInterface, index.status, {}));
            if (!read)
                return;
            const QJsonObject json = read->object();
            if (index.status != 200 || !json.value(QLatin1String("namespaces")).toArray().contains(QLatin1String("wp/v2"))) {
                fail(BlogError::said(BlogError::Why::notTheInterface, index.status, {}));
                return;
            }
            m_root = guess;
            checkLogin();
        });
    }

    void checkLogin()
    {
        send(jsonExchange(PostStep::checkingLogin, route(QStringLiteral("wp/v2/users/me"), {{QStringLiteral("context"), QStringLiteral("edit")}})),
             [this](const Answer& a) {
                 if (a.status == 401 || a.status == 403) {  // WordPress answers a wrong password with either
                     BlogError e = errorOf(a, serverWordsOf(a.body));
                     e.why = BlogError::Why::wrongPassword;
                     fail(e);
                     return;
                 }
                 if (!jsonOf(a))
                     return;
                 if (m_post.updateId.isEmpty())
                     nextCategory();
                 else
                     readPost([this](const QJsonObject& post) { changePost(post); });
             });
    }

    // The id of the blog's term of `taxonomy` ("categories", "tags") with the name, or nullopt; the name
    // compared as the user sees it, whatever its case.
    void findTerm(const QString& taxonomy, const QString& name, std::function<void(std::optional<int>)> then)
    {
        send(jsonExchange(PostStep::findingCategories,
                          route(QStringLiteral("wp/v2/") + taxonomy, {{QStringLiteral("search"), name}, {QStringLiteral("per_page"), QStringLiteral("100")}})),
             [this, name, then = std::move(then)](const Answer& a) {
                 const auto json = jsonOf(a);
                 if (!json)
                     return;
                 for (const QJsonValue& term : json->array()) {
                     const QJsonObject o = term.toObject();
                     if (plainText(o.value(QLatin1String("name")).toString()).compare(name, Qt::CaseInsensitive) == 0) {
                         then(o.value(QLatin1String("id")).toInt());
                         return;
                     }
                 }
                 then(std::nullopt);
             });
    }

    void nextCategory()
    {
        if (m_categoryIds.size() == m_post.categories.size()) {
            nextTag();
            return;
        }
        const QString name = m_post.categories[m_categoryIds.size()];
        findTerm(QStringLiteral("categories"), name, [this, name](std::optional<int> id) {
            if (!id) {
                fail(BlogError(BlogError::Why::unknownCategory, name));
                return;
            }
            m_categoryIds << *id;
            nextCategory();
        });
    }

    void nextTag()
    {
        if (m_tagIds.size() == m_post.tags.size()) {
            makePost();
            return;
        }
        const QString name = m_post.tags[m_tagIds.size()];
        findTerm(QStringLiteral("tags"), name, [this, name](std::optional<int> id) {
            if (id) {
                m_tagIds << *id;
                nextTag();
            } else {
                makeTag(name);
            }
        });
    }

    // A tag the blog has not had yet is made: any author may.
    void makeTag(const QString& name)
    {
        send(jsonExchange(PostStep::findingCategories, route(QStringLiteral("wp/v2/tags")), "POST", QJsonObject{{QStringLiteral("name"), name}}),
             [this](const Answer& made) {
                 if (nestingDepth(made.body) > MostAnswerDepth) {
                     fail(BlogError::said(BlogError::Why::tooDeep, made.status, {}));
                     return;
                 }
                 const QJsonObject json = QJsonDocument::fromJson(made.body).object();
                 // Made meanwhile under another spelling: WordPress names the one it has.
                 const int existing = json.value(QLatin1String("data")).toObject().value(QLatin1String("term_id")).toInt();
                 if (made.status == 400 && existing > 0) {
                     m_tagIds << existing;
                     nextTag();
                     return;
                 }
                 const auto tag = jsonOf(made);
                 if (!tag)
                     return;
                 m_tagIds << tag->object().value(QLatin1String("id")).toInt();
                 nextTag();
             });
    }

    void makePost()
    {
        QJsonArray categories, tags;
        for (int id : m_categoryIds)
            categories << id;
        for (int id : m_tagIds)
            tags << id;
        QJsonObject body{{QStringLiteral("title"), htmlText(m_post.title)},  // a title is HTML in WordPress
                         {QStringLiteral("content"), QStringLiteral("<!-- wp:html -->") + m_post.body + QStringLiteral("<!-- /wp:html -->")},
                         {QStringLiteral("status"), m_post.publish ? QStringLiteral("publish") : QStringLiteral("draft")}};
        if (m_post.at.isValid()) {
            // Scheduled: WordPress publishes a "future" post at its date (in UTC here, whatever the site's zone).
            body.insert(QStringLiteral("status"), QStringLiteral("future"));
            body.insert(QStringLiteral("date_gmt"), m_post.at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        }
        if (!categories.isEmpty())
            body.insert(QStringLiteral("categories"), categories);
        if (!tags.isEmpty())
            body.insert(QStringLiteral("tags"), tags);
        Exchange e = jsonExchange(PostStep::posting, route(QStringLiteral("wp/v2/posts")), "POST", body);
        e.makesThePost = true;
        send(std::move(e), [this](const Answer& a) {
            if (const auto json = jsonOf(a))
                succeed(entryOf(json->object()));
        });
    }

    PostedEntry entryOf(const QJsonObject& post) const
    {
        PostedEntry entry;
        entry.id = QString::number(post.value(QLatin1String("id")).toInt());
        entry.published = post.value(QLatin1String("status")).toString() == QLatin1String("publish");
        if (entry.published) {
            entry.address = QUrl(post.value(QLatin1String("link")).toString());
        } else {
            // A draft or a scheduled post has no page yet: its edit screen, where it can be checked.
            QUrl edit = m_site;
            QString path = edit.path();
            if (!path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            edit.setPath(path + QStringLiteral("wp-admin/post.php"));
            edit.setQuery(QStringLiteral("post=%1&action=edit").arg(entry.id));
            entry.address = edit;
        }
        return entry;
    }

    // The post to update as the blog holds it now, its body as its editor keeps it (context=edit).
    void readPost(std::function<void(const QJsonObject&)> then)
    {
        send(jsonExchange(PostStep::readingPost, route(QStringLiteral("wp/v2/posts/") + m_post.updateId,
                                                       {{QStringLiteral("context"), QStringLiteral("edit")}})),
             [this, then = std::move(then)](const Answer& a) {
                 // A deleted post is not found; one in the trash is there with its status.
                 if (a.status == 404 || a.status == 410) {
                     fail(*errorOfPost(a));
                     return;
                 }
                 const auto json = jsonOf(a);
                 if (!json)
                     return;
                 const QJsonObject post = json->object();
                 if (post.value(QLatin1String("status")).toString() == QLatin1String("trash")) {
                     fail(BlogError(BlogError::Why::postGone));
                     return;
                 }
                 if (!post.value(QLatin1String("content")).toObject().value(QLatin1String("raw")).isString()) {
                     fail(BlogError::said(BlogError::Why::notTheInterface, a.status, {}));
                     return;
                 }
                 then(post);
             });
    }

    static QString rawBody(const QJsonObject& post)
    {
        return post.value(QLatin1String("content")).toObject().value(QLatin1String("raw")).toString();
    }

    void changePost(const QJsonObject& post)
    {
        const QString body = rawBody(post);
        const auto changed = changedBody(body);
        if (!changed)
            return;
        if (*changed == body) {  // already as it should be: nothing is sent
            succeed(entryOf(post));
            return;
        }
        // Read once more just before writing: a post changed in WordPress's editor meanwhile is not overwritten.
        const QString modified = post.value(QLatin1String("modified_gmt")).toString();
        readPost([this, body, modified, changed = *changed](const QJsonObject& now) {
            if (rawBody(now) != body || now.value(QLatin1String("modified_gmt")).toString() != modified) {
                fail(BlogError(BlogError::Why::conflict));
                return;
            }
            // The body alone: its status (a draft stays a draft), its date and the rest stay as they are.
            Exchange e = jsonExchange(PostStep::posting, route(QStringLiteral("wp/v2/posts/") + m_post.updateId), "POST",
                                      QJsonObject{{QStringLiteral("content"), changed}});
            e.makesThePost = true;
            send(std::move(e), [this](const Answer& a) {
                if (const auto json = jsonOf(a))
                    succeed(entryOf(json->object()));
            });
        });
    }

    QUrl m_site;
    QUrl m_root;
    QList<int> m_categoryIds;
    QList<int> m_tagIds;
};

BlogPoster* makeWordPressPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                                QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent)
{
    return new WordPressPoster(account, secret, post, network, timeout, parent);
}

QUrl typedAddress(const BlogAccount& account)
{
    return QUrl(account.address.trimmed(), QUrl::StrictMode);
}

}  // namespace

const BlogPlatform WordPressPlatform{
    QStringLiteral("wordpress"),
    QStringLiteral("WordPress"),
    {QStringLiteral("サイトのアドレス"), QStringLiteral("ユーザー名"), {}, QStringLiteral("アプリケーションパスワード"),
     QStringLiteral("WordPress の管理画面の「ユーザー」→「プロフィール」の下の「アプリケーションパスワード」で、"
                    "名前（ハルモナなど）を入れて作ったパスワードです（WordPress 5.6 以降）。ログインのパスワードとは別のものです。"),
     QStringLiteral("https://example.jp/"), {}},
    {},
    true,
    false,
    false,
    true,
    QStringLiteral("REST API"),
    typedAddress,
    makeWordPressPoster,
    true,
    true,
};

}  // namespace harmona

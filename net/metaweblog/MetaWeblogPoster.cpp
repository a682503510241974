// MetaWeblog over XML-RPC, as FC2 and Seesaa take it: blogger.getUsersBlogs checks the user and names the
// blog (the first, or the one whose ID the account gives), metaWeblog.newPost makes the post (publish
// false for a draft), and metaWeblog.getPost reads back its address. A server tells a failure as a
// fault, in its own words.
//
// A change of a post: getPost reads it as the blog holds it, and editPost writes it back with its body
// changed and every other field it can be given as it was read (its date above all: FC2 takes an edit
// without one as made now), with its status told again, since editPost's publish flag sets it.
#include "net/BlogAccount.h"
#include "net/BlogPoster.h"
#include "net/metaweblog/XmlRpc.h"

namespace harmona {

namespace {

class MetaWeblogPoster : public BlogPoster {
public:
    using BlogPoster::BlogPoster;

    void start() override
    {
        m_endpoint = interfaceAddress(m_account);
        if (!addressIsSafe(m_endpoint))
            return;
        // The application key of the old Blogger interface: ignored by the servers, but its place is kept.
        call(PostStep::checkingLogin, QStringLiteral("blogger.getUsersBlogs"),
             {QStringLiteral("harmona"), m_account.user, m_secret}, false, [this](const XmlRpcAnswer& a) {
                 if (a.fault) {
                     fail(BlogError::fault(BlogError::Why::wrongPassword, a.faultCode, a.faultString));
                     return;
                 }
                 if (!m_post.updateId.isEmpty()) {  // the login is good: a post not found is a post gone
                     readPost([this](const QVariantMap& post) { change(post); });
                     return;
                 }
                 const QVariantList blogs = a.value.toList();
                 const QString wanted = m_account.blogId.trimmed();
                 for (const QVariant& blog : blogs) {
                     const QVariantMap b = blog.toMap();
                     const QString id = b.value(QStringLiteral("blogid")).toString();
                     if (wanted.isEmpty() || id == wanted) {
                         makePost(id);
                         return;
                     }
                 }
                 fail(BlogError(BlogError::Why::notFound, wanted));
             });
    }

private:
    void call(PostStep step, const QString& method, const QVariantList& params, bool makesThePost,
              std::function<void(const XmlRpcAnswer&)> then)
    {
        Exchange e(step, blogRequest(m_endpoint), "POST", xmlRpcCall(method, params));
        e.makesThePost = makesThePost;
        e.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
        send(std::move(e), [this, makesThePost, then = std::move(then)](const Answer& a) {
            if (a.status < 200 || a.status >= 300) {
                BlogError e = errorOf(a, serverWordsOf(a.body));
                if (e.why == BlogError::Why::notFound)
                    e.detail.clear();  // the endpoint, not a blog, is missing
                fail(e);
                return;
            }
            const auto answer = readXmlRpcAnswer(a.body, MostAnswerDepth);
            if (!answer) {
                const BlogError e = answer.error() == XmlRpcProblem::tooDeep
                                        ? BlogError::said(BlogError::Why::tooDeep, a.status, {})
                                        : BlogError::said(BlogError::Why::notTheInterface, a.status, serverWordsOf(a.body));
                fail(BlogError(e).maybePosted(makesThePost));
                return;
            }
            then(*answer);
        });
    }

    void makePost(const QString& blogId)
    {
        QVariantMap content{{QStringLiteral("title"), m_post.title}, {QStringLiteral("description"), m_post.body}};
        if (!m_post.categories.isEmpty())
            content.insert(QStringLiteral("categories"), QVariant(m_post.categories).toList());
        call(PostStep::posting, QStringLiteral("metaWeblog.newPost"),
             {blogId, m_account.user, m_secret, content, m_post.publish}, true, [this](const XmlRpcAnswer& a) {
                 if (a.fault) {
                     fail(BlogError::fault(BlogError::Why::refused, a.faultCode, a.faultString));
                     return;
                 }
                 m_posted.id = a.value.toString();
                 m_posted.published = m_post.publish;
                 readAddress();
             });
    }

    // The post is made; its address is a courtesy. A failure here still leaves a post, told without one.
    void readAddress()
    {
        Exchange e(PostStep::readingAddress, blogRequest(m_endpoint), "POST",
                   xmlRpcCall(QStringLiteral("metaWeblog.getPost"), {m_posted.id, m_account.user, m_secret}));
        e.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
        e.ifNoAnswer = [this] { succeed(m_posted); };
        send(std::move(e), [this](const Answer& a) {
            if (const auto answer = readXmlRpcAnswer(a.body, MostAnswerDepth); answer && !answer->fault && a.status == 200) {
                const QVariantMap post = answer->value.toMap();
                const QString link = post.value(QStringLiteral("permaLink"), post.value(QStringLiteral("link"))).toString();
                m_posted.address = QUrl(link);
            }
            succeed(m_posted);
        });
    }

    void readPost(std::function<void(const QVariantMap&)> then)
    {
        call(PostStep::readingPost, QStringLiteral("metaWeblog.getPost"), {m_post.updateId, m_account.user, m_secret}, false,
             [this, then = std::move(then)](const XmlRpcAnswer& a) {
                 if (a.fault) {
                     fail(BlogError::fault(BlogError::Why::postGone, a.faultCode, a.faultString));
                     return;
                 }
                 const QVariantMap post = a.value.toMap();
                 if (a.value.typeId() != QMetaType::QVariantMap || !post.value(Description).canConvert<QString>()) {
                     fail(BlogError(BlogError::Why::notTheInterface));
                     return;
                 }
                 then(post);
             });
    }

    // Whether the post is published, as the blog tells it (WordPress's and Movable Type's post_status), else
    // as the program made it.
    std::optional<bool> publishedOf(const QVariantMap& post) const
    {
        const QVariant status = post.value(QStringLiteral("post_status"));
        if (status.typeId() == QMetaType::QString && !status.toString().isEmpty())
            return status.toString() == QLatin1String("publish");
        return m_post.madePublished;
    }

    void change(const QVariantMap& post)
    {
        const QString body = post.value(Description).toString();
        const auto changed = changedBody(body);
        if (!changed)
            return;
        const auto published = publishedOf(post);
        m_posted.id = m_post.updateId;
        m_posted.published = published.value_or(false);
        m_posted.address = QUrl(post.value(QStringLiteral("permaLink"), post.value(QStringLiteral("link"))).toString());
        if (*changed == body) {  // already as it should be: nothing is sent
            succeed(m_posted);
            return;
        }
        if (!published) {
            fail(BlogError(BlogError::Why::statusUnknown));
            return;
        }
        // What the blog takes back of a post: as read, the body alone changed. Read-only fields (its id,
        // addresses, the user) are not sent.
        static const QStringList Writable{QStringLiteral("title"),          QStringLiteral("categories"),
                                          QStringLiteral("dateCreated"),    QStringLiteral("mt_text_more"),
                                          QStringLiteral("mt_excerpt"),     QStringLiteral("mt_keywords"),
                                          QStringLiteral("mt_tags"),        QStringLiteral("mt_allow_comments"),
                                          QStringLiteral("mt_allow_pings"), QStringLiteral("mt_convert_breaks")};
        QVariantMap content;
        for (const QString& field : Writable) {
            if (post.contains(field))
                content.insert(field, post.value(field));
        }
        content.insert(Description, *changed);
        // Read once more just before writing: a post changed on the blog meanwhile is not overwritten.
        readPost([this, post, content, publish = *published](const QVariantMap& now) {
            if (now != post) {
                fail(BlogError(BlogError::Why::conflict));
                return;
            }
            call(PostStep::posting, QStringLiteral("metaWeblog.editPost"), {m_post.updateId, m_account.user, m_secret, content, publish},
                 true, [this](const XmlRpcAnswer& a) {
                     if (a.fault) {
                         fail(BlogError::fault(BlogError::Why::refused, a.faultCode, a.faultString));
                         return;
                     }
                     succeed(m_posted);
                 });
        });
    }

    static inline const QString Description = QStringLiteral("description");

    QUrl m_endpoint;
    PostedEntry m_posted;
};

BlogPoster* makeMetaWeblogPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                                 QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent)
{
    return new MetaWeblogPoster(account, secret, post, network, timeout, parent);
}

QUrl endpointOf(const BlogAccount& account)
{
    return QUrl(account.address.trimmed(), QUrl::StrictMode);
}

}  // namespace

const BlogPlatform Fc2Platform{
    QStringLiteral("fc2"),
    QStringLiteral("FC2ブログ"),
    {QStringLiteral("XML-RPC のアドレス"), QStringLiteral("ユーザー名"), QStringLiteral("ブログ ID"), QStringLiteral("パスワード"),
     QStringLiteral("FC2ブログのログインに使う ID とパスワードです。ブログがいくつかあるときは、投稿するブログの ID を入れます。"),
     QStringLiteral("https://blog.fc2.com/xmlrpc.php"), QStringLiteral("空欄なら最初のブログ")},
    QStringLiteral("https://blog.fc2.com/xmlrpc.php"),
    true,
    false,
    false,
    false,
    {},
    endpointOf,
    makeMetaWeblogPoster,
    false,  // its interface takes a date as the post's, and publishes at once
    true,
};

const BlogPlatform SeesaaPlatform{
    QStringLiteral("seesaa"),
    QStringLiteral("Seesaa ブログ"),
    {QStringLiteral("XML-RPC のアドレス"), QStringLiteral("メールアドレス"), QStringLiteral("ブログ ID"), QStringLiteral("パスワード"),
     QStringLiteral("Seesaa ブログのログインに使うメールアドレスとパスワードです。ブログがいくつかあるときは、投稿するブログの ID を入れます。"),
     QStringLiteral("https://blog.seesaa.jp/rpc"), QStringLiteral("空欄なら最初のブログ")},
    QStringLiteral("https://blog.seesaa.jp/rpc"),
    true,
    false,
    false,
    false,
    {},
    endpointOf,
    makeMetaWeblogPoster,
    false,  // its interface takes a date as the post's, and publishes at once
    true,
};

}  // namespace harmona

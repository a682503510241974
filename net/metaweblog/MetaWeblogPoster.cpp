// MetaWeblog over XML-RPC, as FC2 and Seesaa take it: blogger.getUsersBlogs checks the user and names the
// blog (the first, or the one whose ID the account gives), metaWeblog.newPost makes the post (publish
// false for a draft), and metaWeblog.getPost reads back its address. A server tells a failure as a
// fault, in its own words.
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
};

}  // namespace harmona

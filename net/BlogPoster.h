#pragma once
// One post to one blog, through the blog's posting interface: WordPress's REST API, AtomPub (はてなブログ,
// livedoor Blog) or MetaWeblog (FC2, Seesaa). Each kind is a poster of its own behind this one class; the
// form starts one, may cancel it, and hears once that it finished, with the post's address or the reason
// it was not made.
//
// Safe by construction: a password is sent only over https, or plain http to this computer; certificate
// errors end the post (they are never ignored); every exchange has a time limit; the system's proxy
// settings apply (the program turns them on). The post is made by one request at the end, after every
// check that can be made before it, so that a failure leaves nothing behind; if that last request fails
// after it went out, the outcome says the post may have been made.
#include "core/Expected.h"
#include "net/BlogAccount.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace harmona {

struct BlogPost {
    QString title;        // plain text
    QString body;         // HTML (see blogBody)
    QStringList categories;  // by name; each must be one the blog has (WordPress) or is made by it
    QStringList tags;        // by name, made when the blog has none of the name (WordPress)
    bool publish = false;    // false: a draft
    // Valid: published at this moment, not before (予約投稿); `publish` is then taken as true.
    QDateTime at{};

    // An update of a post the program made, instead of a new post: the post's id on the blog, and what
    // becomes of its body as the blog holds it now (nullopt: the part the change is for is gone from it).
    // Only the body changes; the title, status, date and everything else stay as they are on the blog.
    QString updateId{};
    std::function<std::optional<QString>(const QString& body)> changeBody{};
    // For an update through an interface whose answer may not say whether the post is published (MetaWeblog
    // must be told it again): whether it was when the program made it; nullopt: not known.
    std::optional<bool> madePublished{};
};

// A post that was made.
struct PostedEntry {
    QString id;        // the blog's own
    QUrl address;      // where to see it: the post's page, or for a WordPress draft its edit screen; may be empty
    bool published = false;
};

struct BlogError {
    enum class Why {
        notAnAddress,      // the account's address is not an http(s) address
        notEncrypted,      // plain http to another computer, or a redirect from https to http (`from` says which)
        otherSite,         // a redirect, or an address a server named, leads to another site (`detail`): the
                           // password goes to the account's own site alone
        wrongPassword,     // the blog refused the user and secret
        noRight,           // the user may not do this (an author's 公開 on a site that keeps it from authors)
        notFound,          // nothing at the address: a wrong blog ID or endpoint
        notTheInterface,   // something answers, but not the blog's posting interface (not WordPress, …)
        moved,             // the address answered with a redirect to `detail`
        unknownCategory,   // the blog has no category named `detail`
        refused,           // the blog refused the post itself, in its words
        serverError,       // the server failed (5xx)
        certificate,       // the server's certificate could not be trusted: `detail`
        network,           // no connection: `detail`
        cutOff,            // the server took the connection and closed it before it answered: `detail`
        tooLarge,          // the answer ran past MostAnswerBytes; no more of it was read
        tooDeep,           // the answer nests deeper than any blog's answer does (MostAnswerDepth)
        timeout,           // no answer in time
        cancelled,         // the user cancelled
        postGone,          // the post to update is not on the blog any more (deleted, or in the trash)
        partGone,          // the post is there, but the part to change is gone from it
        conflict,          // the post changed on the blog while it was being updated: nothing was sent
        cannotUpdate,      // the platform's poster does not update posts (BlogPlatform::updatesPosts)
        cannotSchedule,    // nor post for a moment to come (BlogPlatform::takesSchedule)
        statusUnknown,     // neither the blog nor the program can tell whether the post is published, so an
                           // update (which must say it) would publish a draft or take a post back

    };
    BlogError() = default;
    explicit BlogError(Why reason, QString detailText = {}) : why(reason), detail(std::move(detailText)) {}
    // What a server answered, in its words, with the HTTP status.
    static BlogError said(Why reason, int status, QString words)
    {
        BlogError e(reason);
        e.status = status;
        e.serverWords = std::move(words);
        return e;
    }
    // An XML-RPC fault, with its code and words.
    static BlogError fault(Why reason, int code, QString words)
    {
        BlogError e = said(reason, code, std::move(words));
        e.isFault = true;
        return e;
    }
    // Where the address of notEncrypted or otherSite came from.
    enum class From {
        account,   // the account's own address
        redirect,  // a server's redirect
        answer,    // a server's answer named it (WordPress's Link header)
    };
    BlogError& from(From where)
    {
        addressFrom = where;
        return *this;
    }
    BlogError& maybePosted(bool maybe)
    {
        mayHavePosted = maybe;
        return *this;
    }

    Why why = Why::network;
    int status = 0;          // the HTTP status, or the XML-RPC fault code
    bool isFault = false;    // status is an XML-RPC fault code
    From addressFrom = From::account;
    QString serverWords;     // what the server said of it, as it said it
    QString detail;
    bool mayHavePosted = false;  // the request that makes the post had gone out: check the blog
    bool ofUpdate = false;       // it was an update of a post, not a new one
};

// Where a post has got to, for the form to show.
enum class PostStep { connecting, checkingLogin, findingCategories, posting, readingAddress, readingPost };

// No blog's answer comes near this; a server that sends more is not read further, so that a broken or
// hostile one cannot fill the memory.
inline constexpr qint64 MostAnswerBytes = 8 * 1024 * 1024;
// Nor does any answer nest deeper than this (XML-RPC's values, JSON's arrays and objects).
inline constexpr int MostAnswerDepth = 64;

class BlogPoster : public QObject {
    Q_OBJECT
public:
    // (Each platform's poster is made by makePoster.)
    BlogPoster(const BlogAccount& account, const QString& secret, const BlogPost& post, QNetworkAccessManager& network,
               std::chrono::milliseconds timeout, QObject* parent);

    ~BlogPoster() override;

    // Begins. Whatever happens, finished() follows once (perhaps before start() returns).
    virtual void start() = 0;
    // Stops the exchange under way; finished() follows with `cancelled` unless it already finished.
    void cancel();
    bool isFinished() const { return m_outcome.has_value(); }
    // After finished().
    const Expected<PostedEntry, BlogError>& outcome() const { return *m_outcome; }

signals:
    void stepStarted(harmona::PostStep step);
    void finished();

protected:

    // What a server answered: its HTTP status, headers and body.
    struct Answer {
        int status = 0;
        QByteArray body;
        QUrl url;  // after the redirects followed
        QList<QNetworkReply::RawHeaderPair> headers;
        QByteArray header(const QByteArray& name) const;
    };
    struct Exchange {
        Exchange(PostStep s, QNetworkRequest r, QByteArray v = "GET", QByteArray b = {})
            : step(s), request(std::move(r)), verb(std::move(v)), body(std::move(b))
        {
        }
        PostStep step = PostStep::connecting;
        QNetworkRequest request;
        QByteArray verb = "GET";
        QByteArray body;
        bool makesThePost = false;  // the one request that makes the post
        // Called instead of failing when the connection fails: for a request after the post was made.
        std::function<void()> ifNoAnswer;
    };
    // Sends the request and gives `then` the server's answer, whatever its status. A failure of the
    // connection (none, broken, a certificate, the time limit, a cancel) ends the post instead.
    void send(Exchange exchange, std::function<void(const Answer&)> then);
    void succeed(PostedEntry entry);
    void fail(BlogError error);
    // The error for an answer that is no success: wrong password (401), no right (403), not found (404),
    // moved (3xx), server error (5xx), else refused; with the server's words.
    BlogError errorOf(const Answer& answer, const QString& serverWords) const;
    // The same for an answer about the post being changed, where nothing at its address means the post is
    // gone (deleted on the blog); nullopt for a success.
    std::optional<BlogError> errorOfPost(const Answer& answer) const;
    // The body of the post being changed, as BlogPost::changeBody makes it of `body` (equal to `body` when
    // there is nothing to change); nullopt after failing with `partGone`.
    std::optional<QString> changedBody(const QString& body);
    // Fails at once unless the address is one a secret may go to; true when it may.
    bool addressIsSafe(const QUrl& address, BlogError::From from = BlogError::From::account);
    // The JSON of an answer, or nullopt after failing: `tooDeep` when it nests deeper than MostAnswerDepth,
    // else `otherwise` when it is no JSON.
    std::optional<QJsonDocument> readJson(const Answer& answer, BlogError otherwise);

    const BlogAccount m_account;
    const QString m_secret;
    const BlogPost m_post;
    QNetworkAccessManager& m_network;

private:
    void onFinished();
    void onRedirected(QNetworkReply* reply, const QUrl& target, bool carriesSecret);
    void takeAnswerBytes(QNetworkReply* reply);
    void failConnection(BlogError error);

    // The account's own site (scheme, host and port): the only one a request with the secret goes to.
    QUrl m_origin;

    std::chrono::milliseconds m_timeout;
    QTimer m_timer;
    QPointer<QNetworkReply> m_reply;
    std::function<void(const Answer&)> m_then;
    std::function<void()> m_ifNoAnswer;
    bool m_makesThePost = false;
    bool m_sentWhole = false;
    bool m_timedOut = false;
    bool m_cancelled = false;
    bool m_tooLarge = false;
    QByteArray m_body;            // the answer as read so far
    QUrl m_askedAt;               // where the request under way was sent, after the redirects followed
    std::optional<BlogError> m_refusedRedirect;
    QStringList m_certificateErrors;
    std::optional<Expected<PostedEntry, BlogError>> m_outcome;
};

// The poster of the account's platform, not yet started; the caller owns it (and its parent).
BlogPoster* makePoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                       QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent = nullptr);

// What the server said, for a message: the "message" of a JSON error, an XML or HTML page's text (its
// title when it has one), or plain text; one line, at most a few hundred characters.
QString serverWordsOf(const QByteArray& body);

// Text as HTML that shows it (&, <, > escaped), for a field a blog takes as HTML (WordPress's titles); and
// back, for names a blog gives as HTML ("A &amp; B").
QString htmlText(QString text);
QString plainText(QString html);

// How deep the arrays and objects of JSON text nest (strings looked past): 0 for none.
int nestingDepth(const QByteArray& json);

// The request every poster sends: the program's name as the user agent, no cookies, no cache.
QNetworkRequest blogRequest(const QUrl& url);

}  // namespace harmona

/*
 * Drives the HTTP exchanges of one post for a platform's poster. A subclass builds each request
 * and calls send; the answer goes to that step's continuation, and a run can end only through
 * succeed or fail. One reply is in flight at a time: send resets the per-request state that the
 * reply's signal handlers fill, and onFinished turns that state into either an error or an Answer.
 * Each request, and each redirect before it is followed, is checked against the account's own site
 * and for encryption; answers are capped in size, and a single-shot timer bounds each request. The
 * file ends with helpers that turn server answers into short readable text.
 */
#include "net/BlogPoster.h"

#include "core/AppInfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSslError>
#include <QXmlStreamReader>

namespace harmona {

// m_origin is fixed here from the account's interface address; every send, and every redirect of a
// request that carries the secret, is compared with it.
BlogPoster::BlogPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                       QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_account(account), m_secret(secret), m_post(post), m_network(network),
      m_origin(interfaceAddress(account)), m_timeout(timeout)
{
    // Each send restarts the timer for its own request and onFinished stops it. The timeout lambda
    // only marks and aborts, leaving the error to be reported by onFinished.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_reply)
            m_reply->abort();
    });
}

BlogPoster::~BlogPoster()
{
    if (m_reply) {
        // The poster disconnects from its reply first, so the finished signal caused by the abort
        // cannot reach this half-destroyed object; the event loop then deletes the reply.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QByteArray BlogPoster::Answer::header(const QByteArray& name) const
{
    // Header names compare case-insensitively, as HTTP requires; the first matching header wins.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QNetworkRequest blogRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Harmona/%1").arg(QLatin1String(app::Version)));
    // Cookies are neither sent nor stored and the cache is bypassed, so nothing from one request,
    // or from another account, rides along with the next.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

// When the address fails, fail() has already been called before false is returned, so the caller
// only needs to return.
bool BlogPoster::addressIsSafe(const QUrl& address, BlogError::From from)
{
    switch (checkAddress(address)) {
    case AddressProblem::none: return true;
    case AddressProblem::notAnAddress: fail(BlogError(BlogError::Why::notAnAddress, address.toString()).from(from)); break;
    case AddressProblem::notEncrypted: fail(BlogError(BlogError::Why::notEncrypted, address.toString()).from(from)); break;
    }
    return false;
}

std::optional<QJsonDocument> BlogPoster::readJson(const Answer& answer, BlogError otherwise)
{
    // Nesting is counted on the raw bytes, so an answer deeper than MostAnswerDepth is refused
    // with tooDeep before QJsonDocument ever parses it.
    if (nestingDepth(answer.body) > MostAnswerDepth) {
        fail(BlogError::said(BlogError::Why::tooDeep, answer.status, {}));
        return std::nullopt;
    }
    // Any parse failure, an empty body included, fails with the error the caller supplied.
    QJsonDocument json = QJsonDocument::fromJson(answer.body);
    if (json.isNull()) {
        fail(std::move(otherwise));
        return std::nullopt;
    }
    return json;
}

void BlogPoster::send(Exchange exchange, std::function<void(const Answer&)> then)
{
    // A send after the run has ended does nothing, so a continuation that runs late cannot start
    // new traffic.
    if (isFinished())
        return;
    if (m_cancelled) {
        fail(BlogError(BlogError::Why::cancelled));
        return;
    }
    // Every request goes to the account's own site: an address a server gave (WordPress's API root) that
    // leads elsewhere is refused, whatever it is, since the request carries the password.
    const QUrl target = exchange.request.url();
    // The off-site check comes first. When the target is also unsafe, addressIsSafe reports that
    // instead and the otherSite error is not raised.
    if (!sameSite(target, m_origin)) {
        if (addressIsSafe(target, BlogError::From::answer))
            fail(BlogError(BlogError::Why::otherSite, target.toString()).from(BlogError::From::answer));
        return;
    }
    // A target on the account's own site is still checked, so a plain-http origin other than this
    // computer fails here.
    if (!addressIsSafe(target))
        return;
    // A slot connected to stepStarted may cancel or end the run, so the state is checked again
    // before any request goes out.
    emit stepStarted(exchange.step);
    if (isFinished() || m_cancelled) {  // a listener cancelled
        if (!isFinished())
            fail(BlogError(BlogError::Why::cancelled));
        return;
    }
    // A request that sends something is never sent on to another address: that address is told instead.
    // A reading may follow a redirect that each step approves (onRedirected).
    exchange.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                  exchange.verb == "GET" ? QNetworkRequest::UserVerifiedRedirectPolicy
                                                         : QNetworkRequest::ManualRedirectPolicy);
    // A request counts as carrying the secret if it has an Authorization header or is not a GET;
    // such a request may only be redirected within the account's own site.
    const bool carriesSecret = exchange.request.hasRawHeader("Authorization") || exchange.verb != "GET";
    // Per-request state is reset before the reply exists, so the new reply's signals never see
    // values left by the previous request.
    m_then = std::move(then);
    m_ifNoAnswer = std::move(exchange.ifNoAnswer);
    m_makesThePost = exchange.makesThePost;
    m_sentWhole = false;
    m_tooLarge = false;
    m_refusedRedirect.reset();
    m_body.clear();
    m_askedAt = target;
    m_certificateErrors.clear();
    // Only a GET with no body uses get(); anything else, including a GET with a body, goes through
    // sendCustomRequest with the verb as given.
    QNetworkReply* reply = exchange.body.isEmpty() && exchange.verb == "GET"
                               ? m_network.get(exchange.request)
                               : m_network.sendCustomRequest(exchange.request, exchange.verb, exchange.body);
    m_reply = reply;
    // Parenting the reply to the poster ties its lifetime to the poster even if onFinished never
    // runs.
    reply->setParent(this);
    // Qt reads the network on a thread of its own: without a bound it takes in all a server sends, however
    // much, before this thread sees a byte of it. The bound reaches that thread only once the request is
    // under way there: at once for a GET; for a request with a body, Qt starts it from the event queue, so
    // the bound is queued behind that start (and so reaches that thread before any answer can).
    constexpr qint64 ReadAhead = 256 * 1024;
    if (exchange.verb == "GET" && exchange.body.isEmpty())
        reply->setReadBufferSize(ReadAhead);
    else
        QMetaObject::invokeMethod(reply, [reply] { reply->setReadBufferSize(ReadAhead); }, Qt::QueuedConnection);
    // m_sentWhole turns true only once every byte of a known-size upload has been reported sent.
    // onFinished combines it with makesThePost to say that the post may exist even when the answer
    // was lost.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (total > 0 && sent == total)
            m_sentWhole = true;
    });
    // Certificate errors are kept for the message, never ignored: the connection then fails.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            m_certificateErrors << e.errorString();
    });
    connect(reply, &QNetworkReply::redirected, this,
            [this, reply, carriesSecret](const QUrl& to) { onRedirected(reply, to, carriesSecret); });
    // The answer is taken as it comes, so that no more of it than MostAnswerBytes is ever kept.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // A declared Content-Length above MostAnswerBytes aborts the reply before the body is
        // read. m_tooLarge keeps a later metaDataChanged from aborting again and makes onFinished
        // report tooLarge.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > MostAnswerBytes && !m_tooLarge) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeAnswerBytes(reply); });
    connect(reply, &QNetworkReply::finished, this, &BlogPoster::onFinished);
    // The timer covers the whole request, redirects included; progress does not restart it.
    m_timer.start(m_timeout);
}

void BlogPoster::onRedirected(QNetworkReply* reply, const QUrl& to, bool carriesSecret)
{
    // A signal from a reply that was already replaced or finished is ignored.
    if (reply != m_reply)
        return;
    // (Qt has already moved the reply's own address to the target.)
    const QUrl target = m_askedAt.resolved(to);
    // Leaving https for http is refused even toward this computer, because checkAddress alone
    // would accept plain http to localhost.
    const bool lessSafe = m_askedAt.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                          target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    if (lessSafe || checkAddress(target) != AddressProblem::none)
        m_refusedRedirect = BlogError(BlogError::Why::notEncrypted, target.toString()).from(BlogError::From::redirect);
    else if (carriesSecret && !sameSite(target, m_origin))
        m_refusedRedirect = BlogError(BlogError::Why::otherSite, target.toString()).from(BlogError::From::redirect);
    if (m_refusedRedirect) {
        reply->abort();  // finished() follows through onFinished, which tells why
        return;
    }
    m_body.clear();  // what the redirecting answer held is no part of the answer
    m_askedAt = target;
    // Emitting redirectAllowed on the reply is what lets Qt follow the redirect under
    // UserVerifiedRedirectPolicy.
    emit reply->redirectAllowed();
}

void BlogPoster::takeAnswerBytes(QNetworkReply* reply)
{
    // isOpen guards against reading after an abort; m_tooLarge stops reading once the cap has been
    // passed.
    if (reply != m_reply || m_tooLarge || !reply->isOpen())
        return;
    // Reads at most one byte past the cap, which is enough to know the cap was exceeded without
    // holding more. For example, with the cap at N and N−10 bytes kept, at most 11 bytes are read;
    // reaching N+1 aborts.
    m_body += reply->read(MostAnswerBytes + 1 - m_body.size());
    if (m_body.size() > MostAnswerBytes) {
        m_tooLarge = true;
        m_body.clear();
        reply->abort();
    }
}

void BlogPoster::onFinished()
{
    // Only the current reply's finished signal counts; a late signal from an aborted or replaced
    // reply is dropped.
    QNetworkReply* reply = m_reply;
    if (!reply || sender() != reply)
        return;
    // Takes any bytes the last readyRead left unread before the reply is let go.
    takeAnswerBytes(reply);
    m_timer.stop();
    m_reply = nullptr;
    // deleteLater rather than delete, since this runs inside the reply's own signal and attributes
    // are still read from the reply below.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto error = reply->error();
    // The post may exist only if this is the step that creates it and its whole body went out.
    const bool posted = m_makesThePost && m_sentWhole;
    // The order of the checks below decides which reason is reported when several apply. Cancel
    // and timeout come first because both abort the reply, which would otherwise show as a network
    // error.
    if (m_cancelled || m_timedOut) {
        failConnection(BlogError(m_cancelled ? BlogError::Why::cancelled : BlogError::Why::timeout).maybePosted(posted));
        return;
    }
    if (m_refusedRedirect) {
        failConnection(*std::exchange(m_refusedRedirect, std::nullopt));
        return;
    }
    if (m_tooLarge) {
        failConnection(BlogError::said(BlogError::Why::tooLarge, status, {}).maybePosted(posted));
        return;
    }
    // Certificate errors gathered from sslErrors are shown in full; a handshake failure without
    // any uses Qt's own message.
    if (!m_certificateErrors.isEmpty() || error == QNetworkReply::SslHandshakeFailedError) {
        failConnection(BlogError(BlogError::Why::certificate, m_certificateErrors.isEmpty()
                                                                   ? reply->errorString()
                                                                   : m_certificateErrors.join(QLatin1Char('\n'))));
        return;
    }
    if (error == QNetworkReply::InsecureRedirectError) {
        failConnection(BlogError(BlogError::Why::notEncrypted,
                                 reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString())
                           .from(BlogError::From::redirect));
        return;
    }
    // Status 0 means no HTTP status arrived. A refused connection or unknown host sent nothing and
    // is a network error. A connection the server closed, even after a status, is cutOff and may
    // have posted, and any other status-0 error is network but may also have posted.
    if (status == 0 || error == QNetworkReply::RemoteHostClosedError) {  // no HTTP answer, or not all of one
        const bool nothingSent = error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError;
        const auto why = nothingSent || error != QNetworkReply::RemoteHostClosedError ? BlogError::Why::network
                                                                                       : BlogError::Why::cutOff;
        failConnection(BlogError(why, reply->errorString()).maybePosted(posted && !nothingSent));
        return;
    }
    Answer answer;
    answer.status = status;
    // The body is moved out, so the poster holds no copy while the continuation runs.
    answer.body = std::exchange(m_body, {});
    answer.url = reply->url();
    answer.headers = reply->rawHeaderPairs();
    // The continuation is taken out of the member before it runs, because it may call send, which
    // stores the next step's continuation in m_then.
    auto then = std::move(m_then);
    m_then = nullptr;
    m_ifNoAnswer = nullptr;
    then(answer);
}

void BlogPoster::failConnection(BlogError error)
{
    // Every connection failure drops the continuation. A step's ifNoAnswer fallback, when set,
    // runs instead of failing, and it is consumed so it runs at most once.
    m_then = nullptr;
    if (auto instead = std::exchange(m_ifNoAnswer, nullptr)) {
        instead();
        return;
    }
    fail(std::move(error));
}

void BlogPoster::cancel()
{
    if (isFinished())
        return;
    m_cancelled = true;
    // With a reply in flight, cancelling only marks the run and aborts the reply; onFinished then
    // reports cancelled along with whether the post may already have gone out.
    if (m_reply)
        m_reply->abort();  // finished() follows through onFinished
    else
        fail(BlogError(BlogError::Why::cancelled));
}

void BlogPoster::succeed(PostedEntry entry)
{
    if (isFinished())
        return;
    m_outcome.emplace(std::move(entry));
    emit finished();
}

void BlogPoster::fail(BlogError error)
{
    if (isFinished())
        return;
    // A failure counts as one of an update whenever the post carries an update id, whichever step
    // raised it.
    error.ofUpdate = !m_post.updateId.isEmpty();
    m_outcome.emplace(failure(std::move(error)));
    emit finished();
}

BlogError BlogPoster::errorOf(const Answer& answer, const QString& serverWords) const
{
    // Starts as refused with the server's words and the status, then picks a sharper reason by
    // status. For example, 302 gives moved with the Location header as detail, 401 wrongPassword,
    // 403 noRight, 404 or 410 notFound, 5xx serverError; any other status, whether 4xx or below
    // 300, stays refused.
    BlogError e = BlogError::said(BlogError::Why::refused, answer.status, serverWords);
    if (answer.status >= 300 && answer.status < 400) {
        e.why = BlogError::Why::moved;
        e.detail = QString::fromUtf8(answer.header("Location"));
    } else if (answer.status == 401) {
        e.why = BlogError::Why::wrongPassword;
    } else if (answer.status == 403) {
        e.why = BlogError::Why::noRight;
    } else if (answer.status == 404 || answer.status == 410) {
        e.why = BlogError::Why::notFound;
    } else if (answer.status >= 500) {
        e.why = BlogError::Why::serverError;
    } else {
        e.why = BlogError::Why::refused;
    }
    return e;
}

std::optional<BlogError> BlogPoster::errorOfPost(const Answer& answer) const
{
    // Any 2xx is success; for the step that makes the post, a 404 or 410 is reported as postGone
    // rather than notFound.
    if (answer.status >= 200 && answer.status < 300)
        return std::nullopt;
    if (answer.status == 404 || answer.status == 410)
        return BlogError::said(BlogError::Why::postGone, answer.status, serverWordsOf(answer.body));
    return errorOf(answer, serverWordsOf(answer.body));
}

std::optional<QString> BlogPoster::changedBody(const QString& body)
{
    // With no changeBody the body passes through unchanged. If changeBody returns nothing, the run
    // fails with partGone and the caller gets nullopt, so it must stop.
    auto changed = m_post.changeBody ? m_post.changeBody(body) : std::optional<QString>(body);
    if (!changed)
        fail(BlogError(BlogError::Why::partGone));
    return changed;
}

namespace {

// For what the platform's poster does not do: it fails at its start, and nothing is sent. A poster that
// knew nothing of an update or a moment would make a new post, or publish at once.
class RefusingPoster : public BlogPoster {
public:
    RefusingPoster(BlogError::Why why, const BlogAccount& account, const QString& secret, const BlogPost& post,
                   QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent)
        : BlogPoster(account, secret, post, network, timeout, parent), m_why(why)
    {
    }
    void start() override { fail(BlogError(m_why)); }

private:
    BlogError::Why m_why;
};

}  // namespace

BlogPoster* makePoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                       QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent)
{
    // These checks run before the platform's own factory, so a platform without updates or
    // scheduling never sees such a post. The update check comes first, so a scheduled update
    // reports cannotUpdate.
    if (!post.updateId.isEmpty() && !account.kind->updatesPosts)
        return new RefusingPoster(BlogError::Why::cannotUpdate, account, secret, post, network, timeout, parent);
    if (post.at.isValid() && !account.kind->takesSchedule)
        return new RefusingPoster(BlogError::Why::cannotSchedule, account, secret, post, network, timeout, parent);
    return account.kind->makePoster(account, secret, post, network, timeout, parent);
}

namespace {

QString oneLine(QString text)
{
    // Every run of whitespace becomes one space, then the text is cut to 300 characters plus an
    // ellipsis; 305 characters become the first 300 followed by "…".
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    text = text.replace(blanks, QStringLiteral(" ")).trimmed();
    constexpr int Most = 300;
    if (text.size() > Most)
        text = text.left(Most) + QStringLiteral("…");
    return text;
}

// The entities of a page's text: numbers, and the names pages use in error titles.
QString decodeEntities(const QString& text)
{
    // Matches decimal, hex and named references; any reference that cannot be turned into a
    // character is copied back exactly as written.
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    static const std::pair<const char*, char16_t> named[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '},
        {"rsaquo", u'\u203A'}, {"lsaquo", u'\u2039'}, {"raquo", u'\u00BB'}, {"laquo", u'\u00AB'},
        {"hellip", u'\u2026'}, {"ndash", u'\u2013'}, {"mdash", u'\u2014'}};
    QString out;
    qsizetype at = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Text between matches is copied as is, so only complete references change and a lone "&"
        // stays.
        out += QStringView(text).mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                       : name.mid(1).toUInt(&ok, 10);
            // Code 0 and values past U+10FFFF are left undecoded. For example, "&#x41;" and
            // "&#65;" both give "A".
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
                continue;
            }
        } else {
            const auto found = std::find_if(std::begin(named), std::end(named),
                                            [&](const auto& n) { return name == QLatin1String(n.first); });
            if (found != std::end(named)) {
                out += QChar(found->second);
                continue;
            }
        }
        out += m.captured(0);
    }
    out += QStringView(text).mid(at);
    return out;
}

}  // namespace

QString htmlText(QString text)
{
    // & is escaped first, so the &lt; and &gt; added afterwards are not escaped again: "a<b&c"
    // gives "a&lt;b&amp;c".
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

QString plainText(QString html)
{
    // &amp; is undone last, so "&amp;lt;" gives "&lt;" rather than "<".
    return html.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#039;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

int nestingDepth(const QByteArray& json)
{
    // Counts brackets outside strings only, and a backslash skips the byte after it, so an escaped
    // quote does not end the string. For example, {"a":[[1]]} gives 3; the result is the greatest
    // depth reached, not the final one.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

QString serverWordsOf(const QByteArray& body)
{
    // What a server says of a failure is at its start; the patterns below need not look at megabytes.
    const QByteArray trimmed = body.left(16 * 1024).trimmed();
    if (trimmed.isEmpty())
        return {};
    // A JSON body with a message field gives that field. JSON without one falls through and, since
    // it does not start with '<', is shown as plain text.
    if (trimmed.startsWith('{')) {
        const QJsonObject json = QJsonDocument::fromJson(trimmed).object();
        if (json.contains(QLatin1String("message")))
            return oneLine(json.value(QLatin1String("message")).toString());
    }
    if (!trimmed.startsWith('<'))
        return oneLine(QString::fromUtf8(trimmed));
    // XML: its text, or a page's title, which says it best.
    QXmlStreamReader xml(trimmed);
    // Text inside a title element is collected apart from all other text; the title is used
    // whenever it has anything but blanks.
    QString title, text;
    bool inTitle = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            inTitle = xml.name().compare(QLatin1String("title"), Qt::CaseInsensitive) == 0;
        } else if (token == QXmlStreamReader::EndElement) {
            inTitle = false;
        } else if (token == QXmlStreamReader::Characters) {
            (inTitle ? title : text) += xml.text().toString() + QLatin1Char(' ');
        }
    }
    // Only XML that parses to its end is used here; anything else goes on to the pattern-based
    // reading of HTML below.
    if (!xml.hasError())
        return oneLine(title.trimmed().isEmpty() ? text : title);
    // HTML, which is seldom XML: the title, else the text without tags, scripts and styles.
    const QString page = QString::fromUtf8(trimmed);
    static const QRegularExpression titleElement(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The first title element is matched lazily, across lines and regardless of case, and its
    // entities are decoded.
    if (const auto m = titleElement.match(page); m.hasMatch() && !m.captured(1).trimmed().isEmpty())
        return oneLine(decodeEntities(m.captured(1)));
    static const QRegularExpression hidden(QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // Scripts and styles are removed with their contents before the remaining tags become spaces,
    // so their code never shows up as text.
    return oneLine(decodeEntities(QString(page).remove(hidden).replace(tags, QStringLiteral(" "))));
}

}  // namespace harmona

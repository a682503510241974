// AtomPub, as はてなブログ and livedoor Blog take it: one Atom entry posted to the blog's collection of
// entries, its HTML content as escaped text, a draft said in app:control; signed with WSSE (a fresh
// nonce for every request) or Basic. The service answers 201 Created with the entry as it keeps it,
// whose alternate link is the post's page.
#include "net/BlogAccount.h"
#include "net/BlogPoster.h"
#include "net/atompub/Wsse.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace harmona {

namespace {

const QString AtomNs = QStringLiteral("http://www.w3.org/2005/Atom");
const QString AppNs = QStringLiteral("http://www.w3.org/2007/app");

QByteArray atomEntry(const BlogPost& post, const QString& author)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(AtomNs);
    xml.writeNamespace(AppNs, QStringLiteral("app"));
    xml.writeStartElement(AtomNs, QStringLiteral("entry"));
    xml.writeTextElement(AtomNs, QStringLiteral("title"), post.title);
    xml.writeStartElement(AtomNs, QStringLiteral("author"));
    xml.writeTextElement(AtomNs, QStringLiteral("name"), author);
    xml.writeEndElement();
    xml.writeStartElement(AtomNs, QStringLiteral("content"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("text/html"));
    xml.writeCharacters(post.body);  // the markup as text: escaped
    xml.writeEndElement();
    for (const QString& category : post.categories) {
        xml.writeEmptyElement(AtomNs, QStringLiteral("category"));
        xml.writeAttribute(QStringLiteral("term"), category);
    }
    xml.writeStartElement(AppNs, QStringLiteral("control"));
    xml.writeTextElement(AppNs, QStringLiteral("draft"), post.publish ? QStringLiteral("no") : QStringLiteral("yes"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

struct EntryLinks {
    QString id;
    QUrl alternate;
    bool draft = false;
};

// The entry the service answered with; nullopt when the answer is no Atom entry.
std::optional<EntryLinks> readEntry(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("entry") || xml.namespaceUri() != AtomNs)
        return std::nullopt;
    EntryLinks out;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("link") && xml.namespaceUri() == AtomNs &&
            xml.attributes().value(QLatin1String("rel")) == QLatin1String("alternate"))
            out.alternate = QUrl(xml.attributes().value(QLatin1String("href")).toString());
        else if (xml.name() == QLatin1String("id") && xml.namespaceUri() == AtomNs)
            out.id = xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("draft") && xml.namespaceUri() == AppNs)
            out.draft = xml.readElementText().trimmed() == QLatin1String("yes");
    }
    if (xml.hasError())
        return std::nullopt;
    return out;
}

class AtomPubPoster : public BlogPoster {
public:
    using BlogPoster::BlogPoster;

    void start() override
    {
        const QUrl collection = interfaceAddress(m_account);
        if (!addressIsSafe(collection))
            return;
        Exchange e(PostStep::posting, blogRequest(collection), "POST", atomEntry(m_post, m_account.user));
        e.makesThePost = true;
        e.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/atom+xml;type=entry;charset=utf-8"));
        if (m_account.atomAuth == AtomAuth::wsse) {
            e.request.setRawHeader("Authorization", "WSSE profile=\"UsernameToken\"");
            e.request.setRawHeader("X-WSSE", wsseToken(m_account.user, m_secret, freshNonce(), QDateTime::currentDateTimeUtc()));
        } else {
            e.request.setRawHeader("Authorization",
                                   "Basic " + (m_account.user + QLatin1Char(':') + m_secret).toUtf8().toBase64());
        }
        send(std::move(e), [this](const Answer& a) { onAnswer(a); });
    }

private:
    void onAnswer(const Answer& a)
    {
        if (a.status < 200 || a.status >= 300) {
            fail(errorOf(a, serverWordsOf(a.body)));
            return;
        }
        const auto entry = readEntry(a.body);
        if (!entry) {
            // Something took the entry, but not as AtomPub answers: whether a post was made is unknown.
            fail(BlogError::said(BlogError::Why::notTheInterface, a.status, serverWordsOf(a.body)).maybePosted(true));
            return;
        }
        PostedEntry posted;
        posted.id = entry->id.isEmpty() ? QString::fromUtf8(a.header("Location")) : entry->id;
        posted.address = entry->alternate;
        posted.published = m_post.publish && !entry->draft;
        succeed(posted);
    }

};

BlogPoster* makeAtomPubPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                              QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent)
{
    return new AtomPubPoster(account, secret, post, network, timeout, parent);
}

// The collection of entries the account names (typed), else the service's usual one: はてなブログ's of the
// はてな ID and the blog's domain, livedoor Blog's of the blog ID.
QUrl typedCollection(const BlogAccount& account)
{
    return QUrl(account.address.trimmed(), QUrl::StrictMode);
}

QString encoded(const QString& part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part.trimmed()));
}

QUrl hatenaCollection(const BlogAccount& account)
{
    if (!account.address.trimmed().isEmpty())
        return typedCollection(account);
    return QUrl(QStringLiteral("https://blog.hatena.ne.jp/%1/%2/atom/entry").arg(encoded(account.user), encoded(account.blogId)));
}

QUrl livedoorCollection(const BlogAccount& account)
{
    if (!account.address.trimmed().isEmpty())
        return typedCollection(account);
    return QUrl(QStringLiteral("https://livedoor.blogcms.jp/atompub/%1/article").arg(encoded(account.blogId)));
}

}  // namespace

const BlogPlatform HatenaPlatform{
    QStringLiteral("hatena"),
    QStringLiteral("はてなブログ"),
    {QStringLiteral("AtomPub のアドレス"), QStringLiteral("はてな ID"), QStringLiteral("ブログ ID"), QStringLiteral("API キー"),
     QStringLiteral("はてなブログの「設定」→「詳細設定」の「AtomPub」に、API キーとルートエンドポイントがあります。"
                    "ブログ ID は、ブログのドメイン（example.hatenablog.com など）です。"),
     QStringLiteral("空欄なら https://blog.hatena.ne.jp/はてなID/ブログID/atom/entry"), QStringLiteral("example.hatenablog.com")},
    {},
    false,
    true,
    true,
    false,
    {},
    hatenaCollection,
    makeAtomPubPoster,
};

const BlogPlatform LivedoorPlatform{
    QStringLiteral("livedoor"),
    QStringLiteral("livedoor Blog"),
    {QStringLiteral("AtomPub のアドレス"), QStringLiteral("livedoor ID"), QStringLiteral("ブログ ID"), QStringLiteral("API キー"),
     QStringLiteral("livedoor Blog の管理画面の「ブログ設定」→「API Key」で発行した AtomPub 用のパスワードです。"
                    "ブログ ID は、ブログのアドレス（blog.livedoor.jp/ブログID/）にあります。"),
     QStringLiteral("空欄なら https://livedoor.blogcms.jp/atompub/ブログID/article"), {}},
    {},
    false,
    true,
    true,
    false,
    {},
    livedoorCollection,
    makeAtomPubPoster,
};

}  // namespace harmona

// AtomPub, as はてなブログ and livedoor Blog take it: one Atom entry posted to the blog's collection of
// entries, its HTML content as escaped text, a draft said in app:control; signed with WSSE (a fresh
// nonce for every request) or Basic. The service answers 201 Created with the entry as it keeps it,
// whose alternate link is the post's page and whose edit link (the member's address) is where it is
// read and changed afterwards.
//
// A change of a post is a GET of its member and a PUT of the whole entry back, as the protocol has it:
// the entry exactly as the blog gave it, its content alone changed, so that the title, categories,
// date, draft and whatever else the user set on the blog stay as they are.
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
    QUrl edit;  // the member's address
    bool draft = false;
    QString content;   // as text: the HTML it holds
    QString edited;    // app:edited, else atom:updated: when the blog last changed it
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
        const bool atom = xml.namespaceUri() == AtomNs;
        const auto rel = xml.attributes().value(QLatin1String("rel"));
        if (atom && xml.name() == QLatin1String("link") && rel == QLatin1String("alternate"))
            out.alternate = QUrl(xml.attributes().value(QLatin1String("href")).toString());
        else if (atom && xml.name() == QLatin1String("link") && rel == QLatin1String("edit"))
            out.edit = QUrl(xml.attributes().value(QLatin1String("href")).toString());
        else if (atom && xml.name() == QLatin1String("id"))
            out.id = xml.readElementText().trimmed();
        else if (atom && xml.name() == QLatin1String("content"))
            out.content = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (atom && xml.name() == QLatin1String("updated") && out.edited.isEmpty())
            out.edited = xml.readElementText().trimmed();
        else if (xml.namespaceUri() == AppNs && xml.name() == QLatin1String("edited"))
            out.edited = xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("draft") && xml.namespaceUri() == AppNs)
            out.draft = xml.readElementText().trimmed() == QLatin1String("yes");
    }
    if (xml.hasError())
        return std::nullopt;
    return out;
}

// The entry as the blog gave it, with its content's text replaced and everything else as it was; nullopt
// when the bytes are no Atom entry with one content.
std::optional<QByteArray> withContent(const QByteArray& entry, const QString& content)
{
    QByteArray bytes;
    QXmlStreamReader in(entry);
    QXmlStreamWriter out(&bytes);
    int depth = 0;
    int contents = 0;
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            if (depth == 1 && (in.name() != QLatin1String("entry") || in.namespaceUri() != AtomNs))
                return std::nullopt;
            // The element's own declarations first, so that it and its children keep their prefixes.
            for (const QXmlStreamNamespaceDeclaration& d : in.namespaceDeclarations()) {
                if (d.prefix().isEmpty())
                    out.writeDefaultNamespace(d.namespaceUri().toString());
                else
                    out.writeNamespace(d.namespaceUri().toString(), d.prefix().toString());
            }
            out.writeStartElement(in.namespaceUri().toString(), in.name().toString());
            out.writeAttributes(in.attributes());
            if (depth == 2 && in.name() == QLatin1String("content") && in.namespaceUri() == AtomNs) {
                ++contents;
                out.writeCharacters(content);
                in.skipCurrentElement();
                out.writeEndElement();
                --depth;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            out.writeEndElement();
            break;
        case QXmlStreamReader::DTD:  // an entity declared by the answer is never carried on
        case QXmlStreamReader::Invalid:
            break;
        default:
            out.writeCurrentToken(in);
        }
    }
    if (in.hasError() || contents != 1)
        return std::nullopt;
    return bytes;
}

class AtomPubPoster : public BlogPoster {
public:
    using BlogPoster::BlogPoster;

    void start() override
    {
        const QUrl collection = interfaceAddress(m_account);
        if (!addressIsSafe(collection))
            return;
        if (!m_post.updateId.isEmpty()) {
            readMember(memberOf(collection), [this](const Answer& a, const EntryLinks& entry) { change(a, entry); });
            return;
        }
        Exchange e(PostStep::posting, signedRequest(collection), "POST", atomEntry(m_post, m_account.user));
        e.makesThePost = true;
        e.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/atom+xml;type=entry;charset=utf-8"));
        send(std::move(e), [this](const Answer& a) { onAnswer(a); });
    }

private:
    QNetworkRequest signedRequest(const QUrl& address) const
    {
        QNetworkRequest request = blogRequest(address);
        if (m_account.atomAuth == AtomAuth::wsse) {
            request.setRawHeader("Authorization", "WSSE profile=\"UsernameToken\"");
            request.setRawHeader("X-WSSE", wsseToken(m_account.user, m_secret, freshNonce(), QDateTime::currentDateTimeUtc()));
        } else {
            request.setRawHeader("Authorization", "Basic " + (m_account.user + QLatin1Char(':') + m_secret).toUtf8().toBase64());
        }
        return request;
    }

    // The post's member: the address the program kept of it, or for a bare id, the id under the collection.
    QUrl memberOf(const QUrl& collection) const
    {
        const QUrl kept(m_post.updateId, QUrl::StrictMode);
        if (kept.isValid() && !kept.isRelative())
            return kept;
        QUrl member = collection;
        QString path = member.path();
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        member.setPath(path + m_post.updateId);
        return member;
    }

    void readMember(const QUrl& member, std::function<void(const Answer&, const EntryLinks&)> then)
    {
        m_member = member;
        send(Exchange(PostStep::readingPost, signedRequest(member)), [this, then = std::move(then)](const Answer& a) {
            if (auto error = errorOfPost(a)) {
                fail(*error);
                return;
            }
            const auto entry = readEntry(a.body);
            if (!entry) {
                fail(BlogError::said(BlogError::Why::notTheInterface, a.status, serverWordsOf(a.body)));
                return;
            }
            then(a, *entry);
        });
    }

    void change(const Answer& read, const EntryLinks& entry)
    {
        const auto changed = changedBody(entry.content);
        if (!changed)
            return;
        if (*changed == entry.content) {  // already as it should be: nothing is sent
            succeed(postedOf(entry));
            return;
        }
        const auto put = withContent(read.body, *changed);
        if (!put) {
            fail(BlogError::said(BlogError::Why::notTheInterface, read.status, {}));
            return;
        }
        // Read once more just before writing: an entry changed on the blog meanwhile is not overwritten. Where
        // the blog names its version (ETag), the PUT is made on that version alone, and refused otherwise.
        readMember(m_member, [this, entry, put = *put](const Answer& again, const EntryLinks& now) {
            if (now.content != entry.content || now.edited != entry.edited) {
                fail(BlogError(BlogError::Why::conflict));
                return;
            }
            Exchange e(PostStep::posting, signedRequest(m_member), "PUT", put);
            e.makesThePost = true;
            e.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/atom+xml;type=entry;charset=utf-8"));
            if (const QByteArray tag = again.header("ETag"); !tag.isEmpty())
                e.request.setRawHeader("If-Match", tag);
            send(std::move(e), [this, entry](const Answer& a) {
                if (a.status == 412) {
                    fail(BlogError::said(BlogError::Why::conflict, a.status, serverWordsOf(a.body)));
                    return;
                }
                if (auto error = errorOfPost(a)) {
                    fail(error->maybePosted(a.status >= 500));
                    return;
                }
                // Some services answer a PUT with the entry, some with nothing: the entry read before stands.
                const auto answered = readEntry(a.body);
                succeed(postedOf(answered ? *answered : entry));
            });
        });
    }

    PostedEntry postedOf(const EntryLinks& entry) const
    {
        PostedEntry posted;
        posted.id = m_post.updateId;
        posted.address = entry.alternate;
        posted.published = !entry.draft;
        return posted;
    }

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
        // Kept to change the post later: its member's address, by which the protocol reads and writes it.
        const QString location = QString::fromUtf8(a.header("Location"));
        posted.id = !entry->edit.isEmpty() ? entry->edit.toString() : !location.isEmpty() ? location : entry->id;
        posted.address = entry->alternate;
        posted.published = m_post.publish && !entry->draft;
        succeed(posted);
    }

    QUrl m_member;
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
    false,  // its interface takes a date as the post's, and publishes at once
    true,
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
    false,  // its interface takes a date as the post's, and publishes at once
    true,
};

}  // namespace harmona

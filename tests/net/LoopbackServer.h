#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the posters: it keeps every request it was sent and
// answers each with what the test's handler says, or not at all, or by hanging up. TLS too, with the
// self-signed certificate beside the tests, for the certificate errors.
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>

namespace harmona::testing_support {

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    QUrl url() const { return QUrl(QString::fromLatin1(target)); }
};

struct HttpResponse {
    HttpResponse(int s = 200, QByteArray type = "text/plain; charset=utf-8", QByteArray b = {})
        : status(s), contentType(std::move(type)), body(std::move(b))
    {
    }
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // never: no answer; hangUp: the connection closed at once; endless: a chunked body that never ends.
    enum class Manner { answer, never, hangUp, endless } manner = Manner::answer;
    // Bytes sent after `body` (and counted in its length), written as the client takes them, so that a
    // gigabyte costs the test no memory.
    qint64 filler = 0;
};

class LoopbackServer : public QObject {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Plain http, or https with the tests' self-signed certificate.
    explicit LoopbackServer(Handler handler, bool tls = false) : m_handler(std::move(handler))
    {
        if (tls) {
            auto* server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(readFixture("loopback-cert.pem")));
            config.setPrivateKey(QSslKey(readFixture("loopback-key.pem"), QSsl::Rsa));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QString& path = QStringLiteral("/")) const
    {
        const QString scheme = qobject_cast<QSslServer*>(m_server) ? QStringLiteral("https") : QStringLiteral("http");
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server->serverPort()).arg(path));
    }

    QList<HttpRequest> requests;
    // The bytes of answers written to the sockets, headers included.
    qint64 bytesSent = 0;

private:
    static QByteArray readFixture(const char* name)
    {
        QFile file(QStringLiteral(HARMONA_NET_FIXTURES "/") + QLatin1String(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            while (auto request = takeRequest(*buffer))
                answer(socket, *request);
        });
    }

    // A whole request at the start of the buffer, taken out of it.
    static std::optional<HttpRequest> takeRequest(QByteArray& buffer)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return std::nullopt;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        HttpRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            request.headers.emplace_back(lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed());
            if (request.headers.back().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = request.headers.back().second.toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return std::nullopt;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        return request;
    }

    void answer(QTcpSocket* socket, const HttpRequest& request)
    {
        requests << request;
        const HttpResponse response = m_handler(request);
        if (response.manner == HttpResponse::Manner::never)
            return;
        if (response.manner == HttpResponse::Manner::hangUp) {
            socket->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " " + reason(response.status) + "\r\n";
        out += "Content-Type: " + response.contentType + "\r\n";
        if (response.manner == HttpResponse::Manner::endless)
            out += "Transfer-Encoding: chunked\r\n";
        else
            out += "Content-Length: " + QByteArray::number(response.body.size() + response.filler) + "\r\n";
        for (const auto& [name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        out += "\r\n";
        if (response.manner == HttpResponse::Manner::endless) {
            write(socket, out);
            streamMore(socket, -1, true);
            return;
        }
        write(socket, out + response.body);
        if (response.filler > 0)
            streamMore(socket, response.filler, false);
    }

    void write(QTcpSocket* socket, const QByteArray& bytes)
    {
        bytesSent += bytes.size();
        socket->write(bytes);
    }

    // Writes `left` more bytes of filler (forever when -1, as chunks when `chunked`), a piece whenever the
    // socket has sent what it held.
    void streamMore(QTcpSocket* socket, qint64 left, bool chunked)
    {
        auto remaining = std::make_shared<qint64>(left);
        auto writePiece = [this, socket, remaining, chunked] {
            constexpr qint64 Piece = 256 * 1024;
            if (*remaining == 0 || socket->bytesToWrite() > Piece || socket->state() != QAbstractSocket::ConnectedState)
                return;
            const qint64 size = *remaining < 0 ? Piece : std::min(Piece, *remaining);
            const QByteArray filler(size, 'x');
            write(socket, chunked ? QByteArray::number(size, 16) + "\r\n" + filler + "\r\n" : filler);
            if (*remaining > 0)
                *remaining -= size;
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, writePiece);
        writePiece();
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 301: return "Moved Permanently";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }

    Handler m_handler;
    QTcpServer* m_server;
};

}  // namespace harmona::testing_support

#include "platform/net/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace velisto::Http {

namespace {

/// What Qt may hold of an answer before it is taken.
constexpr qint64 replyBuffer = 4 * mebibyte;

/// Anything shorter is no real key, and blanking it would only garble the answer.
constexpr qsizetype shortestKey = 8;

Error timedOut()
{
    return {"Der Server hat nicht rechtzeitig geantwortet."};
}

Error interrupted()
{
    return {"Die Verbindung zum Server wurde unterbrochen."};
}

/// Nothing when a whole answer arrived, whatever its status.
std::optional<Error> transportError(const QNetworkReply& reply)
{
    const QString host = "„" + reply.url().host() + "“";
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return Error{"Keine Verbindung zum Server " + host + "."};
    case QNetworkReply::HostNotFoundError:
        return Error{"Der Server " + host + " wurde nicht gefunden."};
    case QNetworkReply::RemoteHostClosedError:
        return interrupted();
    case QNetworkReply::TimeoutError:
        return timedOut();
    case QNetworkReply::SslHandshakeFailedError:
        return Error{"Keine sichere Verbindung zum Server " + host + "."};
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
        return Error{"Der Server leitet an eine Adresse weiter, der Velisto nicht folgt."};
    case QNetworkReply::ProtocolFailure:
        return Error{"Die Antwort des Servers ist unlesbar."};
    default:
        break;
    }
    // Qt counts error statuses as errors too; their codes begin here.
    if (reply.error() == QNetworkReply::NoError || reply.error() >= QNetworkReply::ContentAccessDenied)
        return std::nullopt;
    return Error{"Die Netzwerkverbindung zum Server " + host + " ist fehlgeschlagen."};
}

QNetworkRequest networkRequest(const Request& request)
{
    QNetworkRequest result(request.url);
    // Qt would unpack a compressed answer whole before a byte of it arrives here, and a few kB can unpack to
    // gigabytes: so that `maxBytes` bounds what the answer costs, it comes as it is.
    result.setRawHeader("Accept-Encoding", "identity");
    if (request.json)
        result.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    for (const auto& [field, value] : request.headers)
        result.setRawHeader(field, value);
    if (request.key)
        result.setRawHeader(request.key->field, request.key->prefix + request.key->secret.trimmed().toUtf8());
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, request.key
                                                                      ? QNetworkRequest::SameOriginRedirectPolicy
                                                                      : QNetworkRequest::NoLessSafeRedirectPolicy);
    return result;
}

/// One request and its answer, in an event loop of its own on the calling thread.
class Exchange {
public:
    /// Without a `file` the body is kept in memory.
    Exchange(const Request& request, PendingFile* file, Progress progress)
        : m_request(request)
        , m_file(file)
        , m_progress(std::move(progress))
    {}

    Result<Response> run(const std::stop_token& stop)
    {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        // Qt would also read local files.
        if (!QStringList{"http", "https"}.contains(m_request.url.scheme()) || m_request.url.host().isEmpty())
            return fail("Die Adresse wird nicht unterstützt.");

        start();
        const std::stop_callback onStop(stop, [this] {
            QMetaObject::invokeMethod(
                &m_loop, [this] { abandon(Error::cancelled()); }, Qt::QueuedConnection);
        });
        m_loop.exec();
        return outcome();
    }

private:
    void start()
    {
        const QNetworkRequest request = networkRequest(m_request);
        m_reply.reset(m_request.json ? m_network.post(request, *m_request.json) : m_network.get(request));
        // Qt's own buffer would take in whatever arrives, however much faster than it is taken from here.
        m_reply->setReadBufferSize(replyBuffer);
        QObject::connect(m_reply.get(), &QNetworkReply::readyRead, &m_loop, [this] { takeBytes(); });
        QObject::connect(m_reply.get(), &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
        m_deadline.callOnTimeout(&m_loop, [this] { abandon(timedOut()); });
        m_deadline.start(m_request.timeout);
    }

    void takeBytes()
    {
        if (m_failure)
            return;
        m_response.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = m_reply->readAll();
        m_received += bytes.size();
        if (m_received > m_request.maxBytes)
            abandon(tooLarge());
        else if (m_file && m_response.isSuccess())
            store(bytes);
        else
            m_response.body += bytes;
    }

    void store(const QByteArray& bytes)
    {
        if (const Result<void> written = m_file->append(bytes); !written) {
            abandon(written.error());
            return;
        }
        m_deadline.start();
        if (m_progress)
            m_progress(m_received, announcedLength());
    }

    qint64 announcedLength() const { return m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(); }

    void abandon(Error reason)
    {
        if (!m_failure)
            m_failure = std::move(reason);
        m_loop.quit();
    }

    Result<Response> outcome()
    {
        if (!m_failure)
            m_failure = transportError(*m_reply);
        takeBytes();
        if (m_failure)
            return fail(*m_failure);
        // Qt does not always notice a connection that closes early.
        if (m_received < announcedLength())
            return fail(interrupted());
        if (!m_response.isSuccess() && m_request.key && m_request.key->secret.size() >= shortestKey)
            m_response.body.replace(m_request.key->secret.trimmed().toUtf8(), "***");
        return m_response;
    }

    const Request& m_request;
    PendingFile* m_file;
    Progress m_progress;

    QEventLoop m_loop; // First, because it gives a plain thread the dispatcher that the others need.
    QTimer m_deadline;
    QNetworkAccessManager m_network;
    std::unique_ptr<QNetworkReply> m_reply;

    qint64 m_received = 0;
    Response m_response;
    std::optional<Error> m_failure;
};

} // namespace

Error tooLarge()
{
    return {"Die Antwort des Servers ist zu groß."};
}

QUrl appending(QUrl base, const QString& path)
{
    const QString own = base.path();
    base.setPath(own + (own.endsWith('/') ? "" : "/") + path);
    return base;
}

bool isSameOrigin(const QUrl& first, const QUrl& second)
{
    const int usualPort = first.scheme() == "https" ? 443 : 80;
    return first.isValid() && first.scheme() == second.scheme() && first.host() == second.host()
           && first.port(usualPort) == second.port(usualPort);
}

Result<Response> send(const Request& request, const std::stop_token& stop)
{
    return Exchange(request, nullptr, {}).run(stop);
}

Result<Response> download(const Request& request, PendingFile& file, const std::stop_token& stop,
                          const Progress& progress)
{
    return Exchange(request, &file, progress).run(stop);
}

} // namespace velisto::Http

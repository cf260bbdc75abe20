/*
 * Serves canned or computed HTTP replies from a thread of its own. The listener accepts a socket,
 * `serve` gathers bytes until `parseRequest` finds a whole request, and `replyTo` records it and
 * picks the handler by path. The reply's raw bytes are then written, and its flags decide whether
 * the connection closes, stays silent or goes on in `repeat`. The handlers and the recorded
 * requests are shared with the test's thread and guarded by one mutex.
 */
#include "support/LoopbackServer.h"

#include "base/Json.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include <optional>
#include <zlib.h>

namespace velisto {

namespace {

// Each of the extra `fields` must bring its own line break, since the last one written here ends
// the head.
QByteArray head(int status, qsizetype length, const QByteArray& fields = {})
{
    return "HTTP/1.1 " + QByteArray::number(status)
           + " Status\r\nConnection: close\r\nContent-Length: " + QByteArray::number(length) + "\r\n" + fields + "\r\n";
}

/// Nothing while a part of the request is still on its way.
std::optional<LoopbackServer::Request> parseRequest(const QByteArray& bytes)
{
    const QByteArray emptyLine = "\r\n\r\n";
    const qsizetype headEnd = bytes.indexOf(emptyLine);
    if (headEnd < 0)
        return std::nullopt;
    QList<QByteArray> lines = bytes.left(headEnd).split('\n');
    const QList<QByteArray> words = lines.takeFirst().split(' ');
    // The path is the request target as sent, including a query, and handlers are looked up by
    // exactly that.
    LoopbackServer::Request request{words.value(0), words.value(1), {}, bytes.mid(headEnd + emptyLine.size())};
    for (const QByteArray& line : lines)
        request.headers.insert(line.left(line.indexOf(':')).toLower(), line.mid(line.indexOf(':') + 1).trimmed());
    // Without a content length the value is 0, so a request without a body is complete at the
    // empty line.
    if (request.body.size() < request.headers.value("content-length").toLongLong())
        return std::nullopt;
    return request;
}

} // namespace

QJsonObject LoopbackServer::Request::json() const
{
    return parseJson(body).toObject();
}

LoopbackServer::Reply LoopbackServer::Reply::text(const QByteArray& body, int status)
{
    return {head(status, body.size()) + body};
}

LoopbackServer::Reply LoopbackServer::Reply::json(const QJsonObject& body, int status)
{
    return text(compactJson(body), status);
}

LoopbackServer::Reply LoopbackServer::Reply::redirect(const QUrl& target)
{
    // Status 307 makes the client repeat the same method and body at the target.
    return {head(307, 0, "Location: " + target.toEncoded() + "\r\n")};
}

LoopbackServer::Reply LoopbackServer::Reply::cutOff(const QByteArray& body)
{
    // The length announced is that of the whole body: of 10 bytes, 5 are sent before the
    // connection closes.
    return {head(200, body.size()) + body.left(body.size() / 2)};
}

LoopbackServer::Reply LoopbackServer::Reply::stall(const QByteArray& body)
{
    return {cutOff(body).bytes, false};
}

LoopbackServer::Reply LoopbackServer::Reply::endless(const QByteArray& start, const QByteArray& repeated,
                                                     bool compressed)
{
    // Repeats up to about 1 MB: 100 bytes are taken 10485 times, and anything longer than 1 MB
    // once. `repeated` must not be empty, as its size is the divisor.
    const QByteArray piece = repeated.repeated(std::max<qsizetype>(1, (1 << 20) / repeated.size()));
    const QByteArray head = "HTTP/1.1 200 Status\r\nConnection: close\r\nContent-Type: application/json\r\n";
    if (!compressed)
        return {head + "\r\n" + start, false, piece};
    // After a full flush the stream starts afresh, so every further piece compresses to the very same bytes.
    z_stream stream{};
    // The 16 added to the window bits tells zlib to write a gzip wrapper instead of its own.
    constexpr int gzip = MAX_WBITS + 16;
    constexpr int memoryLevel = 8;
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip, memoryLevel, Z_DEFAULT_STRATEGY);
    const auto deflated = [&stream](const QByteArray& bytes) {
        // With room for the worst case, a single call to deflate consumes all the input; what is
        // left in `avail_out` is cut off below.
        QByteArray out(qsizetype(deflateBound(&stream, bytes.size())) + 64, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = uInt(bytes.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FULL_FLUSH);
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    // The gzip header comes out with the first call, so `again` has to be taken from a later one,
    // or each repetition would carry a header. The stream is never finished, hence no trailer.
    const QByteArray opening = deflated(start) + deflated(piece);
    const QByteArray again = deflated(piece);
    deflateEnd(&stream);
    return {head + "Content-Encoding: gzip\r\n\r\n" + opening, false, again, true};
}

LoopbackServer::LoopbackServer()
{
    // Listening starts before the move to the thread, so the port is known when the constructor
    // returns. The listener has no parent, without which Qt would refuse to move it. As the
    // context object of the connection, it makes the lambda run on its new thread.
    auto* listener = new QTcpServer;
    listener->listen(QHostAddress::LocalHost);
    m_port = listener->serverPort();
    QObject::connect(listener, &QTcpServer::newConnection, listener, [this, listener] {
        while (QTcpSocket* socket = listener->nextPendingConnection())
            serve(socket);
    });
    QObject::connect(&m_thread, &QThread::finished, listener, &QObject::deleteLater);
    listener->moveToThread(&m_thread);
    m_thread.start();
}

LoopbackServer::~LoopbackServer()
{
    // The wait keeps the mutex and the handlers alive until the thread has stopped using them. A
    // handler that blocks would therefore block the destructor as well.
    m_thread.quit();
    m_thread.wait();
}

QUrl LoopbackServer::url(const QString& path) const
{
    return {"http://127.0.0.1:" + QString::number(m_port) + path};
}

QUrl LoopbackServer::deadUrl()
{
    return {"http://127.0.0.1:1"};
}

void LoopbackServer::on(const QString& path, Handler handler)
{
    const std::scoped_lock lock(m_mutex);
    m_handlers.insert(path, std::move(handler));
}

void LoopbackServer::on(const QString& path, const QList<Reply>& replies)
{
    // The handler is copied for every request, so the remaining replies are held in a shared list;
    // otherwise each copy would start over. Replies A, B, C are given as A, B, C, C and so on. The
    // list must not be empty.
    on(path, [left = std::make_shared<QList<Reply>>(replies)](const Request&) {
        return left->size() > 1 ? left->takeFirst() : left->first();
    });
}

QList<LoopbackServer::Request> LoopbackServer::requests(const QString& path) const
{
    const std::scoped_lock lock(m_mutex);
    QList<Request> found = m_requests;
    found.removeIf([&](const Request& request) { return !path.isEmpty() && request.path != path; });
    return found;
}

void LoopbackServer::serve(QTcpSocket* socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A request may arrive in several parts, so `received` lives in the lambda and grows with each
    // of them, separately for each socket.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received = QByteArray()]() mutable {
        received += socket->readAll();
        const std::optional<Request> request = parseRequest(received);
        if (!request)
            return;
        const Reply reply = replyTo(*request);
        socket->write(reply.bytes);
        // Qt closes the connection only after the pending bytes have been written.
        if (reply.closes)
            socket->disconnectFromHost();
        // Small pieces are bundled to about 64 kB per write: 3072 bytes are taken 21 times, which
        // makes 64512.
        if (!reply.repeated.isEmpty())
            repeat(socket, reply.repeated.repeated(std::max<qsizetype>(1, (64 << 10) / reply.repeated.size())));
    });
}

void LoopbackServer::repeat(QTcpSocket* socket, const QByteArray& pieces)
{
    constexpr qint64 backlog = 1 << 20;
    constexpr qint64 most = 4LL << 30;
    // One copy of the lambda is called here and another is kept by the connection, so they share
    // the count through a pointer. Writing pauses at 1 MB of unsent bytes and resumes when some
    // have gone out, so a client that stops reading does not fill the memory.
    const auto more = [socket, pieces, sent = std::make_shared<qint64>(0)] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < backlog && *sent < most) {
            socket->write(pieces);
            *sent += pieces.size();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

LoopbackServer::Reply LoopbackServer::replyTo(const Request& request)
{
    std::unique_lock lock(m_mutex);
    m_requests.append(request);
    const Handler handler = m_handlers.value(request.path);
    // The handler runs without the lock, so it may itself call `on` or `requests`, which take the
    // same mutex. The request is recorded before that, so a client that has its answer can be sure
    // to find it listed.
    lock.unlock();
    return handler ? handler(request) : Reply::text("not found", 404);
}

} // namespace velisto

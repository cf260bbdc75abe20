#pragma once

#include <QJsonObject>
#include <QMap>
#include <QThread>
#include <QUrl>

#include <functional>
#include <mutex>

class QTcpSocket;

namespace velisto {

/// A web server on loopback that records every request and can misbehave. It serves on a thread of its own, so a test
/// may block on a request.
class LoopbackServer {
public:
    struct Request {
        QByteArray method;
        QString path;
        QMap<QByteArray, QByteArray> headers; ///< By their names in lower case.
        QByteArray body;

        QJsonObject json() const;
    };

    struct Reply {
        QByteArray bytes; ///< As they go over the wire.
        bool closes = true;
        QByteArray repeated{};   ///< Sent again and again after `bytes`, up to 4 GB, while the client reads.
        bool compressed = false; ///< `repeated` is compressed with gzip, as the client would unpack it.

        static Reply text(const QByteArray& body, int status = 200);
        static Reply json(const QJsonObject& body, int status = 200);
        static Reply redirect(const QUrl& target);
        /// Announces all of `body`, sends half of it and closes the connection.
        static Reply cutOff(const QByteArray& body);
        /// Announces all of `body`, sends half of it and falls silent.
        static Reply stall(const QByteArray& body);
        static Reply hang() { return {{}, false}; }
        /// A successful answer that begins with `start` and never ends. Compressed, each piece of 1 MB travels in a
        /// few kB.
        static Reply endless(const QByteArray& start, const QByteArray& repeated, bool compressed = false);
        static Reply garbage() { return {"\x01\x02 this is no HTTP\r\n\r\n"}; }
    };

    /// Runs on the server's thread.
    using Handler = std::function<Reply(const Request&)>;

    LoopbackServer();
    ~LoopbackServer();

    QUrl url(const QString& path = {}) const;

    /// An address at which nobody listens.
    static QUrl deadUrl();

    /// Sets the answer for a path, in place of an earlier one. Other paths get the status 404.
    void on(const QString& path, Handler handler);
    /// One reply after the other; the last one is repeated.
    void on(const QString& path, const QList<Reply>& replies);
    void on(const QString& path, const Reply& reply) { on(path, QList{reply}); }

    /// The requests so far, to one path or to all.
    QList<Request> requests(const QString& path = {}) const;

private:
    void serve(QTcpSocket* socket);
    static void repeat(QTcpSocket* socket, const QByteArray& pieces);
    Reply replyTo(const Request& request);

    QThread m_thread;
    quint16 m_port = 0;

    mutable std::mutex m_mutex;
    QMap<QString, Handler> m_handlers;
    QList<Request> m_requests;
};

} // namespace velisto

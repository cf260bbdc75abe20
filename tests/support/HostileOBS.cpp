/*
 * Plays an OBS WebSocket server that completes the handshake and then misbehaves in one chosen
 * way, so that a test can see how a client copes. It lives on a thread of its own and therefore
 * keeps sending while the test's thread is busy. A Peer passes through upgrade, hello and
 * identification before any flood starts. The byte count and the dropped flag are atomic because
 * they are written on that thread.
 */
#include "support/HostileOBS.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <latch>

namespace velisto {

namespace {

// Only announced in a header. The payload follows in chunks and never exists as a whole in memory.
constexpr qint64 claimedFrameBytes = 1'900'000'000;
constexpr qint64 chunkBytes = 1 << 20;
constexpr qint64 backlogBytes = 4 << 20; ///< What the stand-in keeps queued for the peer.

/// An unmasked frame header, as a server sends it.
QByteArray frameHeader(qint64 length, char opcode = 0x1)
{
    QByteArray header(1, char(0x80 | opcode));
    // Lengths below 126 fit into the second byte. 126 announces two more bytes and 127 eight, both
    // big-endian: 300 becomes 126, 1, 44.
    if (length < 126) {
        header += char(length);
    } else if (length <= 0xffff) {
        header += char(126);
        quint16 big = qToBigEndian(quint16(length));
        header.append(reinterpret_cast<const char*>(&big), sizeof big);
    } else {
        header += char(127);
        quint64 big = qToBigEndian(quint64(length));
        header.append(reinterpret_cast<const char*>(&big), sizeof big);
    }
    return header;
}

QByteArray frame(const QByteArray& text)
{
    return frameHeader(text.size()) + text;
}

QByteArray acceptance(const QByteArray& request)
{
    QByteArray key;
    // The name is matched in any case, but the value comes from the untouched line, since Base64
    // is case-sensitive. Splitting at the line feed leaves a carriage return, which trimmed()
    // removes.
    for (const QByteArray& line : request.split('\n'))
        if (line.toLower().startsWith("sec-websocket-key:"))
            key = line.mid(line.indexOf(':') + 1).trimmed();
    // The fixed text is the one that the WebSocket standard appends to the key; a client checks
    // the resulting hash before it accepts the upgrade.
    const QByteArray accept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: "
           + accept + "\r\n\r\n";
}

/// One connection on the stand-in's thread.
class Peer : public QObject {
public:
    // The socket is the parent, and the server is the parent of the socket, so deleting the server
    // removes every Peer. The two atomics are shared by all peers and must outlive them.
    Peer(QTcpSocket* socket, HostileOBS::Misdeed misdeed, std::atomic<qint64>& sent, std::atomic<bool>& dropped)
        : QObject(socket)
        , m_socket(socket)
        , m_misdeed(misdeed)
        , m_sent(sent)
        , m_dropped(dropped)
    {
        connect(socket, &QTcpSocket::readyRead, this, &Peer::read);
        // Each time the client has taken some data, the queue is filled up again; no timer is
        // needed.
        connect(socket, &QTcpSocket::bytesWritten, this, &Peer::misbehave);
        connect(socket, &QTcpSocket::disconnected, this, [this] { m_dropped = true; });
    }

private:
    void read()
    {
        // The pongs stay unread, so they pile up on the way back while the pings continue.
        if (m_identified && m_misdeed == HostileOBS::pingFlood)
            return;
        m_input += m_socket->readAll();
        if (!m_upgraded && m_input.contains("\r\n\r\n")) {
            m_upgraded = true;
            m_socket->write(acceptance(m_input));
            // 1 << 19 adds 512 KiB to the hello, which remains valid JSON.
            const QByteArray padding(m_misdeed == HostileOBS::largeHello ? 1 << 19 : 0, 'x');
            m_socket->write(
                frame(R"({"op":0,"d":{"obsWebSocketVersion":"5.1.0","rpcVersion":1,"padding":")" + padding + "\"}}"));
            // Emptied so that the next input to arrive can be taken for the Identify.
            m_input.clear();
        } else if (m_upgraded && !m_identified && !m_input.isEmpty()) {
            // Whatever the client sent, it was its Identify.
            m_identified = true;
            m_socket->write(frame(R"({"op":2,"d":{"negotiatedRpcVersion":1}})"));
            // Must precede misbehave(), whose chunks then count as the payload of this frame.
            if (m_misdeed == HostileOBS::hugeFrame)
                m_socket->write(frameHeader(claimedFrameBytes));
            if (m_misdeed == HostileOBS::pingFlood) {
                // Qt stops reading from the connection once this little is buffered.
                m_socket->setReadBufferSize(1);
            }
            misbehave();
        }
    }

    void misbehave()
    {
        // bytesWritten also fires for the handshake, so nothing may be sent before identification.
        // With largeHello the hello was the whole misdeed.
        if (!m_identified || m_misdeed == HostileOBS::largeHello)
            return;
        // The limit is checked before a chunk is added, so the queue can exceed 4 MiB by about one
        // chunk. The flood has no total; it ends when the connection does.
        while (m_socket->bytesToWrite() < backlogBytes && m_socket->state() == QAbstractSocket::ConnectedState) {
            const QByteArray chunk = m_misdeed == HostileOBS::hugeFrame   ? QByteArray(chunkBytes, 'x')
                                     : m_misdeed == HostileOBS::pingFlood ? pings()
                                                                          : events();
            m_socket->write(chunk);
            // Counts what was queued, which can be more than the client has received.
            m_sent += chunk.size();
        }
    }

    // Stops only after a whole frame, so batches can follow one another directly. A ping takes 127
    // bytes with its header, so 8257 of them make 1048639 bytes.
    static QByteArray repeated(const QByteArray& frame)
    {
        QByteArray frames;
        while (frames.size() < chunkBytes)
            frames += frame;
        return frames;
    }

    static QByteArray events()
    {
        static const QByteArray batch = repeated(
            frame(R"({"op":5,"d":{"eventType":"InputVolumeMeters","eventIntent":65536,"eventData":{"inputs":[]}}})"));
        return batch;
    }

    /// Pings with the most payload that a ping may carry, which each pong repeats.
    static QByteArray pings()
    {
        constexpr int ping = 0x9;
        constexpr qsizetype payload = 125;
        static const QByteArray batch = repeated(frameHeader(payload, ping) + QByteArray(payload, 'p'));
        return batch;
    }

    QTcpSocket* m_socket;
    HostileOBS::Misdeed m_misdeed;
    std::atomic<qint64>& m_sent;
    std::atomic<bool>& m_dropped;
    QByteArray m_input;
    bool m_upgraded = false;
    bool m_identified = false;
};

} // namespace

HostileOBS::HostileOBS(Misdeed misdeed)
{
    // The constructor returns only once the server listens, so the port is known by then. Waiting
    // also keeps `listening` alive for the lambda that refers to it.
    std::latch listening(1);
    m_server->moveToThread(&m_thread);
    // With the server as context, the lambda runs on the new thread, where the sockets must be
    // created too.
    QObject::connect(&m_thread, &QThread::started, m_server, [&, misdeed] {
        m_server->listen(QHostAddress::LocalHost);
        QObject::connect(m_server, &QTcpServer::newConnection, m_server,
                         [misdeed, this] { new Peer(m_server->nextPendingConnection(), misdeed, m_sent, m_dropped); });
        m_port = m_server->serverPort();
        listening.count_down();
    });
    m_thread.start();
    listening.wait();
}

HostileOBS::~HostileOBS()
{
    // The server and its connections go on the thread that they live on.
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    // Comes after the deletion, which needs the thread's event loop still running.
    m_thread.quit();
    m_thread.wait();
}

} // namespace velisto

#pragma once

#include <QTcpServer>
#include <QThread>

#include <atomic>

namespace velisto {

/// Answers on loopback as obs-websocket would up to the identification, then misbehaves: it sends one text frame of
/// nearly 2 GB, events without end, or pings without end while it reads nothing more, so that every pong waits. As
/// `largeHello` it only greets with 512 kB of padding, more than OBS ever sends.
/// It runs on a thread of its own, so that it keeps sending while the test's main thread is busy.
class HostileOBS {
public:
    enum Misdeed { hugeFrame, eventFlood, pingFlood, largeHello };

    explicit HostileOBS(Misdeed misdeed);
    ~HostileOBS();

    int port() const { return m_port; }
    /// Bytes written after the identification.
    qint64 sent() const { return m_sent; }
    /// Whether the peer has closed the connection.
    bool dropped() const { return m_dropped; }

private:
    QThread m_thread;
    QTcpServer* m_server = new QTcpServer; ///< Lives on `m_thread`.
    int m_port = 0;
    std::atomic<qint64> m_sent = 0;
    std::atomic<bool> m_dropped = false;
};

} // namespace velisto

#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWebSocket>
#include <QWebSocketServer>

namespace velisto {

/// Speaks obs-websocket on loopback and answers as OBS 29 was seen to, with a colour source and the media source
/// "Film". Its cursor moves only when it is told to.
class LoopbackOBS : public QObject {
public:
    /// A recorded exchange: the password, what OBS asked, and the answer that it accepted.
    static constexpr auto password = "test-passwort";
    static constexpr auto salt = "o8BwnBJiklW9KVQVRH+tJsaeowCJXxB7NsO4bMmHoIg=";
    static constexpr auto challenge = "ZmzjqerNkPTsfVubhGTY3hEBhtP3VYhJrmJbE4JVIyY=";
    static constexpr auto authentication = "qZJ9DPdQCgJHh//15Cu2/9qS83vI4bEMYeSb7tCENlk=";

    LoopbackOBS();

    int port() const { return m_server.serverPort(); }
    void hangUp();

    bool wantsPassword = false;
    bool hangs = false; ///< It says nothing at all.
    bool records = false;
    bool refusesToRecord = false;
    QString mediaState = "PAUSED";
    QJsonValue cursor = 0;       ///< Milliseconds, or null.
    QJsonValue duration = 60000; ///< Milliseconds, or null.
    int firstFrame = 40;         ///< What the cursor reads after a seek to 0.

    QStringList commands; ///< Such as "PAUSE", "seek 1500" and "StartRecord".
    int polls = 0;

private:
    void greet();
    void receive(const QString& message);
    QJsonObject answer(const QString& type, const QJsonObject& data);
    void send(int op, const QJsonObject& data);

    QWebSocketServer m_server{"OBS", QWebSocketServer::NonSecureMode};
    QPointer<QWebSocket> m_client;
};

} // namespace velisto

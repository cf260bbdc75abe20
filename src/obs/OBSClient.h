#pragma once

#include "base/Result.h"
#include "base/Setting.h"
#include "platform/HostClock.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>

#include <functional>
#include <map>

class QWebSocket;

namespace velisto {

/// The connection to OBS Studio (obs-websocket 5). It follows one media source by asking for its status four times a
/// second, and drives it. It never reconnects by itself.
class OBSClient : public Observable {
public:
    struct State {
        enum Kind { failed, off, connecting, connected };

        Kind kind = off;
        QString failure; ///< Only when `failed`.

        bool operator==(const State&) const = default;
    };

    struct OBSError {
        static Error request(const QString& comment) { return {comment}; }
        static Error disconnected() { return {"Nicht mit OBS verbunden."}; }
    };

    /// Each is called exactly once while the client lives; at once when there is no connection.
    using Answer = std::function<void(const Result<QJsonObject>&)>;
    using Done = std::function<void(const Result<void>&)>;

    /// `patience` is how long OBS may take to identify itself and to answer a request.
    OBSClient(SettingsStore& store, const HostClock& clock,
              std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~OBSClient() override;

    Setting<QString> host;
    Setting<int> port;
    Setting<bool> autoConnect;
    /// The name of the media source that is followed; empty when none was ever chosen.
    Setting<QString> mediaInput;

    Property<State> state{this};
    Property<QStringList> inputs{this};
    Property<bool> isPlaying{this};
    Property<double> mediaDuration{this};

    // The connection (OBSConnection.cpp)

    /// Ends an earlier connection and starts a new attempt, whose outcome shows in `state`.
    void connect(const QString& host, int port, const QString& password);
    /// Fails every waiting request. A failure stays in `state`.
    void disconnect();
    bool isConnected() const { return state().kind == State::connected; }

    void request(const QString& type, const QJsonObject& data, Answer answer);

    static QString authString(const QString& password, const QString& salt, const QString& challenge);

    // The media source (OBSMedia.cpp)

    void refreshInputs();

    /// The position comes from a successful poll of the current source.
    bool cursorValid() const { return m_cursorValid; }
    /// The last known position, carried forward while the source plays.
    double estimatedCursor() const;

    /// Playing from `filmTime` has to be a restart: the source stands at its top or its end.
    bool needsRestart(double filmTime) const;

    /// With `record`, OBS's recording is started first, unless it already runs.
    void startFromTop(bool record, const Done& done);
    void play(const Done& done);
    void pause(const Done& done);
    void seek(double seconds, const Done& done);
    void rewind(const Done& done);

private:
    using Step = std::function<void()>;

    void receive(const QByteArray& message);
    void identify(const QJsonObject& hello);
    void resolve(const QString& requestId, const Result<QJsonObject>& outcome);
    void send(int op, const QJsonObject& data);
    void failWith(const QString& text);
    /// Ends a connection whose peer no longer takes what is sent: more than a few MB wait, or some has waited longer
    /// than OBS may take to answer.
    void limitBacklog();

    void poll();
    void applyStatus(const QJsonObject& status);
    void forgetPosition();
    void setCursor(double seconds);
    /// Runs `next` once OBS has accepted the command, and hands a refusal to `done`.
    void command(const QString& type, const QJsonObject& data, const Done& done, const Step& next);
    void media(const QString& action, const Done& done, const Step& next);

    const HostClock& m_clock;
    const std::chrono::milliseconds m_patience;

    QWebSocket* m_socket = nullptr; ///< Of the current attempt; a child of this object.
    QString m_password;
    std::map<QString, Answer> m_pending;

    QTimer m_pollTimer;
    QElapsedTimer m_sinceTaken; ///< Since the peer last took what was sent, or nothing waited.
    bool m_pollWaits = false;
    int m_commandCount = 0; ///< A status that was asked for before the latest command is out of date.

    double m_cursor = 0;
    HostTime m_cursorAt;
    bool m_cursorValid = false;
    bool m_rewound = false;  ///< After a rewind OBS reports the first frame's end, not 0.
    bool m_hasEnded = false; ///< A source that has ended plays again only after a restart.
};

} // namespace velisto

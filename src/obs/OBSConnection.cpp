#include "obs/OBSClient.h"

#include "base/Json.h"

#include <QCryptographicHash>
#include <QUuid>
#include <QWebSocket>

namespace velisto {

namespace {

using namespace std::chrono_literals;

enum Op { hello = 0, identification = 1, identified = 2, eventMessage = 5, requestMessage = 6, requestResponse = 7 };

constexpr int defaultPort = 4455;
constexpr int highestPort = 65535;
constexpr auto pollInterval = 250ms;
/// obs-websocket's largest answers to what we ask (the list of inputs, a status) are a few kB.
constexpr qint64 largestMessage = 1 << 20;
/// Received data is read in pieces of this size, so that a flood from the peer cannot hold the event loop.
constexpr qint64 readPiece = largestMessage + (64 << 10);
/// What may wait to be sent. OBS reads every request at once; a peer that reads nothing lets the pongs that Qt
/// sends by itself, one for each ping, pile up without end.
constexpr qint64 largestBacklog = 4 << 20;

QString hashed(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64();
}

/// The top-level "op" of a message, found without parsing the rest; empty when it cannot be told this way.
std::optional<int> quickOp(QStringView text)
{
    int depth = 0;
    bool key = false; ///< The string that was just read stands where a key of the top-level object stands.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '"') {
            const qsizetype start = ++i;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            key = depth == 1 && text.mid(start, i - start) == u"op";
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ':' && key) {
            qsizetype end = ++i;
            while (end < text.size() && (text[end].isDigit() || text[end].isSpace()))
                ++end;
            bool number = false;
            const int op = text.mid(i, end - i).trimmed().toInt(&number);
            return number ? std::optional(op) : std::nullopt;
        } else if (c == ',') {
            key = false;
        }
    }
    return std::nullopt;
}

Result<QJsonObject> outcomeOf(const QJsonObject& response)
{
    const QJsonValue status = response["requestStatus"];
    if (status["result"].toBool())
        return response["responseData"].toObject();
    if (status["comment"].isString())
        return fail(OBSClient::OBSError::request(status["comment"].toString()));
    const QString code = isAbsent(status["code"]) ? "?" : status["code"].toVariant().toString();
    return fail(OBSClient::OBSError::request("Unbekannter Fehler (Code " + code + ")"));
}

} // namespace

OBSClient::OBSClient(SettingsStore& store, const HostClock& clock, std::chrono::milliseconds patience)
    : host(this, store, "obs.host", "localhost")
    , port(this, store, "obs.port", defaultPort)
    , autoConnect(this, store, "obs.autoConnect", true)
    , mediaInput(this, store, "obs.mediaInput", {}, [this] { forgetPosition(); })
    , m_clock(clock)
    , m_patience(patience)
{
    m_pollTimer.setInterval(pollInterval);
    m_pollTimer.callOnTimeout(this, &OBSClient::poll);
    m_pollTimer.callOnTimeout(this, &OBSClient::limitBacklog);
}

OBSClient::~OBSClient()
{
    if (m_socket)
        m_socket->disconnect(this);
}

void OBSClient::connect(const QString& host, int port, const QString& password)
{
    disconnect();
    const QUrl address("ws://" + host + ':' + QString::number(port), QUrl::StrictMode);
    if (port < 1 || port > highestPort || !address.isValid() || address.host().isEmpty() || address.port() != port) {
        failWith("Ungültige Adresse.");
        return;
    }
    m_password = password;
    state = {State::connecting};
    m_sinceTaken.start();

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket->setMaxAllowedIncomingFrameSize(largestMessage);
    m_socket->setMaxAllowedIncomingMessageSize(largestMessage);
    m_socket->setReadBufferSize(readPiece);
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, this, &OBSClient::receive);
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        // Events are never asked for, so a peer that floods us with them costs next to nothing.
        if (quickOp(text) != eventMessage)
            receive(text.toUtf8());
    });
    const auto lost = [this] {
        if (m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            failWith("OBS hat eine Nachricht geschickt, die viel zu groß ist. Die Verbindung zu OBS wurde getrennt.");
        else if (isConnected())
            failWith("Die Verbindung zu OBS wurde getrennt.");
        else
            failWith("Keine Verbindung zu OBS. Ist der WebSocket-Server eingeschaltet, und stimmen Adresse und Port?");
    };
    QObject::connect(m_socket, &QWebSocket::disconnected, this, lost);
    QObject::connect(m_socket, &QWebSocket::bytesWritten, this, [this] { m_sinceTaken.start(); });
    QObject::connect(m_socket, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState now) {
        // The connection beneath exists from here on. Whatever was received, pongs included, has been answered
        // when its turn of reading ends.
        if (auto* beneath = m_socket->findChild<QAbstractSocket*>(); beneath && now == QAbstractSocket::ConnectedState)
            QObject::connect(beneath, &QIODevice::readyRead, this, &OBSClient::limitBacklog, Qt::UniqueConnection);
    });
    QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, lost);
    QTimer::singleShot(m_patience, m_socket, [this, attempt = m_socket] {
        if (attempt == m_socket && !isConnected())
            failWith("OBS antwortet nicht. Läuft OBS, und ist unter Werkzeuge → WebSocket-Server-Einstellungen der "
                     "Server eingeschaltet?");
    });
    m_socket->open(address);
}

void OBSClient::disconnect()
{
    m_pollTimer.stop();
    if (QWebSocket* socket = std::exchange(m_socket, nullptr)) {
        socket->disconnect(this);
        if (socket->isValid())
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        socket->deleteLater();
    }
    if (state().kind != State::failed)
        state = {State::off};
    for (const auto& [id, answer] : std::exchange(m_pending, {}))
        answer(fail(OBSError::disconnected()));
    forgetPosition();
}

void OBSClient::limitBacklog()
{
    if (!m_socket)
        return;
    const qint64 waiting = m_socket->bytesToWrite();
    if (waiting == 0)
        m_sinceTaken.start();
    // Too much, or for too long: a peer that takes nothing also stops Qt from reading what it sends.
    if (waiting > largestBacklog || (waiting > 0 && std::chrono::milliseconds(m_sinceTaken.elapsed()) > m_patience))
        failWith("OBS nimmt nichts mehr an, was Velisto schickt. Die Verbindung zu OBS wurde getrennt.");
}

void OBSClient::failWith(const QString& text)
{
    disconnect();
    state = {State::failed, text};
}

QString OBSClient::authString(const QString& password, const QString& salt, const QString& challenge)
{
    return hashed(hashed(password + salt) + challenge);
}

void OBSClient::receive(const QByteArray& message)
{
    const QJsonValue json = parseJson(message);
    if (!json["d"].isObject())
        return;
    const QJsonObject data = json["d"].toObject();
    switch (json["op"].toInt(-1)) {
    case hello:
        identify(data);
        break;
    case identified:
        state = {State::connected};
        refreshInputs();
        m_pollTimer.start();
        break;
    case requestResponse:
        resolve(data["requestId"].toString(), outcomeOf(data));
        break;
    }
}

void OBSClient::identify(const QJsonObject& hello)
{
    QJsonObject identity{{"rpcVersion", 1}, {"eventSubscriptions", 0}};
    const QJsonValue challenge = hello["authentication"]["challenge"];
    const QJsonValue salt = hello["authentication"]["salt"];
    if (challenge.isString() && salt.isString()) {
        if (m_password.isEmpty()) {
            failWith("OBS verlangt ein Passwort. Bitte in den Einstellungen eintragen.");
            return;
        }
        identity["authentication"] = authString(m_password, salt.toString(), challenge.toString());
    }
    send(identification, identity);
}

void OBSClient::request(const QString& type, const QJsonObject& data, Answer answer)
{
    if (!m_socket || !isConnected()) {
        answer(fail(OBSError::disconnected()));
        return;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_pending.emplace(id, std::move(answer));
    QTimer::singleShot(m_patience, this, [this, id] { resolve(id, fail("Keine Antwort auf die Anfrage.")); });
    send(requestMessage, {{"requestType", type}, {"requestId", id}, {"requestData", data}});
}

void OBSClient::resolve(const QString& requestId, const Result<QJsonObject>& outcome)
{
    if (const auto waiting = m_pending.extract(requestId))
        waiting.mapped()(outcome);
}

void OBSClient::send(int op, const QJsonObject& data)
{
    m_socket->sendTextMessage(compactJson(QJsonObject{{"op", op}, {"d", data}}));
}

} // namespace velisto

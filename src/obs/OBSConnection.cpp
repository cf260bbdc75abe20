#include "obs/OBSClient.h"

#include "base/Json.h"

#include <QCryptographicHash>
#include <QUuid>
#include <QWebSocket>

namespace velisto {

namespace {

using namespace std::chrono_literals;

enum Op { hello = 0, identification = 1, identified = 2, requestMessage = 6, requestResponse = 7 };

constexpr int defaultPort = 4455;
constexpr int highestPort = 65535;
constexpr auto pollInterval = 250ms;

QString hashed(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64();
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

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, this, &OBSClient::receive);
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, this,
                     [this](const QString& text) { receive(text.toUtf8()); });
    const auto lost = [this] {
        failWith(
            isConnected()
                ? "Die Verbindung zu OBS wurde getrennt."
                : "Keine Verbindung zu OBS. Ist der WebSocket-Server eingeschaltet, und stimmen Adresse und Port?");
    };
    QObject::connect(m_socket, &QWebSocket::disconnected, this, lost);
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

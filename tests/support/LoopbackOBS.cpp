/*
 * Plays the server side of obs-websocket for one client at a time, on the thread of its owner. A
 * new connection is greeted, and from then on each text message goes to `receive`, which settles
 * the identification or hands a request to `answer`. The answers are made from the public fields,
 * which a test sets beforehand and reads afterwards, and some requests change them. Envelopes
 * leave through `send`, which `hangs` mutes.
 */
#include "support/LoopbackOBS.h"

#include "base/Json.h"

namespace velisto {

namespace {

QJsonObject accepted(const QJsonObject& data = {})
{
    return {{"requestStatus", QJsonObject{{"result", true}, {"code", 100}}}, {"responseData", data}};
}

QJsonObject refused(int code, const QJsonValue& comment = QJsonValue::Undefined)
{
    return {{"requestStatus", QJsonObject{{"result", false}, {"code", code}, {"comment", comment}}}};
}

} // namespace

LoopbackOBS::LoopbackOBS()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QWebSocketServer::newConnection, this, &LoopbackOBS::greet);
}

void LoopbackOBS::hangUp()
{
    m_client->abort();
}

void LoopbackOBS::greet()
{
    // A later connection takes the place of this one, and replies then go to the newer socket.
    m_client = m_server.nextPendingConnection();
    m_client->setParent(this);
    connect(m_client, &QWebSocket::textMessageReceived, this, &LoopbackOBS::receive);
    // The client has to get past a text that it cannot parse before the real greeting arrives.
    m_client->sendTextMessage("[no JSON object");
    QJsonObject hello{{"rpcVersion", 1}};
    // Read at the moment of connection, so a test must set `wantsPassword` before the client
    // connects.
    if (wantsPassword)
        hello["authentication"] = QJsonObject{{"challenge", challenge}, {"salt", salt}};
    send(0, hello);
}

void LoopbackOBS::receive(const QString& message)
{
    const QJsonValue json = parseJson(message.toUtf8());
    const QJsonValue data = json["d"];
    // Op 6 is a request; every other message counts as an identification.
    if (json["op"] == 6) {
        QJsonObject response = answer(data["requestType"].toString(), data["requestData"].toObject());
        // The client matches a response to its request by this id, so it is echoed unchanged.
        response["requestId"] = data["requestId"];
        send(7, response);
    } else if (wantsPassword && data["authentication"] != authentication) {
        // A fixed string suffices for the comparison because challenge and salt are constants too.
        m_client->close(QWebSocketProtocol::CloseCode(4009), "Authentication failed.");
    } else {
        send(2, {{"negotiatedRpcVersion", 1}});
    }
}

QJsonObject LoopbackOBS::answer(const QString& type, const QJsonObject& data)
{
    // Requests that name no input, such as "StartRecord", pass this check.
    if (data.contains("inputName") && data["inputName"] != "Film")
        return refused(600, "No source was found by the name of `" + data["inputName"].toString() + "`.");
    if (type == "GetInputList") {
        return accepted({{"inputs", QJsonArray{QJsonObject{{"inputKind", "color_source_v3"}, {"inputName", "Farbe"}},
                                               QJsonObject{{"inputKind", "ffmpeg_source"}, {"inputName", "Film"}}}}});
    }
    if (type == "GetMediaInputStatus") {
        ++polls;
        const bool ended = mediaState == "ENDED";
        return accepted({{"mediaState", "OBS_MEDIA_STATE_" + mediaState},
                         {"mediaCursor", ended ? QJsonValue() : cursor},
                         {"mediaDuration", ended ? QJsonValue() : duration}});
    }
    if (type == "GetRecordStatus")
        return accepted({{"outputActive", records}});
    if (type == "StartRecord") {
        commands.append(type);
        // A refusal by `refusesToRecord` short-circuits and leaves `records` alone. Otherwise the
        // first start sets it and succeeds, and a second one finds it true and gets 500. The
        // command is logged in either case.
        return refusesToRecord || std::exchange(records, true) ? refused(500) : accepted();
    }
    if (type == "SetMediaInputCursor") {
        if (mediaState == "ENDED")
            return refused(604, "The media input must be playing or paused in order to set the cursor position.");
        commands.append("seek " + QString::number(data["mediaCursor"].toInt()));
        // With `firstFrame` at 40, a seek to 0 reads back as 40, and one to 1500 as 1500.
        cursor = std::max(data["mediaCursor"].toInt(), firstFrame);
        return accepted();
    }
    // Whatever is left is taken for a media action, logged by its bare name such as "PAUSE". All
    // but "PAUSE" set the state to "PLAYING", which also revives an ended film.
    const QString action = data["mediaAction"].toString().remove("OBS_WEBSOCKET_MEDIA_INPUT_ACTION_");
    commands.append(action);
    mediaState = action == "PAUSE" ? "PAUSED" : "PLAYING";
    if (action == "RESTART")
        cursor = 0;
    return accepted();
}

void LoopbackOBS::send(int op, const QJsonObject& data)
{
    if (!hangs)
        m_client->sendTextMessage(compactJson(QJsonObject{{"op", op}, {"d", data}}));
}

} // namespace velisto

/*
 * Sends one blocking request for a piece of music and stores the answer's bytes as an MP3 file. A
 * missing key, a failed transfer, an error status and an empty answer each end it with an error
 * before anything is stored. `refusal` builds the error text from the status and from what
 * `message` finds in the answer.
 */
#include "music/ElevenLabsMusic.h"

#include "base/Json.h"
#include "music/MusicModel.h"
#include "platform/net/Http.h"

namespace velisto {

namespace {

constexpr std::chrono::seconds longestGeneration(900);
constexpr qint64 largestPiece = 128 * Http::mebibyte;

Error refusal(const Http::Response& response)
{
    // `note` brings its own colon, so an answer without a readable reason leaves no stray
    // punctuation.
    const QString message = ElevenLabsMusic::message(response.body);
    const QString note = message.isEmpty() ? "" : ": " + message;
    if (response.status == 401 || response.status == 403)
        return {"ElevenLabs lehnt den Schlüssel ab" + note + ". Die Musik-API gibt es nur mit bezahltem Abo."};
    return {"ElevenLabs meldet Fehler " + QString::number(response.status) + note};
}

} // namespace

Result<QString> ElevenLabsMusic::generate(Model model, const MusicOrder& order, const MusicStatus& status,
                                          const std::stop_token& stop) const
{
    if (key.isEmpty())
        return fail("Kein ElevenLabs-Schlüssel. Trage ihn unter Einstellungen > KI ein.");
    status("ElevenLabs erzeugt die Musik …");
    const auto response = Http::send({.url = url,
                                      .json = compactJson(body(order.prompt, order.seconds, model)),
                                      .key = Http::Key{"xi-api-key", key},
                                      .timeout = longestGeneration,
                                      .maxBytes = largestPiece},
                                     stop);
    // This is a request that brought no response; an error status arrives as a response and is
    // handled next, with its body.
    if (!response)
        return fail(response.error());
    if (!response->isSuccess())
        return fail(refusal(*response));
    if (response->body.isEmpty())
        return fail("ElevenLabs hat keine Audiodatei geliefert.");
    return MusicFile::add(order, "mp3", [&](PendingFile& file) { return file.append(response->body); });
}

QJsonObject ElevenLabsMusic::body(const QString& prompt, double seconds, Model model)
{
    // fal passes the same fields on to this service.
    QJsonObject fields = MusicModels::body(MusicModel::elevenlabs, prompt, seconds);
    fields["model_id"] = rawValue(model);
    return fields;
}

QString ElevenLabsMusic::message(const QByteArray& answer)
{
    // `detail` may be a string, an object with `message` or `status`, or a list whose first entry
    // has `msg`. Indexing a value of the wrong kind gives undefined, which fails `isString`, so
    // the forms can be tried in turn. {"detail": [{"msg": "x"}]} yields "x".
    const QJsonValue detail = parseJson(answer)["detail"];
    for (const QJsonValue& text : {detail, detail["message"], detail["status"], detail[0]["msg"]}) {
        if (text.isString())
            return text.toString();
    }
    return {};
}

QString labelOf(ElevenLabsMusic::Model model)
{
    return model == ElevenLabsMusic::Model::v25 ? "Music v2.5" : "Music v2";
}

} // namespace velisto

/*
 * Runs one order through the queue: submit, poll until completed, fetch the result, then download
 * the sound. The submission's answer names the addresses for polling and for the result. `json`
 * sends the key with its requests, so both addresses must share the origin of `base`; the download
 * goes to whatever web address the result names and carries no key. An error ends the run at that
 * step, and the stop token is passed to each request and to the wait between polls.
 */
#include "music/FalClient.h"

#include "base/Job.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "music/MusicBed.h"
#include "platform/net/Http.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace velisto {

namespace {

using Failure = FalClient::Failure;

constexpr qint64 largestPiece = 1024 * Http::mebibyte;

// Accepts an object with `url` or a bare address under each of the three keys, then the first
// entry of `audios`. If nothing matches, the value is not a string and `audioURL` returns nothing.
QJsonValue audioAddressIn(const QJsonValue& result)
{
    for (const char* key : {"audio", "audio_file", "audio_url"}) {
        if (result[key]["url"].isString())
            return result[key]["url"];
        if (result[key].toString().startsWith("http"))
            return result[key];
    }
    return result["audios"][0]["url"];
}

QString queueText(const QJsonValue& position)
{
    // The position counts from zero: 0 is shown as "Platz 1". A missing or non-integer position
    // becomes -1 and is left out of the text.
    const qint64 ahead = position.toInt(-1);
    return "In der Warteschlange bei fal" + (ahead < 0 ? "" : " (Platz " + QString::number(ahead + 1) + ")") + " …";
}

Result<QString> download(const QUrl& audio, const MusicOrder& order, const std::stop_token& stop)
{
    const QString named = extensionOf(audio.path());
    // An extension that `MusicBed` does not list becomes mp3, because `MusicBed::files` would pass
    // over the file otherwise.
    const QString extension = MusicBed::extensions().contains(named) ? named : "mp3";
    return MusicFile::add(order, extension, [&](PendingFile& file) -> Result<void> {
        const auto response = Http::download({.url = audio, .maxBytes = largestPiece}, file, stop);
        if (!response)
            return fail(response.error());
        if (!response->isSuccess())
            return fail(Failure::http(response->status, {}));
        // A successful status does not prove that there is sound; an empty file is reported as an
        // error instead of being kept as music.
        if (QFileInfo(file.path()).size() == 0)
            return fail(Failure::noAudio());
        return {};
    });
}

} // namespace

Error Failure::http(int status, const QString& message)
{
    if (status == 401 || status == 403)
        return {"fal lehnt den Schlüssel ab. Prüfe ihn unter Einstellungen > KI."};
    return {"fal meldet Fehler " + QString::number(status) + (message.isEmpty() ? "" : ": " + message)};
}

Error Failure::failed(const QString& text)
{
    return {"fal: " + text};
}

Error Failure::noKey()
{
    return {"Kein fal-Schlüssel. Trage ihn unter Einstellungen > KI ein."};
}

Error Failure::noAudio()
{
    return {"fal hat keine Audiodatei geliefert."};
}

Result<QString> FalClient::generate(MusicModel model, const QString& custom, const MusicOrder& order,
                                    const MusicStatus& status, const std::stop_token& stop) const
{
    if (key.isEmpty())
        return fail(Failure::noKey());
    const QString endpoint = MusicModels::endpoint(model, custom);
    if (endpoint.isEmpty())
        return fail(Failure::failed("Kein Modell eingetragen."));
    // The endpoint can be the user's own entry and becomes part of the request address, so its
    // parts between the slashes must be plain names.
    if (!std::ranges::all_of(endpoint.split('/', Qt::SkipEmptyParts), isPlainFileName))
        return fail(Failure::failed("Ungültige Modell-ID."));

    const auto submitted =
        json(Http::appending(base, endpoint), MusicModels::body(model, order.prompt, order.seconds), stop);
    if (!submitted)
        return fail(submitted.error());
    const QUrl statusURL(submitted->value("status_url").toString());
    const QUrl responseURL(submitted->value("response_url").toString());
    // Checked before polling, because `json` would send the key to these addresses. If the answer
    // gives a reason in its own words, that becomes the error text.
    if (!Http::isSameOrigin(statusURL, base) || !Http::isSameOrigin(responseURL, base)) {
        const QString reason = message(*submitted);
        return fail(Failure::failed(reason.isEmpty() ? "unerwartete Antwort" : reason));
    }

    // The result is requested after the queue reports completion. The `{}` is an empty optional,
    // so this request has no JSON body.
    const auto result = awaitCompletion(statusURL, status, stop).and_then([&] { return json(responseURL, {}, stop); });
    if (!result)
        return fail(result.error());
    const std::optional<QUrl> audio = audioURL(*result);
    if (!audio)
        return fail(Failure::noAudio());
    status("Lade die Musik …");
    return download(*audio, order, stop);
}

Result<void> FalClient::awaitCompletion(const QUrl& statusURL, const MusicStatus& status,
                                        const std::stop_token& stop) const
{
    status("In der Warteschlange bei fal …");
    QElapsedTimer sinceSubmission;
    sinceSubmission.start();
    // Asks once before the first wait. The loop ends with completion, a failed request, or a stop
    // during the wait, which makes `sleepFor` return false.
    do {
        const Result<QJsonObject> answer = json(statusURL, std::nullopt, stop);
        if (!answer)
            return fail(answer.error());
        const QJsonValue state = answer->value("status");
        if (state == "COMPLETED") {
            // A completed job can still have failed; its `error` text then becomes the result.
            const QJsonValue error = answer->value("error");
            return error.isString() ? fail(Failure::failed(error.toString())) : Result<void>();
        }
        // The seconds run from the start of polling, so time in the queue is included; 12900 ms
        // shows as 12 s.
        status(state == "IN_QUEUE"
                   ? queueText(answer->value("queue_position"))
                   : "fal erzeugt die Musik … " + QString::number(sinceSubmission.elapsed() / 1000) + " s");
    } while (sleepFor(pollInterval, stop));
    return fail(Error::cancelled());
}

Result<QJsonObject> FalClient::json(const QUrl& url, const std::optional<QJsonObject>& body,
                                    const std::stop_token& stop) const
{
    const auto response = Http::send({.url = url,
                                      .json = body ? std::optional(compactJson(*body)) : std::nullopt,
                                      .key = Http::Key{"Authorization", key, "Key "}},
                                     stop);
    if (!response)
        return fail(response.error());
    // Parsed before the status is checked, since an error answer holds the service's reason. An
    // answer that is no object becomes an empty one, and callers then find the fields missing.
    const QJsonObject answer = parseJson(response->body).toObject();
    if (!response->isSuccess())
        return fail(Failure::http(response->status, message(answer)));
    return answer;
}

std::optional<QUrl> FalClient::audioURL(const QJsonObject& result)
{
    // A missing address turns into an empty URL, which is not valid and so gives no result.
    const QUrl url(audioAddressIn(result).toString());
    const bool isWeb = url.isValid() && (url.scheme() == "http" || url.scheme() == "https");
    return isWeb ? std::optional(url) : std::nullopt;
}

QString FalClient::message(const QJsonObject& answer)
{
    const QJsonValue detail = answer["detail"];
    // The defaults nest: a string in `error` wins, then a string in `detail`, then `msg` of the
    // first entry in `detail`. With none of them the text is empty.
    return answer["error"].toString(detail.toString(detail[0]["msg"].toString()));
}

} // namespace velisto

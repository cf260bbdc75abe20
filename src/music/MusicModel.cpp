/*
 * Holds what differs between the music models: path, request fields, length limit, and the notes
 * on length and cost. The table in `offerOf` feeds labels, paths and limits, while `body` and the
 * notes add what only single models need. Request and cost note both take their length from
 * `secondsToAskFor`, so the price shown fits the piece that is asked for.
 */
#include "music/MusicModel.h"

#include "ai/Keychain.h"
#include "base/Numbers.h"
#include "core/FormatTime.h"
#include "music/MusicServices.h"

namespace velisto {

namespace {

constexpr int shortestPiece = 3; // seconds
constexpr double dollarsPerMinute = 0.80;

struct Offer {
    const char* label;
    const char* endpoint;
    int longestPiece = 0; ///< In seconds; 0 when the length cannot be asked for.
};

// The enumerator's value is the index, so the rows must stand in the order of `MusicModel`. A new
// model needs its row at the same position.
Offer offerOf(MusicModel model)
{
    constexpr Offer offers[] = {
        {"ElevenLabs Music", "fal-ai/elevenlabs/music", 600},
        {"Stable Audio 2.5", "fal-ai/stable-audio-25/text-to-audio", 190},
        {"ACE-Step", "fal-ai/ace-step/prompt-to-audio", 240},
        {"Google Lyria 2", "fal-ai/lyria2"},
        {"Mureka 9.5 Instrumental", "mureka/v9.5/generate/instrumental"},
        {"Anderes Modell …", ""},
    };
    return offers[static_cast<size_t>(model)];
}

// Rounds up so that the piece is not shorter than the film, then applies the limits: for Stable
// Audio 12.3 s gives 13, 1 s gives 3 and 250 s gives 190.
int secondsToAskFor(MusicModel model, double film)
{
    return saturated<int>(clamped(std::ceil(film), shortestPiece, offerOf(model).longestPiece));
}

} // namespace

QString labelOf(MusicProvider provider)
{
    return provider == MusicProvider::fal ? "fal" : "ElevenLabs";
}

QString accountOf(MusicProvider provider)
{
    return provider == MusicProvider::fal ? Keychain::falAccount : Keychain::elevenLabsAccount;
}

QString keyHintOf(MusicProvider provider)
{
    return provider == MusicProvider::fal ? "aus fal > Dashboard > Keys" : "aus ElevenLabs > Developers > Keys";
}

QString labelOf(MusicModel model)
{
    return offerOf(model).label;
}

QString MusicModels::endpoint(MusicModel model, const QString& customEntry)
{
    return model == MusicModel::custom ? cleanEndpoint(customEntry) : offerOf(model).endpoint;
}

QString MusicModels::cleanEndpoint(const QString& entry)
{
    QString path = entry.trimmed();
    for (const QString prefix :
         {"https://fal.ai/models/", "http://fal.ai/models/", "fal.ai/models/", MusicServices::falQueue}) {
        if (path.startsWith(prefix))
            path.remove(0, prefix.size());
    }
    while (path.endsWith('/'))
        path.chop(1);
    for (const QString suffix : {"/api", "/playground"}) {
        if (path.endsWith(suffix))
            path.chop(suffix.size());
    }
    return path;
}

QJsonObject MusicModels::body(MusicModel model, const QString& prompt, double seconds)
{
    // For models whose request carries no separate field against vocals, the wish has to stand in
    // the prompt itself.
    const QString withoutVocals = prompt + ", instrumental, no vocals";
    const int length = secondsToAskFor(model, seconds);
    switch (model) {
    case MusicModel::elevenlabs:
        // This field counts in milliseconds: a film of 95.2 s asks for 96 s, sent as 96000.
        return {{"prompt", prompt}, {"music_length_ms", length * 1000}, {"force_instrumental", true}};
    case MusicModel::stableAudio:
        return {{"prompt", withoutVocals}, {"seconds_total", length}};
    case MusicModel::aceStep:
        return {{"prompt", prompt}, {"instrumental", true}, {"duration", length}};
    case MusicModel::lyria2:
        return {{"prompt", prompt}, {"negative_prompt", "vocals, singing, voice, low quality"}};
    case MusicModel::mureka:
        return {{"prompt", prompt}};
    case MusicModel::custom:
        break;
    }
    return {{"prompt", withoutVocals}};
}

QString MusicModels::lengthNote(MusicModel model, double film)
{
    if (model == MusicModel::lyria2)
        return "30 s, in Schleife";
    const int limit = offerOf(model).longestPiece;
    // Reached with 0 by `mureka` and `custom`; `lyria2` has returned above.
    if (limit == 0)
        return "bestimmt das Modell, danach in Schleife";
    return film <= limit ? formatTime(film) + ", so lang wie der Film" : formatTime(limit) + ", danach in Schleife";
}

QString MusicModels::costNote(MusicModel model, double film)
{
    switch (model) {
    case MusicModel::elevenlabs: {
        // Every started minute counts in full: 61.5 s is asked for as 62 s, which makes 2 minutes
        // and "1,60". Beyond the 600 s limit the price stays at 10 minutes. Dividing by 60.0 keeps
        // the fraction that `ceil` needs.
        const double minutes = std::ceil(secondsToAskFor(model, film) / 60.0);
        // The number holds the only full stop in this text, so replacing them all changes just the
        // decimal point. The "0,80" is written out and has to follow `dollarsPerMinute`.
        return QString::asprintf("etwa %.2f $ (0,80 $ je angefangene Minute)", minutes * dollarsPerMinute)
            .replace('.', ',');
    }
    case MusicModel::lyria2:
        return "etwa 0,10 $ je Stück";
    case MusicModel::mureka:
        return "etwa 0,15 $ je Stück";
    default:
        return "siehe Modellseite bei fal";
    }
}

} // namespace velisto

/*
 * Keeps the wishes for a piece of music as stored settings, tells whether they are enough to order
 * one, and lets the language model write the prompt. For a suggestion the spoken text and the
 * length are taken from the model first, then a job asks the client, and its result comes back
 * through the properties.
 */
#include "model/MusicBrief.h"

#include "base/Text.h"
#include "model/PrompterModel.h"
#include "music/MusicIdea.h"

namespace velisto {

namespace {

QString joinedTexts(const auto& spans)
{
    QStringList texts;
    for (const auto& span : spans)
        texts.append(span.text);
    return texts.join(' ');
}

} // namespace

MusicBrief::MusicBrief(SettingsStore& store)
    : prompt(this, store, "music.prompt", "ruhig, warmes Klavier und leise Streicher, leicht optimistisch, ohne Gesang")
    , provider(this, store, "music.provider", MusicProvider::fal)
    , choice(this, store, "music.model", MusicModel::elevenlabs)
    , customEndpoint(this, store, "music.endpoint")
    , elevenModel(this, store, "music.elevenModel", ElevenLabsMusic::Model::v25)
{}

bool MusicBrief::isComplete() const
{
    // A prompt of blanks counts as none. The endpoint matters only with fal: any other provider
    // needs just the prompt.
    return !trimmedBlanks(prompt()).isEmpty()
           && (provider() != MusicProvider::fal || !MusicModels::endpoint(choice(), customEndpoint()).isEmpty());
}

QString MusicBrief::spokenText(const PrompterModel& model)
{
    return model.mode() == PrompterMode::frei ? joinedTexts(model.book().takes) : joinedTexts(model.segments());
}

void MusicBrief::suggest(const PrompterModel& model)
{
    const auto client = model.aiClient();
    suggestError = client ? QString() : client.error().description;
    if (!client)
        return;
    suggesting = true;
    // Client, text and length are captured by value before the job starts, so the request doesn't
    // read the model while it runs. `before` holds the prompt as it was at the start: if the user
    // has typed something else by the time the idea arrives, their text stays and the idea is
    // dropped.
    m_suggestion.start([client = *client, text = spokenText(model), seconds = model.musicLength()](
                           const std::stop_token& stop) { return MusicIdea::suggest(*client, text, seconds, stop); },
                       [this, before = prompt()](const Result<QString>& idea) {
                           suggesting = false;
                           if (!idea)
                               suggestError = "Kein Vorschlag: " + idea.error().description;
                           else if (prompt() == before)
                               prompt = *idea;
                       });
}

} // namespace velisto

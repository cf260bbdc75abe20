#pragma once

#include "base/RawValue.h"

#include <QJsonObject>

namespace velisto {

/// The service that generates music.
enum class MusicProvider { fal, elevenlabs };

constexpr auto rawValues(MusicProvider)
{
    return std::array{"fal", "elevenlabs"};
}

QString labelOf(MusicProvider provider);

/// The account in the `Keychain` that holds the provider's key.
QString accountOf(MusicProvider provider);

/// Where the user gets such a key.
QString keyHintOf(MusicProvider provider);

/// The models that are offered at fal; `custom` is any other, by the user's entry.
enum class MusicModel { elevenlabs, stableAudio, aceStep, lyria2, mureka, custom };

constexpr auto rawValues(MusicModel)
{
    return std::array{"elevenlabs", "stableAudio", "aceStep", "lyria2", "mureka", "custom"};
}

QString labelOf(MusicModel model);

/// What each model is asked for and what it delivers. `seconds` and `film` are the film's length.
namespace MusicModels {

/// The model's path at fal; may be empty for `custom`.
QString endpoint(MusicModel model, const QString& customEntry);

/// The bare model path in what the user entered, which may be the address of the model's page.
QString cleanEndpoint(const QString& entry);

QJsonObject body(MusicModel model, const QString& prompt, double seconds);

QString lengthNote(MusicModel model, double film);
QString costNote(MusicModel model, double film);

} // namespace MusicModels

} // namespace velisto

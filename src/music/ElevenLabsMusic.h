#pragma once

#include "base/RawValue.h"
#include "music/MusicFile.h"

#include <QJsonObject>
#include <QUrl>

#include <stop_token>

namespace velisto {

/// Generates music at ElevenLabs itself: one request, whose answer is the MP3 file. It blocks, so it runs in a job.
struct ElevenLabsMusic {
    enum class Model { v25, v2 };

    QString key;
    QUrl url;

    /// Returns the saved file.
    Result<QString> generate(Model model, const MusicOrder& order, const MusicStatus& status,
                             const std::stop_token& stop) const;

    static QJsonObject body(const QString& prompt, double seconds, Model model);

    /// The service's own words in an error answer; may be empty.
    static QString message(const QByteArray& answer);
};

constexpr auto rawValues(ElevenLabsMusic::Model)
{
    return std::array{"music_v2_5", "music_v2"};
}

QString labelOf(ElevenLabsMusic::Model model);

} // namespace velisto

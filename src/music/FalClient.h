#pragma once

#include "music/MusicFile.h"
#include "music/MusicModel.h"

#include <QUrl>

#include <chrono>
#include <stop_token>

namespace velisto {

/// Generates music through the queue of fal: submit, poll, fetch the result, download. It blocks, so it runs in a job.
/// The key goes to the origin of `base` and nowhere else.
struct FalClient {
    struct Failure {
        static Error http(int status, const QString& message);
        static Error failed(const QString& text);
        static Error noKey();
        static Error noAudio();
    };

    QString key;
    QUrl base;
    std::chrono::milliseconds pollInterval;

    /// Returns the saved file. `custom` is the user's entry for `MusicModel::custom`.
    Result<QString> generate(MusicModel model, const QString& custom, const MusicOrder& order,
                             const MusicStatus& status, const std::stop_token& stop) const;

    /// Where a result says that its sound is; only web addresses count.
    static std::optional<QUrl> audioURL(const QJsonObject& result);

    /// The service's own words in an error answer; may be empty.
    static QString message(const QJsonObject& answer);

private:
    Result<QJsonObject> json(const QUrl& url, const std::optional<QJsonObject>& body,
                             const std::stop_token& stop) const;
    Result<void> awaitCompletion(const QUrl& statusURL, const MusicStatus& status, const std::stop_token& stop) const;
};

} // namespace velisto

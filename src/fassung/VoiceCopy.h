#pragma once

#include "base/Files.h"
#include "fassung/Fassung.h"

#include <QTemporaryDir>

#include <memory>

namespace velisto {

/// An assembled voice in a private temporary folder. The file never changes and lasts as long as somebody holds the
/// copy, so it can be played and exported while the next assembly replaces "Fassung.wav".
class VoiceCopy {
public:
    static Result<std::shared_ptr<const VoiceCopy>> mix(const QList<VoicePiece>& pieces, double length,
                                                        const std::stop_token& stop);

    const QString& path() const { return m_path; }

    /// Replaces `target` in one step, unless it fails or is asked to stop.
    Result<void> saveAs(const OwnFolders& own, const QString& target, const std::stop_token& stop) const;

private:
    QTemporaryDir m_folder;
    QString m_path;
};

namespace Fassung {

/// "Fassung.wav": the voice of the newest assembly, for the voice monitor and for the user.
QString voiceFile(const QString& recordingsFolder);

} // namespace Fassung

} // namespace velisto

#include "fassung/VoiceFile.h"

namespace velisto {

Result<void> VoiceFile::saveAs(const OwnFolders& own, const QString& target, const std::stop_token& stop) const
{
    const auto held = hold();
    return PendingFile::copyOf(own, m_path, target).and_then([&](PendingFile file) {
        return stop.stop_requested() ? fail(Error::cancelled()) : file.commit();
    });
}

QString Fassung::voiceFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/Fassung.wav";
}

} // namespace velisto

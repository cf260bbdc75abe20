#include "fassung/VoiceFile.h"

#include "fassung/VoiceMix.h"

namespace velisto {

Result<void> VoiceFile::saveAs(const OwnFolders& own, const QString& target, const std::stop_token& stop) const
{
    return Fassung::mix(m_pieces, m_length, own, target, stop);
}

QString Fassung::voiceFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/Fassung.wav";
}

} // namespace velisto

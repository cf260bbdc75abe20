/*
 * Saves a voice by mixing its pieces again, names the voice file of a folder and clears leftover
 * copies from the temporary folder.
 */
#include "fassung/VoiceFile.h"

#include "fassung/VoiceMix.h"

#include <QDir>
#include <QRegularExpression>

namespace velisto {

Result<void> VoiceFile::saveAs(const OwnFolders& own, const QString& target, const std::stop_token& stop) const
{
    // Mixed from the pieces instead of copied, because the file at m_path may already hold a later
    // voice.
    return Fassung::mix(m_pieces, m_length, own, target, stop);
}

QString Fassung::voiceFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/Fassung.wav";
}

void Fassung::removeOldCopies()
{
    static const QRegularExpression copy(
        "^Fassung [0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.wav$");
    const QDir temporary = QDir::temp();
    for (const QString& name : temporary.entryList({"velisto-??????"}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden)) {
        QDir folder(temporary.filePath(name + "/Velisto Fassung"));
        // NoSymLinks filters only the entries of a listing, so the folder itself needs its own
        // check.
        if (QFileInfo(folder.path()).isSymLink())
            continue;
        for (const QString& file : folder.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
            if (copy.match(file).hasMatch())
                folder.remove(file);
        }
        // rmdir removes only empty folders, so one with other content stays.
        if (temporary.rmdir(name + "/Velisto Fassung")) // Only then is the folder above it one of those copies'.
            temporary.rmdir(name);
    }
}

} // namespace velisto

/*
 * Mixes a voice into a temporary folder of its own and copies it from there to a target on
 * request. The folder belongs to the shared object, so the file disappears with the last holder.
 */
#include "fassung/VoiceCopy.h"

#include "base/Files.h"
#include "fassung/VoiceMix.h"

#include <QUuid>

namespace velisto {

Result<std::shared_ptr<const VoiceCopy>> VoiceCopy::mix(const QList<VoicePiece>& pieces, double length,
                                                        const std::stop_token& stop)
{
    const auto copy = std::make_shared<VoiceCopy>();
    if (!copy->m_folder.isValid())
        return fail("Der Ordner für temporäre Dateien lässt sich nicht beschreiben.");
    const QString folder = copy->m_folder.filePath("Velisto Fassung");
    copy->m_path = folder + "/Fassung " + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".wav";
    // Each step runs only if the one before succeeded. On failure the only reference is dropped,
    // and the temporary folder goes with it.
    return makeFolder(OwnFolders{}, folder)
        .and_then([&] { return Fassung::mix(pieces, length, copy->m_path, stop); })
        .map([&] { return std::shared_ptr<const VoiceCopy>(copy); });
}

Result<void> VoiceCopy::saveAs(const OwnFolders& own, const QString& target, const std::stop_token& stop) const
{
    return PendingFile::copyOf(own, m_path, target).and_then([&](PendingFile file) {
        // A stop during the copying is noticed here, before the commit, so the target stays
        // untouched.
        return stop.stop_requested() ? fail(Error::cancelled()) : file.commit();
    });
}

QString Fassung::voiceFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/Fassung.wav";
}

} // namespace velisto

#pragma once

#include "base/Files.h"
#include "fassung/Fassung.h"

#include <memory>
#include <shared_mutex>

namespace velisto {

/// "Fassung.wav" as an assembly left it: the player and the exports read it where it lies, so no copy of the voice is
/// kept anywhere else. The assembler changes the file only while no export reads it.
class VoiceFile {
public:
    /// Shared by the assembler that writes the file and everyone who reads it.
    using Gate = std::shared_timed_mutex;

    VoiceFile(QString path, std::shared_ptr<Gate> gate, QList<VoicePiece> pieces, double length)
        : m_path(std::move(path))
        , m_gate(std::move(gate))
        , m_pieces(std::move(pieces))
        , m_length(length)
    {}

    const QString& path() const { return m_path; }

    /// Keeps the assembler from changing the file while it lives.
    std::shared_lock<Gate> hold() const { return std::shared_lock(*m_gate); }

    /// Writes this voice, even after the file has changed, and replaces `target` in one step, unless it fails or is
    /// asked to stop.
    Result<void> saveAs(const OwnFolders& own, const QString& target, const std::stop_token& stop) const;

private:
    QString m_path;
    std::shared_ptr<Gate> m_gate;
    QList<VoicePiece> m_pieces; ///< Of this voice, which a later one may have replaced in the file.
    double m_length = 0;
};

namespace Fassung {

/// "Fassung.wav": the voice of the newest assembly, for the voice monitor, the listening stage and the user.
QString voiceFile(const QString& recordingsFolder);

/// Removes the copies of the voice that earlier versions kept in the temporary folder and left there when they were
/// killed: "velisto-…/Velisto Fassung/Fassung <id>.wav", and the folders once they are empty. Nothing else, and no link
/// is followed.
void removeOldCopies();

} // namespace Fassung

} // namespace velisto

#pragma once

#include "core/PrompterMode.h"
#include "fassung/Row.h"
#include "fassung/VoiceFile.h"
#include "fassung/VoiceRecord.h"

#include <QHash>

namespace velisto {

/// Turns the takes in a recordings folder into the voice and writes it there as "Fassung.wav".
///
/// It remembers its work: an unchanged take is not analysed again, and of the voice only the frames that differ are
/// written again, none when it would be the same. Meant for a worker; one thread at a time.
class VoiceAssembler {
public:
    struct Input {
        QString recordingsFolder;
        PrompterMode mode = PrompterMode::lesen;
        Script sections;
        TakeBook book;
        double length = 0; ///< The voice lasts at least so long.
        OwnFolders own;    ///< Where "Fassung.wav" is written.

        bool operator==(const Input&) const = default;
    };

    struct Outcome {
        QList<Fassung::Row> rows;
        QList<VoicePiece> pieces;
        /// Null when nothing has been recorded.
        Result<std::shared_ptr<const VoiceFile>> voice = nullptr;
        /// Why take files were left out, one sentence each.
        QStringList leftOut;
    };

    /// After a stop the outcome means nothing, and "Fassung.wav" is still the one from before.
    Outcome assemble(const Input& input, const std::stop_token& stop = {});

private:
    struct Analysis {
        FileState file;
        RecordedTake take;
    };

    /// The takes that could be read; the others are described in `leftOut`.
    QList<RecordedTake> analyse(const QStringList& files, QStringList& leftOut, const std::stop_token& stop);
    Outcome planReading(const Input& input, const std::stop_token& stop);
    static Outcome planFree(const Input& input);
    Result<std::shared_ptr<const VoiceFile>> writeVoice(const QList<VoicePiece>& pieces, const Input& input,
                                                        const std::stop_token& stop);
    Result<VoiceRecord> writeWhole(VoiceRecord wanted, const Input& input, const std::stop_token& stop);

    QHash<QString, Analysis> m_cache;
    bool m_tidied = false;               ///< Of what earlier versions left in the temporary folder.
    QString m_folder;                    ///< Of `m_record`.
    std::optional<VoiceRecord> m_record; ///< Of the voice in `m_folder`, as last written or read.
    std::shared_ptr<VoiceFile::Gate> m_gate = std::make_shared<VoiceFile::Gate>();
    std::shared_ptr<const VoiceFile> m_voice; ///< As `m_record` has it.
};

} // namespace velisto

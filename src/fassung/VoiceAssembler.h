#pragma once

#include "core/PrompterMode.h"
#include "fassung/Row.h"
#include "fassung/VoiceCopy.h"

#include <QHash>

namespace velisto {

/// Turns the takes in a recordings folder into the voice and writes it there as "Fassung.wav".
///
/// It remembers its work: an unchanged take is not analysed again, and an unchanged voice is not mixed again.
/// Meant for a worker; one thread at a time.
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
        Result<std::shared_ptr<const VoiceCopy>> voice = nullptr;
        /// Why take files were left out, one sentence each.
        QStringList leftOut;
    };

    /// After a stop the outcome means nothing, and "Fassung.wav" is still the one from before.
    Outcome assemble(const Input& input, const std::stop_token& stop = {});

private:
    /// Differs when the file has been written or replaced.
    struct FileState {
        QString path;
        QDateTime modified;
        qint64 size = 0;

        static FileState of(const QString& path);
        bool operator==(const FileState&) const = default;
    };

    struct Analysis {
        FileState file;
        RecordedTake take;
    };

    /// All that the samples of a voice depend on.
    struct Recipe {
        QList<VoicePiece> pieces;
        QList<FileState> files;
        double length = 0;

        bool operator==(const Recipe&) const = default;
    };

    /// The takes that could be read; the others are described in `leftOut`.
    QList<RecordedTake> analyse(const QStringList& files, QStringList& leftOut, const std::stop_token& stop);
    Outcome planReading(const Input& input, const std::stop_token& stop);
    static Outcome planFree(const Input& input);
    Result<std::shared_ptr<const VoiceCopy>> writeVoice(const QList<VoicePiece>& pieces, const Input& input,
                                                        const std::stop_token& stop);

    QHash<QString, Analysis> m_cache;
    Recipe m_recipe;
    std::shared_ptr<const VoiceCopy> m_voice; ///< Mixed from `m_recipe`.
    FileState m_saved;                        ///< "Fassung.wav" just after it got `m_voice`.
};

} // namespace velisto

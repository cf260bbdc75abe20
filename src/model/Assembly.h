#pragma once

#include "fassung/FassungRender.h"
#include "fassung/VoiceAssembler.h"
#include "recording/HeadLayout.h"

namespace velisto {

/// One run of putting the Fassung together: voice, film, music and head image.
struct Assembly {
    /// All that a run takes from the models.
    struct Input {
        VoiceAssembler::Input voice;
        QString film;
        bool filmSound = false;
        MusicBed bed;
        double musicLength = 0;
        std::optional<HeadLayout> head; ///< Absent when the head image is switched off.
        bool movieUnfinished = false;   ///< The camera's last movie is not there yet, so its end calls for another run.

        bool operator==(const Input&) const = default;
    };

    /// Slow, unless `assembler` has made this voice before.
    static Assembly run(const Input& input, VoiceAssembler& assembler, const std::stop_token& stop);

    QList<Fassung::Row> rows;
    QStringList takeFiles;                  ///< Those that are heard.
    std::shared_ptr<const VoiceFile> voice; ///< Null without one. `built` reads its file.
    std::optional<FassungRender::Built> built;
    /// Where the head image comes from, by film time, whether or not it is switched on. The film composition and the
    /// head image export both place these.
    QList<HeadRun> heads;
    bool hasHead = false; ///< Whether or not it is switched on.
    bool voiceFileIsStale = false;
    QString status; ///< What went wrong or is missing; empty when all is well.
};

} // namespace velisto

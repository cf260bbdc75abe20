#pragma once

#include "platform/media/Player.h"

#include <QDateTime>

namespace velisto {

/// Lets the assembled voice play along with the film outside the listening stage. The tick drives it.
class VoiceMonitor {
public:
    explicit VoiceMonitor(Speaker& speaker);

    /// Sounds `file` from the film time `time` while the film is `playing` and the monitor is `active`. A file that
    /// was rewritten is taken up after the next pause; a missing or unreadable one means silence.
    void update(const QString& file, double time, bool playing, bool active);

    void stop() { m_player.pause(); }

    const Player& player() const { return m_player; }

private:
    struct Version {
        QString file;
        QDateTime modified; ///< Invalid for a missing file.

        bool operator==(const Version&) const = default;
    };

    void reloadIfChanged(const QString& file);
    void jumpTo(double time, double headStart);
    void keepInStep(double time);

    Player m_player;
    /// How far ahead of the film the last jump aimed. Absent once the voice has been heard in step after it.
    std::optional<double> m_headStart;
    Version m_loaded; ///< Also after a failure, so that it is not tried again on every tick.
};

} // namespace velisto

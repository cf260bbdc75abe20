/*
 * Switches between the film and the assembled Fassung while keeping one clock. On entering, film
 * and voice monitor stop and the Fassung starts at the clock's time; while listening, clock and
 * playing state follow its player, and on leaving, the film seeks to where the clock stands.
 */
#include "model/PrompterModel.h"

namespace velisto {

bool PrompterModel::canListen() const
{
    return hasContent() && recorder.isOff() && !busy();
}

void PrompterModel::listeningChanged()
{
    if (!listening()) {
        fassung.player.pause();
        playing = false;
        seek(clock.time());
    } else if (canListen()) {
        pauseFilm();
        voice.stop();
        fassung.startAt(clock.time());
        fassung.refresh(*this);
    } else {
        listening = false;
    }
}

void PrompterModel::followListening()
{
    playing = fassung.player.isPlaying();
    clock.time = fassung.time();
    fassung.follow();
}

void PrompterModel::updateVoiceMonitor()
{
    // In free mode an empty book silences the monitor at once, before an assembly has found the
    // voice file stale.
    const bool takesAreGone = fassung.voiceFileIsStale() || (mode() == PrompterMode::frei && book().takes.isEmpty());
    voice.update(Fassung::voiceFile(recordingsFolder()), clock.time(), playing(),
                 hearVoice() && recorder.isOff() && !listening() && !takesAreGone);
}

void PrompterModel::keepFassungCurrent()
{
    // Behind a closed stage it matters only to a silenced monitor, which waits for takes to come back.
    if (listening() || (fassung.voiceFileIsStale() && recorder.isOff()))
        fassung.refreshIfOutdated(*this);
}

} // namespace velisto

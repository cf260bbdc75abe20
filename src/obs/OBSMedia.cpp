/*
 * Follows and drives one media source in OBS through requests whose answers arrive in callbacks.
 * Polls bring the play state, cursor and duration; in between, the position is estimated from the
 * last cursor, the clock and `isPlaying`. Commands go through `command`, which hands a failure to
 * `done` and otherwise lets the next step update the local state without waiting for a poll.
 * `m_rewound` and `m_hasEnded` remember that the next start has to begin at the top.
 */
#include "obs/OBSClient.h"

#include "base/Numbers.h"

#include <QJsonArray>

namespace velisto {

namespace {

constexpr double millisecondsPerSecond = 1000;

// Closer than this to the top or the end, playing starts over.
constexpr double nearTheTop = 0.05;
constexpr double nearTheEnd = 0.2;

QStringList mediaSourcesIn(const QJsonArray& inputs)
{
    QStringList names;
    for (const QJsonValue input : inputs) {
        const QString kind = input["inputKind"].toString();
        if ((kind == "ffmpeg_source" || kind == "vlc_source") && input["inputName"].isString())
            names.append(input["inputName"].toString());
    }
    return names;
}

} // namespace

void OBSClient::refreshInputs()
{
    request("GetInputList", {}, [this](const Result<QJsonObject>& list) {
        if (!list)
            return;
        inputs = mediaSourcesIn(list->value("inputs").toArray());
        // A choice that is still listed stays. An empty list leaves the old name in place.
        if (!inputs().isEmpty() && !inputs().contains(mediaInput()))
            mediaInput = inputs().first();
    });
}

void OBSClient::poll()
{
    // The flag is set only when there is a source to ask about, and it keeps a second status
    // request from starting before the first is answered.
    if (mediaInput().isEmpty() || std::exchange(m_pollWaits, true))
        return;
    // The source and the command count are those of the moment of asking. If either has changed
    // when the answer comes, the answer describes a state that is already over and is not applied.
    request("GetMediaInputStatus", {{"inputName", mediaInput()}},
            [this, source = mediaInput(), commands = m_commandCount](const Result<QJsonObject>& status) {
                m_pollWaits = false;
                if (!status) {
                    m_cursorValid = false;
                    isPlaying = false;
                } else if (source == mediaInput() && commands == m_commandCount) {
                    applyStatus(*status);
                }
            });
}

void OBSClient::applyStatus(const QJsonObject& status)
{
    const QString mediaState = status["mediaState"].toString();
    if (status["mediaCursor"].isDouble()) {
        setCursor(status["mediaCursor"].toDouble() / millisecondsPerSecond);
        m_cursorValid = true;
    }
    if (status["mediaDuration"].isDouble())
        mediaDuration = status["mediaDuration"].toDouble() / millisecondsPerSecond;
    // This has to follow the new duration, because the cursor is put exactly there. `m_hasEnded`
    // then outlasts later polls until one reports playing.
    if (mediaState == "OBS_MEDIA_STATE_ENDED") {
        setCursor(mediaDuration());
        m_hasEnded = true;
    }
    isPlaying = mediaState == "OBS_MEDIA_STATE_PLAYING";
    if (isPlaying())
        m_rewound = m_hasEnded = false;
}

void OBSClient::forgetPosition()
{
    m_cursorValid = m_rewound = m_hasEnded = false;
    isPlaying = false;
}

void OBSClient::setCursor(double seconds)
{
    m_cursor = seconds;
    m_cursorAt = m_clock.now();
}

double OBSClient::estimatedCursor() const
{
    // A cursor of 10 stamped 0.3 s ago gives 10.3 while playing and 10 otherwise.
    return m_cursor + (isPlaying() ? (m_clock.now() - m_cursorAt).count() : 0);
}

bool OBSClient::needsRestart(double filmTime) const
{
    // With a duration of 60, 59.9 counts as the end and 59.5 does not. Without the check for a
    // duration above 0, an unknown one would make every position the end.
    const bool atTheEnd = mediaDuration() > 0 && filmTime >= mediaDuration() - nearTheEnd;
    return m_rewound || m_hasEnded || atTheEnd || filmTime < nearTheTop;
}

// Exactly one of the two paths runs: `done` with the error, or `next`, which then has to see to it
// that `done` is called.
void OBSClient::command(const QString& type, const QJsonObject& data, const Done& done, const Step& next)
{
    request(type, data, [this, done, next](const Result<QJsonObject>& answer) {
        if (!answer) {
            done(fail(answer.error()));
            return;
        }
        // OBS answers before it acts, so the next poll gets a whole interval.
        ++m_commandCount;
        m_pollTimer.start();
        next();
    });
}

void OBSClient::media(const QString& action, const Done& done, const Step& next)
{
    command("TriggerMediaInputAction",
            {{"inputName", mediaInput()}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_" + action}}, done, next);
}

void OBSClient::startFromTop(bool record, const Done& done)
{
    const Step restart = [this, done] {
        media("RESTART", done, [this, done] {
            setCursor(0);
            m_rewound = m_hasEnded = false;
            isPlaying = true;
            done({});
        });
    };
    if (!record) {
        restart();
        return;
    }
    // The film restarts only once a recording is known to run, so its top is not missed. A
    // recording that is already active is kept and not started a second time.
    request("GetRecordStatus", {}, [this, done, restart](const Result<QJsonObject>& status) {
        if (!status)
            done(fail(status.error()));
        else if (status->value("outputActive").toBool())
            restart();
        else
            command("StartRecord", {}, done, restart);
    });
}

void OBSClient::play(const Done& done)
{
    media("PLAY", done, [this, done] {
        // While paused this moves only the stamp to now. Otherwise a pause of 5 s at position 10
        // would make the estimate jump to 15 as soon as `isPlaying` is set.
        setCursor(estimatedCursor());
        isPlaying = true;
        done({});
    });
}

void OBSClient::pause(const Done& done)
{
    // Taken before the request, so the time OBS needs to answer is not added to the paused
    // position. If the command fails, the estimate simply runs on from here.
    setCursor(estimatedCursor());
    media("PAUSE", done, [this, done] {
        isPlaying = false;
        done({});
    });
}

void OBSClient::seek(double seconds, const Done& done)
{
    const double position = std::max(0.0, seconds);
    const auto milliseconds = saturated<qint64>(position * millisecondsPerSecond);
    command("SetMediaInputCursor", {{"inputName", mediaInput()}, {"mediaCursor", milliseconds}}, done,
            [this, position, done] {
                setCursor(position);
                // Only the very top counts as rewound: -3 is clamped to 0 and sets the flag, while
                // 4.25 is sent as 4250 and clears it.
                m_rewound = position == 0;
                done({});
            });
}

void OBSClient::rewind(const Done& done)
{
    // The seek waits until OBS has accepted the pause, and it is the seek that sets `m_rewound`.
    media("PAUSE", done, [this, done] {
        isPlaying = false;
        seek(0, done);
    });
}

} // namespace velisto

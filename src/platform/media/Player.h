#pragma once

#include "base/Job.h"
#include "platform/audio/Speaker.h"
#include "platform/media/Composition.h"
#include "platform/media/MediaInfo.h"

#include <QImage>
#include <QMap>
#include <QObject>

#include <atomic>

namespace velisto {

/// Plays a file or a composition, with the speaker as its clock. It lives on the main thread, which it never makes
/// wait for a decoder, and does no work while it is paused.
class Player : public QObject {
    Q_OBJECT

public:
    explicit Player(Speaker& speaker, QObject* parent = nullptr);
    ~Player() override;

    /// Empties the player and opens a file in the background. `play` and `seek` may follow at once; they take effect
    /// when the file is open. `done` is not called if something else is loaded first. After a failure it is paused.
    void load(const QString& path, std::function<void(const Result<MediaInfo>&)> done = {});

    /// Takes the place of what is loaded. The time stays, and a playing player goes on without a gap.
    void load(std::shared_ptr<const Composition> composition);

    /// Empty, paused and at 0.
    void unload();

    /// 0 while nothing is loaded.
    double duration() const;

    /// Does nothing while empty or at the end. At the end it pauses itself and holds the last picture.
    void play();
    void pause();
    bool isPlaying() const { return m_isPlaying; }
    /// It is playing, and the sound has started since the last `play` or `seek`.
    bool isSounding() const;

    /// Goes to the exact frame and sample, playing or not. `time` gives the target at once.
    void seek(double time);

    /// The film time that is being heard. After `play` or `seek` it stands until the sound has started.
    double time() const;

    void setMuted(bool muted) { m_isMuted = muted; }
    bool isMuted() const { return m_isMuted; }

    /// Pictures are decoded only while somebody watches, and come fitted into the largest `room` (in device pixels),
    /// so that painting them is a plain copy. An empty room, or the viewer's destruction, ends the watching.
    void watch(const QObject* viewer, QSize room);

    /// Upright and in the film's proportions. Null when there is none.
    const QImage& picture() const { return m_picture; }

signals:
    void pictureChanged();
    /// It has paused itself at the end.
    void finished();

private:
    struct Reel;
    struct Playhead;

    std::shared_ptr<Reel> reel() const;
    void replaceReel(std::shared_ptr<Reel> reel);
    void restartAt(double time);
    void restartPictures();
    void showDelivered();

    // On the workers.
    void feedSpeaker(const Playhead& playhead, const std::stop_token& stop);
    void feedScreen(Reel& reel, const Playhead& playhead, QSize room, const std::stop_token& stop);
    void deliver(const Reel& reel, QImage image);

    Speaker& m_speaker;
    bool m_isPlaying = false;
    std::atomic<bool> m_isMuted = false;
    std::shared_ptr<const Playhead> m_playhead;
    QMap<const QObject*, QSize> m_rooms;
    QImage m_picture;

    mutable std::mutex m_mutex;
    std::shared_ptr<Reel> m_reel;
    std::optional<QImage> m_delivered; ///< The newest picture that the main thread has not taken yet.

    Job m_loading;
    Job m_sound;
    Job m_pictures;
};

} // namespace velisto

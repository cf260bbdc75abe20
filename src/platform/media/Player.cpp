#include "platform/media/Player.h"

#include "base/Numbers.h"
#include "platform/HostClock.h"

#include <variant>

namespace velisto {

namespace {

/// Sound is handed to the speaker in blocks of 20 ms.
constexpr qint64 blockFrames = playbackFormat.rate / 50;
/// Pictures that are later than this are dropped. Those less late are all shown, so a hiccup loses none.
constexpr double greatestLag = 0.15;
/// While a picture waits for its time, the clock is read again at least this often.
constexpr double longestNap = 0.05;
/// The last moment that surely belongs to a picture, or to the film, lies this far before its end.
constexpr double justBeforeEnd = 0.001;

} // namespace

/// What is loaded, and the readers on it. Each worker opens its own reader when it first needs it.
struct Player::Reel {
    const std::shared_ptr<const Composition> composition;
    const MediaInfo info = composition->info();
    std::stop_source replaced;

    std::optional<Result<std::unique_ptr<SoundReader>>> sound;
    std::optional<Result<std::unique_ptr<PictureReader>>> pictures;
    Picture shown;
    QSize shownIn;

    /// What cannot be read is silent.
    void readSound(qint64 position, std::span<float> samples)
    {
        if (!sound && info.hasSound)
            sound = composition->openSound();
        const qint64 left = playbackFormat.framesFor(info.duration) - position;
        const qint64 frames = std::clamp<qint64>(left, 0, playbackFormat.framesIn(samples));
        const auto inside = samples.first(playbackFormat.samplesFor(frames));
        const bool isRead = frames > 0 && sound && *sound && (**sound)->read(position, inside);
        std::ranges::fill(samples.subspan(isRead ? inside.size() : 0), 0);
    }

    /// A seek runs to its end even when a newer one waits, so that pictures keep coming while the user scrubs.
    Result<Picture> pictureAt(double time)
    {
        time = clamped(time, 0, info.duration - justBeforeEnd);
        if (!shown.frame.isNull() && time >= shown.from && time < shown.until - justBeforeEnd)
            return shown;
        if (!pictures)
            pictures = composition->openPictures();
        return pictures->and_then([&](const auto& reader) { return reader->pictureAt(time, replaced.get_token()); });
    }
};

/// Where the player is since the last play, pause or seek.
struct Player::Playhead {
    double start = 0;
    std::unique_ptr<SpeakerStream> stream; ///< Null while the time stands.

    double time() const { return stream ? start + stream->heard() : start; }

    /// False when stopped first.
    bool waitFor(double due, const std::stop_token& stop) const
    {
        while (time() < due) {
            const Seconds nap(std::min(due - time(), longestNap));
            if (!sleepFor(std::chrono::ceil<std::chrono::milliseconds>(nap), stop))
                return false;
        }
        return !stop.stop_requested();
    }
};

Player::Player(Speaker& speaker, QObject* parent)
    : QObject(parent)
    , m_speaker(speaker)
    , m_playhead(std::make_shared<Playhead>())
{}

Player::~Player()
{
    replaceReel(nullptr);
}

void Player::load(const QString& path, std::function<void(const Result<MediaInfo>&)> done)
{
    unload();
    m_loading.start([path](const std::stop_token&) { return MediaInfo::read(path); },
                    [this, path, done = std::move(done)](const Result<MediaInfo>& info) {
                        if (info)
                            load(fileComposition(path, *info));
                        else
                            pause();
                        if (done)
                            done(info);
                    });
}

void Player::load(std::shared_ptr<const Composition> composition)
{
    m_loading.cancel();
    replaceReel(std::make_shared<Reel>(std::move(composition)));
    if (m_playhead->stream)
        restartPictures();
    else
        restartAt(time());
    if (!m_reel->info.picture)
        deliver(*m_reel, QImage());
}

void Player::unload()
{
    m_loading.cancel();
    replaceReel(nullptr);
    m_isPlaying = false;
    restartAt(0);
    m_picture = {};
    emit pictureChanged();
}

double Player::duration() const
{
    return m_reel ? m_reel->info.duration : 0;
}

void Player::play()
{
    if (m_isPlaying || (m_reel ? time() >= duration() : !m_loading.isRunning()))
        return;
    m_isPlaying = true;
    restartAt(time());
}

void Player::pause()
{
    if (std::exchange(m_isPlaying, false))
        restartAt(time());
}

bool Player::isSounding() const
{
    return m_playhead->time() > m_playhead->start;
}

void Player::seek(double time)
{
    restartAt(clamped(time, 0, m_reel ? duration() : MediaInfo::longestDuration));
}

double Player::time() const
{
    return m_reel ? std::min(m_playhead->time(), duration()) : m_playhead->start;
}

void Player::watch(const QObject* viewer, QSize room)
{
    if (!m_rooms.contains(viewer)) {
        connect(viewer, &QObject::destroyed, this, [this, viewer] {
            m_rooms.remove(viewer);
            restartPictures();
        });
    }
    if (std::exchange(m_rooms[viewer], room) != room)
        restartPictures();
}

std::shared_ptr<Player::Reel> Player::reel() const
{
    const std::scoped_lock lock(m_mutex);
    return m_reel;
}

void Player::replaceReel(std::shared_ptr<Reel> reel)
{
    const std::scoped_lock lock(m_mutex);
    if (m_reel)
        m_reel->replaced.request_stop();
    m_reel.swap(reel);
    m_delivered.reset();
}

void Player::restartAt(double time)
{
    m_sound.cancel();
    m_playhead = std::make_shared<Playhead>(time, m_isPlaying && m_reel ? m_speaker.open() : nullptr);
    restartPictures();
    if (!m_playhead->stream)
        return;
    m_sound.start(
        [this, playhead = m_playhead](const std::stop_token& stop) {
            feedSpeaker(*playhead, stop);
            return std::monostate();
        },
        [this](std::monostate) {
            pause();
            emit finished();
        });
}

void Player::restartPictures()
{
    m_pictures.cancel();
    QSize room(0, 0);
    for (const QSize wanted : std::as_const(m_rooms)) {
        if (!wanted.isEmpty())
            room = room.expandedTo(wanted);
    }
    if (room.isEmpty() || !m_reel || !m_reel->info.picture)
        return;
    m_pictures.start(
        [this, reel = m_reel, playhead = m_playhead, room](const std::stop_token& stop) {
            feedScreen(*reel, *playhead, room, stop);
            return std::monostate();
        },
        [](std::monostate) {});
}

void Player::feedSpeaker(const Playhead& playhead, const std::stop_token& stop)
{
    std::vector<float> block(playbackFormat.samplesFor(blockFrames));
    // Silence follows the end until the end has been heard.
    for (qint64 position = playbackFormat.framesFor(playhead.start); !stop.stop_requested(); position += blockFrames) {
        const std::shared_ptr<Reel> current = reel();
        if (!current || playhead.time() >= current->info.duration)
            return;
        current->readSound(position, block);
        if (m_isMuted)
            std::ranges::fill(block, 0);
        playhead.stream->write(block, stop);
    }
}

void Player::feedScreen(Reel& reel, const Playhead& playhead, QSize room, const std::stop_token& stop)
{
    // The first picture shows as soon as it is there; each later one is made ahead and waits for its time.
    std::optional<double> due;
    while (const auto picture = reel.pictureAt(due.value_or(playhead.time()))) {
        const bool isShown = picture->frame.native() == reel.shown.frame.native() && room == reel.shownIn;
        const QSize fitted = picture->frame.size().scaled(room, Qt::KeepAspectRatio).expandedTo({1, 1});
        QImage image = isShown ? QImage() : picture->frame.toImage(fitted);
        if (due && !playhead.waitFor(*due, stop))
            return;
        if (!isShown)
            deliver(reel, std::move(image));
        reel.shown = *picture;
        reel.shownIn = room;
        if (!playhead.stream || stop.stop_requested() || picture->until >= reel.info.duration - justBeforeEnd)
            return;
        due = playhead.time() > picture->until + greatestLag ? playhead.time() : picture->until;
    }
}

void Player::deliver(const Reel& reel, QImage image)
{
    const std::scoped_lock lock(m_mutex);
    if (&reel != m_reel.get())
        return;
    m_delivered = std::move(image);
    QMetaObject::invokeMethod(this, &Player::showDelivered, Qt::QueuedConnection);
}

void Player::showDelivered()
{
    std::unique_lock lock(m_mutex);
    std::optional<QImage> image = std::exchange(m_delivered, std::nullopt);
    lock.unlock();
    if (!image)
        return;
    m_picture = std::move(*image);
    emit pictureChanged();
}

} // namespace velisto

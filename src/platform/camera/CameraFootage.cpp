/*
 * A take becomes a movie file here: one thread pushes shots into a bounded queue while another
 * pops them, encodes each and drains the sound that has arrived meanwhile. The first shot fixes
 * the picture size and the origin from which picture and sound times are counted. Closing the
 * queue ends the movie, but shots already waiting are still written. The file is committed only
 * after the writer has finished without an error.
 */
#include "platform/camera/CameraFootage.h"

#include "base/Files.h"
#include "base/Numbers.h"
#include "platform/media/MovieWriter.h"

namespace velisto {

namespace {

// When the queue is full the newest shot is dropped. The others keep their own times, so nothing
// after the gap shifts.
constexpr size_t mostWaitingShots = 30;
/// A microphone's clock drifts against the host's. Up to this many seconds, its sound is left unbroken.
constexpr double toleratedDrift = 0.03;

/// Joins the microphone's runs into one sound that begins with the movie.
class SoundTrack {
public:
    SoundTrack(SoundFormat format, HostTime origin)
        : m_format(format)
        , m_origin(origin)
    {}

    /// The samples that continue the track: silence fills a gap, and what overlaps is cut.
    std::vector<float> continuation(const std::vector<SampleRun>& runs)
    {
        std::vector<float> samples;
        for (const SampleRun& run : runs) {
            // At 48000 frames a second with 48000 written, a run from 1.02 s has a gap of 960
            // frames, or 0.02 s, and is simply appended. From 1.05 s the gap is 2400 frames, which
            // are filled with zeros.
            const qint64 end = m_length + std::ssize(samples);
            qint64 gap = m_format.framesFor((run.host - m_origin).count()) - end;
            // An empty track gets no tolerance, so its beginning is aligned exactly: a first run
            // that starts 0.01 s before the first picture loses 480 frames at 48000 a second.
            if (end > 0 && m_format.secondsOf(std::abs(gap)) <= toleratedDrift)
                gap = 0;
            samples.insert(samples.end(), std::max<qint64>(gap, 0), 0);
            // A run that lies wholly in the past is dropped entirely, as the overlap is limited to
            // its length.
            const qint64 overlap = std::clamp<qint64>(-gap, 0, std::ssize(run.samples));
            samples.insert(samples.end(), run.samples.begin() + overlap, run.samples.end());
        }
        m_length += std::ssize(samples);
        return samples;
    }

private:
    const SoundFormat m_format;
    const HostTime m_origin;
    qint64 m_length = 0;
};

Result<void> writeMovie(const CameraFootage& footage, const Shot& first, const QString& path,
                        const std::function<void(HostTime)>& onStart)
{
    const SoundFormat mono{.rate = rounded<int>(footage.sampleRate), .channels = 1};
    const bool hasSound = mono.rate > 0;
    const MovieWriter::Encoded pictures{MovieWriter::Codec::h264Live, {.size = first.frame.size()}, first.frame};
    auto writer = MovieWriter::create(
        path, {MovieWriter::Container::mov, pictures, hasSound ? std::optional(mono) : std::nullopt});
    if (!writer)
        return fail(writer.error());
    onStart(first.time);

    SoundTrack soundTrack(mono, first.time);
    // Sound is drained after a picture is written, so it reaches the file in step with the
    // pictures.
    for (std::optional<Shot> shot = first; shot; shot = footage.shots.pop()) {
        Result<void> written = writer->writePicture(shot->frame, (shot->time - first.time).count());
        if (written && hasSound)
            written = writer->writeSound(soundTrack.continuation(footage.sound.drain().items));
        if (!written)
            return written;
    }
    return writer->finish();
}

} // namespace

void ShotQueue::open()
{
    const std::scoped_lock lock(m_mutex);
    m_shots.clear();
    m_isOpen = true;
}

void ShotQueue::close()
{
    const std::scoped_lock lock(m_mutex);
    m_isOpen = false;
    m_changed.notify_one();
}

void ShotQueue::push(const Shot& shot)
{
    const std::scoped_lock lock(m_mutex);
    if (m_isOpen && m_shots.size() < mostWaitingShots)
        m_shots.push_back(shot);
    m_changed.notify_one();
}

std::optional<Shot> ShotQueue::pop()
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked under the lock, so a shot or a close that came before the wait is
    // not missed.
    m_changed.wait(lock, [this] { return !m_isOpen || !m_shots.empty(); });
    if (m_shots.empty())
        return std::nullopt;
    Shot shot = std::move(m_shots.front());
    m_shots.pop_front();
    return shot;
}

Result<void> CameraFootage::write(const OwnFolders& own, const QString& path,
                                  const std::function<void(HostTime)>& onStart) const
{
    // Waiting for the first shot before the file is created means that a take without pictures
    // leaves nothing behind.
    const std::optional<Shot> first = shots.pop();
    if (!first)
        return fail(Error::cancelled());
    return PendingFile::create(own, path).and_then([&](PendingFile file) {
        return writeMovie(*this, *first, file.path(), onStart).and_then([&] { return file.commit(); });
    });
}

} // namespace velisto

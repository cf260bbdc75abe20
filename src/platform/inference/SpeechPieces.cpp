/*
 * Cuts a sound file into pieces and resamples each one. `m_position` counts frames at the file's
 * own rate and moves only as far as the cut, so what was read beyond it is read again as the start
 * of the next piece. Ask `atEnd` before each `next`.
 */
#include "platform/inference/SpeechPieces.h"

#include "base/Numbers.h"
#include "platform/media/Resampler.h"

#include <algorithm>

namespace velisto {

namespace {

constexpr double longestPiece = 30;
constexpr double shortestPiece = 0.1;
constexpr double pauseLength = 0.3;

/// The middle of the quietest `window` samples in the last third.
qint64 quietestPoint(std::span<const float> samples, qint64 window)
{
    const auto energy = [&](qint64 i) { return static_cast<double>(samples[i]) * samples[i]; };
    // A full piece of 30 s is searched from 20 s on. If all of it is equally quiet, the first
    // window wins and the cut falls at 20.15 s.
    const qint64 first = std::ssize(samples) * 2 / 3;
    qint64 best = first;
    double lowest = 0;
    double level = 0; // Relative to the first window.
    for (qint64 start = first + 1; start + window <= std::ssize(samples); ++start) {
        // Adds the sample that enters the window and subtracts the one that leaves, so a step
        // costs the same for any window length.
        level += energy(start + window - 1) - energy(start - 1);
        if (level < lowest) {
            lowest = level;
            best = start;
        }
    }
    return best + window / 2;
}

} // namespace

SpeechPieces::SpeechPieces(SoundFileReader file)
    : m_file(std::move(file))
{}

Result<SpeechPieces> SpeechPieces::open(const QString& path)
{
    return SoundFileReader::open(path).map([](SoundFileReader file) { return SpeechPieces(std::move(file)); });
}

qint64 SpeechPieces::framesFor(double seconds) const
{
    // At least one frame, so that `atEnd` holds when nothing is left.
    return std::max<qint64>(rounded<qint64>(seconds * m_file.sampleRate()), 1);
}

bool SpeechPieces::atEnd() const
{
    return m_file.frames() - m_position < framesFor(shortestPiece);
}

Result<SpeechPieces::Piece> SpeechPieces::next()
{
    const qint64 left = m_file.frames() - m_position;
    std::vector<float> samples(std::min(left, framesFor(longestPiece)));
    if (const Result<void> read = m_file.read(m_position, samples); !read)
        return fail(read.error());
    if (std::ssize(samples) < left)
        samples.resize(quietestPoint(samples, framesFor(pauseLength)));

    const double start = static_cast<double>(m_position) / m_file.sampleRate();
    m_position += std::ssize(samples);

    Result<Resampler> resampler = Resampler::create({rounded<int>(m_file.sampleRate()), 1}, {sampleRate, 1});
    if (!resampler)
        return fail(resampler.error());
    Piece piece{start, resampler->convert(samples)};
    // The resampler still holds the last samples back; without this, the piece would lose its end.
    std::ranges::copy(resampler->drain(), std::back_inserter(piece.samples));
    return piece;
}

} // namespace velisto

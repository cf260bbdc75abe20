/*
 * Measures a take file on a grid of windows, then answers from that grid where somebody speaks and
 * how much of a time range was recorded. scan makes one pass over the samples and turns each
 * window into a level and a sound flag, and detectSpeech turns the two lists into speech flags.
 * speechRuns and coverage work on the stored lists without reading the samples again. They rely on
 * one entry per window of windowFrames, counted from the start of the file.
 */
#include "fassung/RecordedTake.h"

#include "base/Numbers.h"
#include "platform/audio/SoundFile.h"
#include "recording/TakeFile.h"

#include <algorithm>

namespace velisto {

namespace {

constexpr qint64 blockFrames = 65536;
constexpr double lowestRate = 8000;
constexpr double highestRate = 192000;

constexpr qsizetype noisePercentile = 10; // The noise is the level below which a tenth of the windows lie.
constexpr float speechOverNoise = 4;
constexpr float quietestSpeech = 0.004F;
constexpr qsizetype longestBridgedGap = 3; // Windows.

/// Gathers one window from any number of blocks.
struct Meter {
    float squares = 0;
    bool active = false;

    void add(std::span<const float> samples)
    {
        for (const float sample : samples)
            squares += sample * sample;
        active = active || TakeFile::holdsSound(samples);
    }
};

float speechThreshold(QList<float> levels)
{
    // The list must not be empty. With 25 levels the index is 25 / 10 = 2, so the third lowest
    // level counts as the noise.
    const auto noise = levels.begin() + levels.size() / noisePercentile;
    // Undefined levels go last: the order must be a proper one.
    std::ranges::nth_element(levels, noise, {}, [](float level) { return std::isnan(level) ? INFINITY : level; });
    // Noise of 0.002 gives a threshold of 0.008. Noise of 0.0005 would give 0.002 and is raised to
    // 0.004.
    return std::max(quietestSpeech, speechOverNoise * *noise);
}

} // namespace

Result<RecordedTake> RecordedTake::scan(const QString& file, const std::stop_token& stop)
{
    Result<SoundFileReader> reader = SoundFileReader::open(file);
    if (!reader)
        return fail(reader.error());
    if (Result<void> rate = checkRate(reader->sampleRate()); !rate)
        return fail(rate.error());
    const qint64 windowFrames = TakeFile::windowFrames(reader->sampleRate());

    RecordedTake take{.file = file, .duration = reader->duration(), .windowFrames = windowFrames};
    QList<float> levels;
    std::vector<float> buffer(std::min(windowFrames, blockFrames));
    for (qint64 first = 0; first < reader->frames(); first += windowFrames) {
        // The last window may be shorter. Its level is divided by its real length, so it is not
        // judged too quiet.
        const qint64 end = std::min(first + windowFrames, reader->frames());
        Meter meter;
        for (qint64 position = first; position < end; position += blockFrames) {
            if (stop.stop_requested())
                return fail(Error::cancelled());
            const auto block = std::span(buffer).first(std::min(end - position, blockFrames));
            if (const Result<void> read = reader->read(position, block); !read)
                return fail(read.error());
            meter.add(block);
        }
        take.active.append(meter.active);
        levels.append(std::sqrt(meter.squares / static_cast<float>(end - first)));
    }
    // Speech stands above the noise of the windows with sound; a noise gate's silence between words has none.
    take.speech = detectSpeech(levels, take.active);
    take.recorded = TakeFile::recordedSpans(file, reader->frames());
    return take;
}

Result<void> RecordedTake::checkRate(double rate)
{
    // NaN fails both comparisons and is refused too.
    if (rate >= lowestRate && rate <= highestRate)
        return {};
    return fail(Error{"Eine Abtastrate von " + QLocale(QLocale::German).toString(rate, 'g', 7)
                      + " Hz liefert kein Mikrofon. Die Aufnahme bleibt außen vor."});
}

QList<bool> RecordedTake::detectSpeech(const QList<float>& rms, const QList<bool>& active)
{
    QList<float> sounding;
    for (qsizetype i = 0; i < std::min(rms.size(), active.size()); ++i) {
        if (active[i])
            sounding.append(rms[i]);
    }
    QList<bool> speech(rms.size(), false);
    if (sounding.isEmpty())
        return speech;

    const float threshold = speechThreshold(std::move(sounding));
    std::optional<qsizetype> previous;
    for (qsizetype i = 0; i < rms.size(); ++i) {
        // Written as a negation so that an undefined level is skipped like a quiet one.
        if (!(rms[i] > threshold))
            continue;
        // After speech in window 4, speech in window 8 leaves a gap of 8 - 4 - 1 = 3 and fills 4
        // to 8. Speech in window 9 would start a new run.
        const bool bridged = previous && i - *previous - 1 <= longestBridgedGap;
        std::fill(speech.begin() + (bridged ? *previous : i), speech.begin() + i + 1, true);
        previous = i;
    }
    return speech;
}

QList<SpeechSpan> RecordedTake::speechRuns() const
{
    const auto timeOf = [this](auto position) { return static_cast<double>(position - speech.begin()) * window; };
    QList<SpeechSpan> runs;
    for (auto first = std::ranges::find(speech, true); first != speech.end();) {
        // The end is the first window after the run: speech in windows 3 to 5 gives the times 3 *
        // window to 6 * window.
        const auto end = std::find(first, speech.end(), false);
        runs.append({timeOf(first), timeOf(end)});
        first = std::find(end, speech.end(), true);
    }
    return runs;
}

double RecordedTake::coverage(double from, double to) const
{
    // Indexes past the last window are held at the end of the list, so a span beyond the take
    // finds no sound there instead of reading out of range.
    const auto windowAt = [this](qint64 index) { return active.begin() + std::min<qint64>(index, active.size()); };
    const auto soundIn = [&](SampleSpan span) {
        return std::any_of(windowAt(span.from / windowFrames), windowAt(partsToReach(span.to, windowFrames)),
                           std::identity());
    };
    return TakeFile::recordedShare(recorded, active.size() * windowFrames,
                                   TakeFile::windowsBetween(from, to, windowFrames), windowFrames, soundIn);
}

} // namespace velisto

/*
 * Mixes sound files into one stream. `openMix` opens a reader for each track, and `MixReader`
 * reads each block from them in turn, applies the track's level frame by frame and limits the sum.
 */
#include "fassung/Mix.h"

#include "platform/media/AudioReader.h"

namespace velisto {

namespace {

/// A quicker change of level would click.
constexpr double shortestRamp = 0.01;

float levelOn(const MusicBed::Ramp& ramp, double time)
{
    // The caller passes only ramps that have begun, so the share is never negative. From 1 to 0.2
    // over 2 seconds, the level after 1 second is 0.6; past the end it stays at 0.2.
    const double share = std::min((time - ramp.at) / std::max(ramp.duration, shortestRamp), 1.0);
    return ramp.from + (ramp.to - ramp.from) * static_cast<float>(share);
}

/// Adds `samples`, which begin at the frame `position`, to `sum` at the track's levels.
void addAtLevel(const MixTrack& track, qint64 position, std::span<const float> samples, std::span<float> sum)
{
    // Needs ramps sorted by `at`. The search runs once per block, and the loop below only moves
    // forward.
    auto coming = std::ranges::upper_bound(track.ramps, playbackFormat.secondsOf(position), {}, &MusicBed::Ramp::at);
    for (size_t first = 0; first < samples.size(); first += playbackFormat.channels, ++position) {
        const double time = playbackFormat.secondsOf(position);
        while (coming != track.ramps.end() && coming->at <= time)
            ++coming;
        // The ramp that began last counts, even if the one before it had not finished.
        const float level = coming == track.ramps.begin() ? track.level : levelOn(*std::prev(coming), time);
        for (size_t i = first; i < first + playbackFormat.channels; ++i)
            sum[i] += samples[i] * level;
    }
}

class MixReader : public SoundReader {
public:
    void add(const MixTrack& track, std::unique_ptr<SoundReader> reader)
    {
        m_inputs.push_back({track, std::move(reader)});
    }

    Result<void> read(qint64 position, std::span<float> samples) override
    {
        std::ranges::fill(samples, 0);
        m_scratch.resize(samples.size());
        for (const Input& input : m_inputs) {
            if (const auto read = input.read(position, m_scratch); !read)
                return read;
            addAtLevel(input.track, position, m_scratch, samples);
        }
        // Limiting waits for the full sum, so 0.8 and 0.6 with -0.5 give 0.9, not 0.5. NaN is
        // caught separately because `std::clamp` lets it through.
        for (float& sample : samples)
            sample = std::isnan(sample) ? 0 : std::clamp(sample, -1.0F, 1.0F);
        return {};
    }

private:
    struct Input {
        MixTrack track;
        std::unique_ptr<SoundReader> reader;

        Result<void> read(qint64 position, std::span<float> samples) const
        {
            if (!track.loopFrames)
                return reader->read(position, samples);
            // With a loop of 1000 frames, 300 frames from position 2900 are read as 100 from 900
            // and 200 from 0. The ramps still follow the film's position, not the loop's.
            for (position %= *track.loopFrames; !samples.empty(); position = 0) {
                const size_t count = std::min(samples.size(), playbackFormat.samplesFor(*track.loopFrames - position));
                if (const auto read = reader->read(position, samples.first(count)); !read)
                    return read;
                samples = samples.subspan(count);
            }
            return {};
        }
    };

    std::vector<Input> m_inputs;
    std::vector<float> m_scratch;
};

} // namespace

Result<std::unique_ptr<SoundReader>> openMix(const QList<MixTrack>& tracks)
{
    // Without tracks the mix is silence.
    auto mix = std::make_unique<MixReader>();
    for (const MixTrack& track : tracks) {
        auto reader = AudioReader::open(track.file);
        if (!reader)
            return fail(reader.error());
        mix->add(track, std::move(*reader));
    }
    return mix;
}

} // namespace velisto

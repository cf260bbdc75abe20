/*
 * Makes mono sound as vectors of floats and measures spans of it, so that a test can compare what
 * it played with what it got. The generators fill in the zeros that `silence` returns, and the
 * measurements accept an empty span. Writing and reading files goes through the program's own
 * audio code, whose errors become exceptions here.
 */
#include "support/Sound.h"

#include "base/Numbers.h"
#include "base/Paths.h"
#include "platform/audio/SoundFile.h"
#include "recording/AudioFiles.h"

#include <algorithm>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace velisto::sound {

namespace {

[[noreturn]] void giveUp(const QString& path, const Error& error)
{
    throw std::runtime_error((path + ": " + error.description).toStdString());
}

// Computed from the position instead of summed step by step, so that long tones do not drift. At
// 48 kHz, sample 12 of a 1000 Hz tone is at a quarter turn.
double phase(size_t position, double hertz, double rate)
{
    return 2 * std::numbers::pi * hertz * static_cast<double>(position) / rate;
}

} // namespace

Samples silence(double seconds, double rate)
{
    return Samples(rounded<size_t>(seconds * rate));
}

Samples tone(double seconds, double hertz, float amplitude, double rate)
{
    Samples samples = silence(seconds, rate);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(phase(i, hertz, rate)));
    return samples;
}

Samples clicks(double seconds, const std::vector<double>& times, double rate)
{
    Samples samples = silence(seconds, rate);
    for (const double time : times) {
        // At 48 kHz a click at 0.5 s fills samples 24000 to 24095. One that runs over the end is
        // cut, and one beyond it writes nothing.
        const size_t end = std::min(rounded<size_t>((time + 0.002) * rate), samples.size());
        for (auto i = rounded<size_t>(time * rate); i < end; ++i)
            samples[i] = 0.8F;
    }
    return samples;
}

Samples joined(std::initializer_list<Samples> pieces)
{
    Samples samples;
    for (const Samples& piece : pieces)
        samples.insert(samples.end(), piece.begin(), piece.end());
    return samples;
}

std::span<const float> between(std::span<const float> samples, double from, double to, double rate)
{
    // Both ends are clipped, `from` to the clipped `to`, because `first` and `subspan` must stay
    // in range. Asking 1 s of sound for 2 s to 3 s gives an empty span.
    const size_t end = std::min(rounded<size_t>(to * rate), samples.size());
    return samples.first(end).subspan(std::min(rounded<size_t>(from * rate), end));
}

float peak(std::span<const float> samples)
{
    float largest = 0;
    for (const float sample : samples)
        largest = std::max(largest, std::abs(sample));
    return largest;
}

double rms(std::span<const float> samples)
{
    double sum = 0;
    for (const double sample : samples)
        sum += sample * sample;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

double amplitudeAt(std::span<const float> samples, double hertz, double rate)
{
    // Correlates the samples with a rotating unit vector; being complex, the sum does not depend
    // on the tone's phase. A sine of amplitude 0.5 over 48000 samples sums to about 12000, and 2 *
    // 12000 / 48000 gives 0.5 again. This is exact for whole periods.
    std::complex<double> sum;
    for (size_t i = 0; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * std::polar(1.0, phase(i, hertz, rate));
    return samples.empty() ? 0 : 2 * std::abs(sum) / static_cast<double>(samples.size());
}

std::vector<double> onsets(std::span<const float> samples, double rate, float threshold)
{
    std::vector<double> times;
    // Far enough before the start that a loud first sample counts as an onset.
    double lastLoud = -1;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= threshold)
            continue;
        const double time = static_cast<double>(i) / rate;
        if (time - lastLoud >= 0.05)
            times.push_back(time);
        // Moves with each loud sample, so the gap is measured from the end of a sound, and the
        // zero crossings of a tone start nothing new. Clicks of 2 ms at 0.10 s and 0.14 s are 38
        // ms apart and give one onset.
        lastLoud = time;
    }
    return times;
}

QString write(const QString& path, std::span<const float> samples, double rate)
{
    // The file is attempted only if its folder could be made; either error ends in `giveUp`.
    const Result<void> written = makeFolder(OwnFolders{}, folderOf(path)).and_then([&] {
        return AudioFiles::writeWAV(OwnFolders{}, samples, rate, path);
    });
    if (!written)
        giveUp(path, written.error());
    return path;
}

Samples read(const QString& path)
{
    Result<Samples> samples = SoundFileReader::open(path).and_then([](SoundFileReader file) { return file.readAll(); });
    if (!samples)
        giveUp(path, samples.error());
    return std::move(*samples);
}

} // namespace velisto::sound

#pragma once

#include <QString>

#include <span>
#include <vector>

/// Making and measuring mono sound. Times are seconds from the first sample.
namespace velisto::sound {

using Samples = std::vector<float>;

constexpr double defaultRate = 48000;

Samples silence(double seconds, double rate = defaultRate);
Samples tone(double seconds, double hertz = 440, float amplitude = 0.5F, double rate = defaultRate);

/// Silence with a 2 ms burst that begins at each of `times`.
Samples clicks(double seconds, const std::vector<double>& times, double rate = defaultRate);

Samples joined(std::initializer_list<Samples> pieces);

/// The part of the span from `from` to `to` that lies inside `samples`.
std::span<const float> between(std::span<const float> samples, double from, double to, double rate = defaultRate);

float peak(std::span<const float> samples);
double rms(std::span<const float> samples);

/// The amplitude of the sine of one frequency, whatever else is sounding.
double amplitudeAt(std::span<const float> samples, double hertz, double rate = defaultRate);

/// Where the sound rises above `threshold` after at least 50 ms below it.
std::vector<double> onsets(std::span<const float> samples, double rate = defaultRate, float threshold = 0.2F);

/// Writes a 24-bit WAV file with the folders above it, and returns its path. Both throw when they fail.
QString write(const QString& path, std::span<const float> samples, double rate = defaultRate);
Samples read(const QString& path);

} // namespace velisto::sound

/*
 * Stateless helpers that name takes, write samples to a WAV file and turn section names into file
 * names.
 */
#include "recording/AudioFiles.h"

#include "base/Paths.h"
#include "base/Text.h"
#include "platform/audio/SoundFile.h"

#include <QRegularExpression>

namespace velisto::AudioFiles {

namespace {

const QString takePrefix = "Take ";

} // namespace

QString takeName(const QDateTime& firstSample)
{
    return takePrefix + timeStamp(firstSample);
}

bool isTakeName(const QString& name)
{
    return name.startsWith(takePrefix);
}

Result<void> writeWAV(const OwnFolders& own, std::span<const float> samples, double sampleRate, const QString& target)
{
    Result<WavWriter> writer = WavWriter::create(own, target, {sampleRate}, std::ssize(samples));
    if (!writer)
        return fail(writer.error());
    // The commit runs only after a successful append, so a failed append returns its error with
    // the target not replaced.
    return writer->append(samples).and_then([&] { return writer->commit(); });
}

QString fileName(const QString& name, const QString& fallback)
{
    static const QRegularExpression unusable(R"([/:\\\n\r\t\x00])");
    // "Teil 1/2: Ende" becomes "Teil 1-2- Ende". A name of blanks yields the fallback, but "/"
    // yields "-".
    const QString cleaned = trimmedBlanks(QString(name).replace(unusable, "-"));
    return cleaned.isEmpty() ? fallback : cleaned;
}

} // namespace velisto::AudioFiles

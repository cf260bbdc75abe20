/*
 * Cuts a take into one WAV file per section that has recorded sound, and lists the files in a JSON
 * file. For each section, cut computes the sample span with its pre-roll and post-roll, asks
 * recordedIn whether anything was recorded there, and then copies the span block by block.
 * Sections without sound are reported as skipped.
 */
#include "recording/TakeCutter.h"

#include "base/Json.h"
#include "base/Numbers.h"
#include "platform/audio/SoundFile.h"
#include "recording/AudioFiles.h"
#include "recording/TakeFile.h"

#include <QSet>

namespace velisto::TakeCutter {

namespace {

constexpr qint64 blockSamples = 65536;

// Reads the span in blocks of at most 65536 samples over all channels, so 32768 frames in stereo.
// The first failing read or visit ends the loop, and an empty span calls visit not once.
template <typename Visitor>
Result<void> forEachBlock(SoundFileReader& take, SampleSpan span, Visitor visit)
{
    const int channels = take.format().channels;
    std::vector<float> block;
    for (qint64 first = span.from; first < span.to;) {
        const qint64 frames = std::min(blockSamples / channels, span.to - first);
        block.resize(frames * channels);
        if (const Result<void> done = take.readFrames(first, block).and_then([&] { return visit(block); }); !done)
            return done;
        first += frames;
    }
    return {};
}

/// Whether the take recorded any of `span`: where its record says, or without one where some channel has sound, and
/// in both cases only where it holds sound.
Result<bool> recordedIn(SoundFileReader& take, const std::optional<QList<SampleSpan>>& record, SampleSpan span)
{
    // soundIn can only answer yes or no, so a read error is kept here. It stops further reading
    // and replaces the share at the end.
    Result<void> reading;
    const auto soundIn = [&](SampleSpan part) {
        bool found = false;
        if (reading) {
            reading = forEachBlock(take, part, [&](std::span<const float> block) {
                found = found || TakeFile::holdsSound(block);
                return Result<void>();
            });
        }
        return found;
    };
    const double share =
        TakeFile::recordedShare(record, take.frames(), span, TakeFile::windowFrames(take.sampleRate()), soundIn);
    return reading.map([&] { return share > 0; });
}

// The file is committed only after all blocks were appended; an error on the way skips the commit.
Result<void> copy(const OwnFolders& own, SoundFileReader& take, SampleSpan span, const QString& target)
{
    Result<WavWriter> writer = WavWriter::create(own, target, take.format(), span.to - span.from);
    if (!writer)
        return fail(writer.error());
    const auto append = [&](std::span<const float> block) { return writer->append(block); };
    return forEachBlock(take, span, append).and_then([&] { return writer->commit(); });
}

// If the third section has the name of an earlier piece, say "Intro", it becomes "Intro (3)".
// Names of skipped sections are not in `written` and stay free.
QString freeName(const Segment& section, int number, const QSet<QString>& written)
{
    QString name = AudioFiles::fileName(section.szene, QString::asprintf("Abschnitt %02d", number));
    while (written.contains(name))
        name += " (" + QString::number(number) + ")";
    return name;
}

} // namespace

QJsonObject Piece::toJson() const
{
    return {{"szene", szene}, {"datei", datei}, {"filmzeit", filmzeit}, {"dauer", dauer}};
}

Result<Cut> cut(const OwnFolders& own, const QString& take, const Script& segments, const QString& folder,
                double preRoll, double postRoll, const std::stop_token& stop)
{
    Result<SoundFileReader> file = SoundFileReader::open(take);
    if (!file)
        return fail(file.error());
    if (file->frames() == 0)
        return fail(CutError::empty());
    if (const Result<void> made = makeFolder(own, folder); !made)
        return fail(made.error());

    const double rate = file->sampleRate();
    // Clamping keeps the pre-roll from reaching before the take and the post-roll from reaching
    // past it. A section wholly beyond the end becomes an empty span, which counts as skipped.
    const auto frameAt = [&](double time) {
        return std::clamp<qint64>(rounded<qint64>(time * rate), 0, file->frames());
    };
    const std::optional<QList<SampleSpan>> recorded = TakeFile::recordedSpans(take, file->frames());
    Cut result{{}, {}, folder};
    QSet<QString> written;
    int number = 0;
    for (const Segment& section : Segment::sorted(segments)) {
        // Asked once per section, so a piece that is being copied is still finished.
        if (stop.stop_requested())
            return fail(Error::cancelled());
        const SampleSpan span{frameAt(section.start - preRoll), frameAt(section.ende + postRoll)};
        // The number rises for skipped sections too, so it matches the position in the sorted
        // script.
        const QString name = freeName(section, ++number, written);
        const Result<bool> audible = recordedIn(*file, recorded, span);
        if (!audible)
            return fail(audible.error());
        if (!*audible) {
            result.skipped.append(section.szene.isEmpty() ? name : section.szene);
            continue;
        }
        if (const Result<void> copied = copy(own, *file, span, folder + '/' + name + ".wav"); !copied)
            return fail(copied.error());
        written.insert(name);
        // The film time is that of the span's first sample, pre-roll included: a start at 1.0 with
        // 0.5 of pre-roll gives 0.5.
        result.pieces.append({section.szene, name + ".wav", static_cast<double>(span.from) / rate,
                              static_cast<double>(span.to - span.from) / rate});
    }
    // Written last, so the list names only pieces that were copied completely.
    return writeJson(own, folder + "/schnittliste.json", listToJson(result.pieces)).map([&] { return result; });
}

} // namespace velisto::TakeCutter

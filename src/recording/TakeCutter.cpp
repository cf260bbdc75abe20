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

/// Frames from `from` up to but not including `to`.
struct Span {
    qint64 from;
    qint64 to;
};

template <typename Visitor>
Result<void> forEachBlock(SoundFileReader& take, Span span, Visitor visit)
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

/// A section of a take with a record of what was recorded has sound where it was recorded, even if a noise gate kept
/// it silent. Without a record, a sample that is not 0 tells.
Result<bool> hasSound(SoundFileReader& take, const std::optional<QList<SampleSpan>>& recorded, Span span)
{
    if (recorded) {
        return std::ranges::any_of(*recorded,
                                   [&](const SampleSpan& part) { return part.from < span.to && span.from < part.to; });
    }
    bool found = false;
    const auto look = [&](std::span<const float> block) {
        found = found || std::ranges::any_of(block, [](float sample) { return sample != 0; });
        return Result<void>();
    };
    return forEachBlock(take, span, look).map([&] { return found; });
}

Result<void> copy(const OwnFolders& own, SoundFileReader& take, Span span, const QString& target)
{
    Result<WavWriter> writer = WavWriter::create(own, target, take.format(), span.to - span.from);
    if (!writer)
        return fail(writer.error());
    const auto append = [&](std::span<const float> block) { return writer->append(block); };
    return forEachBlock(take, span, append).and_then([&] { return writer->commit(); });
}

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
    const auto frameAt = [&](double time) {
        return std::clamp<qint64>(rounded<qint64>(time * rate), 0, file->frames());
    };
    const std::optional<QList<SampleSpan>> recorded = TakeFile::recordedSpans(take, file->frames());
    Cut result{{}, {}, folder};
    QSet<QString> written;
    int number = 0;
    for (const Segment& section : Segment::sorted(segments)) {
        if (stop.stop_requested())
            return fail(Error::cancelled());
        const Span span{frameAt(section.start - preRoll), frameAt(section.ende + postRoll)};
        const QString name = freeName(section, ++number, written);
        const Result<bool> audible = hasSound(*file, recorded, span);
        if (!audible)
            return fail(audible.error());
        if (!*audible) {
            result.skipped.append(section.szene.isEmpty() ? name : section.szene);
            continue;
        }
        if (const Result<void> copied = copy(own, *file, span, folder + '/' + name + ".wav"); !copied)
            return fail(copied.error());
        written.insert(name);
        result.pieces.append({section.szene, name + ".wav", static_cast<double>(span.from) / rate,
                              static_cast<double>(span.to - span.from) / rate});
    }
    return writeJson(own, folder + "/schnittliste.json", listToJson(result.pieces)).map([&] { return result; });
}

} // namespace velisto::TakeCutter

/*
 * Plans the volume of background music under speech and stores the bed's settings as JSON in the
 * recordings folder. `ramps` clips the spans of speech to the length, lets `speech` merge them,
 * and turns the result into volume changes that end in a fade to silence. `load` falls back to
 * default settings when the file gives none, while `save` has such a file kept aside before
 * writing. The music is stored as a plain file name, which `path` resolves inside the music
 * folder.
 */
#include "music/MusicBed.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velisto {
namespace {

constexpr double bridgedPause = 1.0; // The music stays down through a pause of up to this many seconds.
// Two ramps must fit into a pause that is not bridged: 2 × 0.4 s is less than 1 s, so rising and
// lowering do not overlap.
constexpr double rampTime = 0.4;
constexpr double endFade = 2.0;

QString bedFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/musik.json";
}

float asShare(double value)
{
    return static_cast<float>(clamped(value, 0, 1));
}

float toFloat(const QJsonValue& number)
{
    using Limits = std::numeric_limits<float>;
    // Clamped first, because converting a double outside the range of float is undefined.
    return static_cast<float>(clamped(number.toDouble(), Limits::lowest(), Limits::max()));
}

/// 0.15 is written as "0.15", not with the digits that widening it to a double would add.
double toShortDouble(float value)
{
    return QString::number(value, 'g', std::numeric_limits<float>::digits10 + 1).toDouble();
}

QList<SpeechSpan> clipped(QList<SpeechSpan> spans, double length)
{
    // With a length of 60 s, a span from 70 s to 80 s becomes 60 to 60, and `speech` drops it as
    // empty.
    for (SpeechSpan& span : spans)
        span = {clamped(span.start, 0, length), clamped(span.end, 0, length)};
    return spans;
}

} // namespace

float MusicBed::level() const
{
    return asShare(volume);
}

float MusicBed::shareUnderSpeech() const
{
    return asShare(under.value_or(defaultUnder));
}

// Example: length 60, level 0.5, share 0.4, speech from 10 to 20 and from 20.8 to 30. The pause of
// 0.8 s is bridged, so the music falls to 0.2 from 9.6 to 10, returns to 0.5 from 30 to 30.4 and
// fades to 0 from 58 to 60.
QList<MusicBed::Ramp> MusicBed::ramps(const QList<SpeechSpan>& speech, double length) const
{
    if (!std::isfinite(length) || length < 0)
        return {};
    const float full = level();
    const float ducked = shareUnderSpeech() * full;
    const double fade = std::max(length - endFade, 0.0);

    QList<Ramp> ramps;
    float current = full;
    // The end fade wins: what would reach into it is over when it begins.
    const auto add = [&](double at, double duration, float to) {
        // With the fade at 58, speech from 58.2 starts its ramp at 57.8 and has 0.2 s left for it.
        // For speech from 59 the ramp has no duration, and the fade begins at the lowered level.
        at = std::min(at, fade);
        ramps.append({at, std::min(duration, fade - at), current, to});
        current = to;
    };
    for (const auto [start, end] : MusicBed::speech(clipped(speech, length), bridgedPause)) {
        if (current != ducked) {
            // Speech that starts at 0.1 s gets a shorter ramp, from 0 to 0.1.
            const double at = std::max(start - rampTime, 0.0);
            add(at, start - at, ducked);
        }
        if (end < fade)
            add(end, rampTime, full);
    }
    ramps.append({fade, length - fade, current, 0});
    return ramps;
}

QList<SpeechSpan> MusicBed::speech(QList<SpeechSpan> spans, double bridge)
{
    // The negated comparison also removes spans with a NaN time, which would upset the sorting.
    spans.removeIf([](const SpeechSpan& span) { return !(span.end > span.start); });
    std::ranges::stable_sort(spans, {}, &SpeechSpan::start);
    QList<SpeechSpan> merged;
    for (const SpeechSpan& span : std::as_const(spans)) {
        // Comparing with the last merged span is enough because the spans are sorted by start. The
        // later end is kept, since a span can lie inside the one before: 0 to 10 and 2 to 5 stay 0
        // to 10.
        if (!merged.isEmpty() && span.start - merged.last().end <= bridge)
            merged.last().end = std::max(merged.last().end, span.end);
        else
            merged.append(span);
    }
    return merged;
}

QJsonObject MusicBed::toJson() const
{
    QJsonObject object{{"volume", toShortDouble(volume)}};
    if (!file.isEmpty())
        object["file"] = file;
    if (under)
        object["under"] = toShortDouble(*under);
    return object;
}

std::optional<MusicBed> MusicBed::fromJson(const QJsonValue& value)
{
    const QJsonValue file = value["file"];
    const QJsonValue under = value["under"];
    // A value of the wrong type rejects the whole object, whereas a file name that is not plain is
    // merely dropped and the volumes survive.
    if (!value["volume"].isDouble() || !(isAbsent(file) || file.isString()) || !(isAbsent(under) || under.isDouble()))
        return std::nullopt;
    return MusicBed{.file = isPlainFileName(file.toString()) ? file.toString() : QString(),
                    .volume = toFloat(value["volume"]),
                    .under = under.isDouble() ? std::optional(toFloat(under)) : std::nullopt};
}

MusicBed MusicBed::load(const QString& recordingsFolder)
{
    return fromJson(readJson(bedFile(recordingsFolder)).value_or(QJsonValue())).value_or(MusicBed());
}

Result<QString> MusicBed::save(const OwnFolders& own, const QString& recordingsFolder) const
{
    const QString file = bedFile(recordingsFolder);
    // Must happen before the write, which replaces the old contents. The chain stops at the first
    // error; on success the caller gets what `keepAside` returned.
    const Result<QString> kept = keepAside(
        own, file, [&] { return fromJson(readJson(file).value_or(QJsonValue())) ? Aside::none : Aside::unreadable; });
    return kept.and_then([&](const QString&) { return makeFolder(own, recordingsFolder); })
        .and_then([&] { return writeJson(own, file, toJson()); })
        .and_then([&]() -> Result<QString> { return *kept; });
}

QString MusicBed::path(const QString& recordingsFolder) const
{
    const QString chosen = folder(recordingsFolder) + "/" + file;
    return isPlainFileName(file) && QFileInfo(chosen).isFile() ? chosen : QString();
}

QString MusicBed::folder(const QString& recordingsFolder)
{
    return recordingsFolder + "/Musik";
}

const QStringList& MusicBed::extensions()
{
    static const QStringList all{"mp3", "wav", "m4a", "aif", "aiff", "caf", "flac", "ogg", "opus"};
    return all;
}

QStringList MusicBed::files(const QString& recordingsFolder)
{
    QStringList paths;
    const QDir music(folder(recordingsFolder));
    // Newest first, by time of modification.
    for (const QFileInfo& entry : music.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time)) {
        if (extensions().contains(extensionOf(entry.fileName())))
            paths.append(entry.absoluteFilePath());
    }
    return paths;
}

} // namespace velisto

/*
 * Runs one assembly from start to end: the assembler makes the voice, the camera takes are matched
 * with its pieces, and both go into the build together with film and music. The order matters,
 * since the head runs need the pieces and the sources need the finished voice. A failed voice does
 * not end the run, so a build without it is still tried.
 */
#include "model/Assembly.h"

#include <QFileInfo>

#include <algorithm>

namespace velisto {

namespace {

constexpr float filmVolumeUnderVoice = 0.25F;

QList<SpeechSpan> spansOf(const QList<Fassung::Row>& rows)
{
    QList<SpeechSpan> spans;
    for (const Fassung::Row& row : rows)
        spans.append({row.start, row.ende});
    return spans;
}

FassungRender::Sources sourcesOf(const Assembly::Input& input, const Assembly& assembly)
{
    FassungRender::Sources sources{.film = input.film, .filmVolume = 0, .length = input.voice.length};
    if (assembly.voice)
        sources.voice = assembly.voice->path();
    // A quarter of the volume under a voice, full volume without one. With the film sound off it
    // stays 0.
    if (input.filmSound)
        sources.filmVolume = assembly.voice ? filmVolumeUnderVoice : 1;
    if (const QString file = input.bed.path(input.voice.recordingsFolder); !file.isEmpty()) {
        // Without a voice nothing is spoken, even if there are rows, so the ramps get an empty
        // list.
        const QList<SpeechSpan> speech = assembly.voice ? spansOf(assembly.rows) : QList<SpeechSpan>();
        sources.music = {file, input.bed.level(), input.bed.ramps(speech, input.musicLength)};
    }
    if (input.head) {
        sources.heads = assembly.heads;
        sources.layout = *input.head;
    }
    return sources;
}

QString whatIsMissing(const Assembly& assembly)
{
    if (!assembly.voice)
        return "Noch keine Aufnahme. Starte die Tonaufnahme, dann erscheint sie hier.";
    // Only sections of the script count as silent. A free row is passed over even if its pick is
    // empty.
    const auto silent =
        std::ranges::count_if(assembly.rows, [](const Fassung::Row& row) { return !row.freeID && row.pick.isEmpty(); });
    return silent > 0 ? QString::number(silent) + " Abschnitte ohne Aufnahme, dort bleibt es still." : QString();
}

} // namespace

Assembly Assembly::run(const Input& input, VoiceAssembler& assembler, const std::stop_token& stop)
{
    const VoiceAssembler::Outcome outcome = assembler.assemble(input.voice, stop);
    if (stop.stop_requested())
        return {};
    const QList<HeadRun> heads = Fassung::headRuns(outcome.pieces, CameraTake::all(input.voice.recordingsFolder));

    Assembly assembly{
        .rows = outcome.rows, .voice = outcome.voice.value_or(nullptr), .heads = heads, .hasHead = !heads.isEmpty()};
    assembly.voiceFileIsStale = !assembly.voice && QFileInfo::exists(Fassung::voiceFile(input.voice.recordingsFolder));
    for (const VoicePiece& piece : outcome.pieces)
        assembly.takeFiles.append(piece.file);
    const Result<FassungRender::Built> built = FassungRender::build(sourcesOf(input, assembly));
    if (built)
        assembly.built = *built;

    // The voice's error hides that of the build. When all went well, `trimmed` removes the blank
    // that `join` leaves if nothing is missing.
    if (!outcome.voice)
        assembly.status = "Stimme ließ sich nicht zusammenstellen: " + outcome.voice.error().description;
    else if (!built)
        assembly.status = "Fassung ließ sich nicht zusammenstellen: " + built.error().description;
    else
        assembly.status = (outcome.leftOut + QStringList{whatIsMissing(assembly)}).join(' ').trimmed();
    return assembly;
}

} // namespace velisto

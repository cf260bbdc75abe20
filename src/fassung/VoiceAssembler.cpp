#include "fassung/VoiceAssembler.h"

#include "base/FileError.h"
#include "base/Paths.h"

#include <QFileInfo>

#include <atomic>
#include <thread>

namespace velisto {

namespace {

/// Calls `work` for every index below `count`, on as many threads as the machine has.
void inParallel(qsizetype count, const std::function<void(qsizetype)>& work)
{
    std::atomic<qsizetype> next = 0;
    const auto serve = [&] {
        for (qsizetype index = next++; index < count; index = next++)
            work(index);
    };
    std::vector<std::jthread> helpers;
    while (std::ssize(helpers) + 1 < std::min<qsizetype>(count, std::thread::hardware_concurrency()))
        helpers.emplace_back(serve);
    serve();
}

Fassung::Option optionFor(const RecordedTake& take)
{
    const QString name = fileNameOf(take.file);
    const std::optional<QDateTime> recorded = timeStampIn(name);
    return {name, recorded ? recorded->toString("dd.MM. HH:mm:ss") : name};
}

} // namespace

VoiceAssembler::FileState VoiceAssembler::FileState::of(const QString& path)
{
    const QFileInfo file(path);
    return {path, file.lastModified(), file.size()};
}

VoiceAssembler::Outcome VoiceAssembler::assemble(const Input& input, const std::stop_token& stop)
{
    Outcome outcome = input.mode == PrompterMode::frei ? planFree(input) : planReading(input, stop);
    if (!outcome.pieces.isEmpty())
        outcome.voice = writeVoice(outcome.pieces, input, stop);
    return outcome;
}

QList<RecordedTake> VoiceAssembler::analyse(const QStringList& files, QStringList& leftOut, const std::stop_token& stop)
{
    std::vector<Result<Analysis>> analyses(files.size(), fail(Error::cancelled()));
    inParallel(files.size(), [&](qsizetype index) {
        const FileState file = FileState::of(files[index]);
        if (const auto known = m_cache.constFind(file.path); known != m_cache.cend() && known->file == file)
            analyses[index] = *known;
        else
            analyses[index] = RecordedTake::scan(file.path, stop).map([&](RecordedTake take) {
                return Analysis{file, std::move(take)};
            });
    });

    QList<RecordedTake> takes;
    for (const Result<Analysis>& analysis : analyses) {
        if (analysis) {
            m_cache.insert(analysis->file.path, *analysis);
            takes.append(analysis->take);
        } else if (analysis.error() != Error::cancelled()) {
            leftOut.append(errorInFile(files[&analysis - analyses.data()], analysis.error()).description);
        }
    }
    return takes;
}

VoiceAssembler::Outcome VoiceAssembler::planReading(const Input& input, const std::stop_token& stop)
{
    QStringList leftOut;
    const QList<RecordedTake> takes = analyse(Fassung::takeFiles(input.recordingsFolder), leftOut, stop);
    const Fassung::Choices choices = Fassung::loadChoices(input.recordingsFolder);
    const Fassung::Picks picks = Fassung::picks(input.sections, takes, choices);
    QList<Fassung::Option> options;
    std::ranges::transform(takes, std::back_inserter(options), optionFor);

    Outcome outcome{.pieces = Fassung::pieces(input.sections, takes, picks), .leftOut = leftOut};
    for (qsizetype i = 0; i < input.sections.size(); ++i) {
        const Segment& section = input.sections[i];
        const QString key = Fassung::key(section, i);
        Fassung::Row row{i, key, key, section.start, section.ende, section.text};
        for (const qsizetype take : Fassung::candidates(section, takes))
            row.options.append(options[take]);
        if (const std::optional<qsizetype> pick = picks[i]) {
            row.pick = options[*pick].file;
            row.chosen = choices.value(key) == row.pick;
        }
        outcome.rows.append(row);
    }
    return outcome;
}

VoiceAssembler::Outcome VoiceAssembler::planFree(const Input& input)
{
    Outcome outcome;
    for (const FreeTake& take : input.book.takes) {
        const qsizetype index = outcome.rows.size();
        outcome.rows.append({.id = index,
                             .key = take.id.toString(QUuid::WithoutBraces).toUpper(),
                             .title = "Take " + QString::number(index + 1),
                             .start = take.start,
                             .ende = take.ende,
                             .text = take.text,
                             .pick = take.teile.value(0).datei,
                             .freeID = take.id});
    }
    if (const auto pieces = Fassung::pieces(input.book, FreeStore::inside(input.recordingsFolder)))
        outcome.pieces = *pieces;
    else
        outcome.voice = fail(pieces.error());
    return outcome;
}

Result<std::shared_ptr<const VoiceCopy>> VoiceAssembler::writeVoice(const QList<VoicePiece>& pieces, const Input& input,
                                                                    const std::stop_token& stop)
{
    if (stop.stop_requested()) // The analysis may have left takes out.
        return fail(Error::cancelled());
    Recipe recipe{.pieces = pieces, .length = input.length};
    for (const VoicePiece& piece : pieces)
        recipe.files.append(FileState::of(piece.file));

    if (recipe != m_recipe || !QFileInfo::exists(m_voice->path())) {
        const auto mixed = VoiceCopy::mix(pieces, input.length, stop);
        if (!mixed)
            return mixed;
        m_recipe = std::move(recipe);
        m_voice = *mixed;
        m_saved = {};
    }
    const QString file = Fassung::voiceFile(input.recordingsFolder);
    if (FileState::of(file) != m_saved) {
        if (const Result<void> saved = m_voice->saveAs(input.own, file, stop); !saved)
            return fail(saved.error());
        m_saved = FileState::of(file);
    }
    return m_voice;
}

} // namespace velisto

/*
 * Keeps the rows, the status and the player in step with the latest assembly. `refresh` has a copy
 * of the input assembled by a job, and `publish` passes the result on to the properties, the
 * player and the callbacks that wait for it. `m_input` is what the last run was started with, so
 * comparing it with a fresh `inputOf` shows whether the result is outdated. `m_startAt` keeps a
 * position for a composition that is still to come.
 */
#include "model/FassungModel.h"

#include "base/Numbers.h"
#include "base/Paths.h"
#include "core/Snapshot.h"
#include "model/PrompterModel.h"

#include <QTimer>

#include <ranges>

namespace velisto {

namespace {

constexpr double runUp = 0.5;
constexpr double markAhead = 0.05; // A seek to a row's start may land just before it.
constexpr double nearTheEnd = 0.05;

// Whether the row still describes the section at its index. Key, times and text must all agree, as
// the script may have been edited, reordered or shortened since the row was made.
bool matches(const Fassung::Row& row, const Script& sections)
{
    if (row.id >= sections.size())
        return false;
    const Segment& section = sections[row.id];
    return Fassung::key(section, row.id) == row.key && section.start == row.start && section.ende == row.ende
           && section.text == row.text;
}

} // namespace

FassungModel::FassungModel(const Platform& platform)
    : player(platform.speaker)
    , m_exporter(platform.panels, [this](const QString& line) { showExport(line); })
{}

// The assembly

Assembly::Input FassungModel::inputOf(const PrompterModel& model) const
{
    return {.voice = {model.recordingsFolder(), model.mode(), model.segments(), model.book(), model.length(),
                      model.ownFolders()},
            .film = model.videoURL(),
            .filmSound = filmSound() && !model.videoMuted(),
            .bed = bed(),
            .musicLength = model.musicLength(),
            .head = withHead() ? std::optional(model.camera.head()) : std::nullopt,
            .movieUnfinished = model.camera.state() == CameraRecorder::State::recording};
}

void FassungModel::refresh(const PrompterModel& model)
{
    // With a snapshot folder set, the sample state from `simulate` must not be replaced by a real
    // run.
    if (Snapshot::folder())
        return;
    // Must come before `inputOf`, which reads `bed`. Otherwise `m_input` would hold the old music
    // and look outdated at the next comparison.
    bed = MusicBed::load(model.recordingsFolder());
    QStringList names = MusicBed::files(model.recordingsFolder());
    std::ranges::transform(names, names.begin(), fileNameOf);
    musicFiles = names;

    m_input = inputOf(model);
    // The job gets its own copy of the input, so the worker does not read the models while they
    // change.
    m_assembling.start(
        [this, input = m_input](const std::stop_token& stop) { return Assembly::run(input, m_assembler, stop); },
        [this](Assembly assembly) { publish(std::move(assembly)); });
    status = "Fassung wird zusammengestellt …";
    updateWorking();
}

void FassungModel::refreshIfOutdated(const PrompterModel& model)
{
    if (inputOf(model) != m_input)
        refresh(model);
}

void FassungModel::clear()
{
    // Dropped before `publish`, which would otherwise hand the empty assembly to those who wait.
    m_waiting.clear();
    m_assembling.cancel();
    publish({});
}

void FassungModel::publish(Assembly assembly)
{
    m_assembly = std::move(assembly);
    rows = m_assembly.rows;
    hasVoice = m_assembly.voice != nullptr;
    hasHead = m_assembly.hasHead;
    hasPicture = m_assembly.built && m_assembly.built->hasPicture;
    // The line of a running export stays, even if an assembly is finished meanwhile.
    status = m_exporter.isRunning() ? m_exportLine : m_assembly.status;
    updateWorking();
    load();
    // Once this delivery has ended, as the panel that one of them may open runs the event loop.
    for (auto& then : std::exchange(m_waiting, {}))
        QTimer::singleShot(0, this, [then = std::move(then), assembly = m_assembly] { then(assembly); });
}

void FassungModel::updateWorking()
{
    working = m_assembling.isRunning() || m_exporter.isRunning();
}

void FassungModel::setText(const QString& text, const Row& row, PrompterModel& model)
{
    const QString corrected = text.trimmed();
    if (corrected == row.text)
        return;
    // Asked before the text is written, since the write itself changes what `inputOf` returns.
    const bool upToDate = !m_assembling.isRunning() && inputOf(model) == m_input;
    if (row.freeID) {
        // The text of a free row belongs to its take and not to a section of the script.
        model.setTakeText(*row.freeID, corrected);
    } else if (const Result<void> written = writeSectionText(corrected, row, model); !written) {
        status = written.error().description;
        return;
    }
    // The rows may have been replaced since `row` was copied, so the index alone is not enough;
    // the key must match too.
    if (row.id < rows().size() && rows()[row.id].key == row.key)
        rows.edit([&](QList<Row>& all) { all[row.id].text = corrected; });
    // If another change was already pending, `m_input` stays as it is, so that `refreshIfOutdated`
    // still notices that change.
    if (upToDate) // A text alone is no reason to assemble.
        m_input = inputOf(model);
}

Result<void> FassungModel::writeSectionText(const QString& text, const Row& row, PrompterModel& model)
{
    if (!matches(row, model.segments()))
        return fail("„" + row.title + "“ hat sich inzwischen geändert, der Text wurde nicht übernommen.");
    Script sections = model.segments();
    sections[row.id].text = text;
    // A script without a file is changed in memory only. With a file it has to be committed, and
    // the model's message then explains a failure.
    if (model.fileURL().isEmpty())
        model.segments = sections;
    else if (!model.commit(sections, model.fileURL()))
        return fail(model.message());
    return {};
}

void FassungModel::choose(const QString& file, const Row& row, const PrompterModel& model)
{
    // Saved first, so that after a failure the rows go on showing the old choice.
    if (const Result<void> saved = Fassung::saveChoice(model.ownFolders(), row.key, file, model.recordingsFolder());
        !saved) {
        status = "Auswahl ließ sich nicht speichern: " + saved.error().description;
        return;
    }
    // The rows show the choice from now on, not the picks of the voice that is still heard.
    rows.edit([&](QList<Row>& all) {
        for (Row& shown : all) {
            if (shown.key != row.key || shown.freeID || shown.options.isEmpty())
                continue;
            // A file that is not among the options falls back to the first of them and does not
            // count as chosen. There is a first one, as rows without options were skipped above.
            const bool offered = std::ranges::find(shown.options, file, &Option::file) != shown.options.end();
            shown.pick = offered ? file : shown.options.first().file;
            shown.chosen = offered;
            shown.pending = true;
        }
    });
    refresh(model);
}

void FassungModel::simulate(const QList<Row>& sampleRows, const QString& sampleStatus)
{
    Q_ASSERT(Snapshot::folder());
    rows = sampleRows;
    status = sampleStatus;
    hasVoice = true;
    hasPicture = true;
    hasHead = true;
    working = false;
    musicFiles = {"Musik 2026-11-16 10-20-11.mp3", "Musik 2026-11-16 10-18-40.mp3"};
    bed = {.file = musicFiles().first()};
}

// Playing

void FassungModel::load()
{
    if (m_assembly.built) {
        player.load(m_assembly.built->composition);
        // Taken out as it is used, so that a later assembly does not jump back to the same place.
        if (const std::optional<double> position = std::exchange(m_startAt, std::nullopt))
            player.seek(*position);
    } else {
        // Read before the player is unloaded, so that the next composition can go on from here.
        m_startAt = time();
        player.unload();
    }
    follow();
}

void FassungModel::togglePlay()
{
    if (!m_assembly.built)
        return;
    if (player.isPlaying()) {
        player.pause();
        return;
    }
    m_startAt.reset(); // The coming assembly must not take the listener back.
    // Within the last 0.05 s playback starts over: at 59.97 s of a 60 s film, play begins at 0.
    if (player.time() >= player.duration() - nearTheEnd)
        player.seek(0);
    player.play();
}

void FassungModel::playFrom(const Row& row)
{
    if (!m_assembly.built)
        return;
    // May be negative, which `seek` raises to 0: a row that starts at 0.3 s would give -0.2 s.
    seek(row.start - runUp);
    player.play();
}

void FassungModel::seek(double seconds)
{
    const double position = clamped(seconds, 0, std::numeric_limits<double>::max());
    // Without a composition the position is kept for `load` to use. With one, the player moves at
    // once and an older kept position is dropped.
    m_startAt = m_assembly.built ? std::nullopt : std::optional(position);
    if (m_assembly.built)
        player.seek(position);
    follow();
}

void FassungModel::startAt(double seconds)
{
    seek(seconds);
    // Must follow `seek`, which clears the position when there is a composition. Kept this way, it
    // is applied once more when the next assembly is loaded.
    m_startAt = seconds;
}

// Marks the last row in the list that has begun. With rows at 0 s and 4 s, a time of 3.97 s
// already marks the second, as 0.05 s is added. The end of a row is not looked at, so it stays
// marked through a pause; before the first row none is.
void FassungModel::follow()
{
    const auto lastFirst = rows() | std::views::reverse;
    const auto heard =
        std::ranges::find_if(lastFirst, [now = time()](const Row& row) { return row.start <= now + markAhead; });
    playingRow = heard == lastFirst.end() ? std::nullopt : std::optional(heard->id);
}

} // namespace velisto

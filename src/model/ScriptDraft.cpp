/*
 * Edits a private copy of the script and hands it to the model on saving. Structural edits pass
 * through `change`, which stores a snapshot of the whole draft; `restore` moves such snapshots
 * between the undo and redo lists. Text fields may hold entries that have not arrived yet, so
 * `change`, `restore`, `save` and `discard` emit `entriesWanted` before they use the draft. `save`
 * and `discard` end the editing through the model; a refused save leaves the draft open.
 */
#include "model/ScriptDraft.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "model/DocumentActions.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Panels.h"

namespace velisto {

namespace {

constexpr double gapBeforeNewSection = 1;
constexpr double lengthOfNewSection = 3;

Script seedOf(const PrompterModel& model)
{
    // An empty script opens with one new section from 1 s to 4 s. It is part of the original too,
    // so leaving it untouched is no change for `discard`.
    const Script seed = model.draftSeed().value_or(model.segments());
    return seed.isEmpty() ? Script{ScriptDraft::newSection()} : seed;
}

QString problemOf(const Script& sections)
{
    for (const Segment& section : sections) {
        // Negated so that a NaN time is refused too.
        if (!(section.ende > section.start))
            return "„" + section.szene + "“: Das Ende muss nach dem Anfang liegen.";
    }
    // Also true for a draft without sections. `save` has trimmed the texts, so spaces alone count
    // as no text; one section with text is enough to pass.
    if (std::ranges::all_of(sections, &QString::isEmpty, &Segment::text))
        return "Es steht noch kein Text drin.";
    // Every later opening would refuse it.
    const Result<void> fits = Segment::checkLength(sections);
    return fits ? "" : fits.error().description;
}

} // namespace

ScriptDraft::ScriptDraft(PrompterModel& model)
    : m_model(model)
    , m_original(seedOf(model))
    , m_sections(m_original)
    , m_fileAsRead(readFile(model.fileURL()).value_or(QByteArray()))
{
    selected = Reading::currentIndex(m_sections, model.clock.time());
}

Segment ScriptDraft::newSection(const Script& sections, qsizetype index)
{
    // `index` may be at most the number of sections. After a section that ends at 10 s, the new
    // one runs from 11 s to 14 s.
    const double start = (index > 0 ? sections[index - 1].ende : 0) + gapBeforeNewSection;
    return {.szene = "Abschnitt " + QString::number(sections.size() + 1),
            .start = start,
            .ende = start + lengthOfNewSection};
}

QString ScriptDraft::title() const
{
    if (m_model.draftSeed() && !m_model.draftName.isEmpty())
        return "Neu: " + m_model.draftName;
    if (!m_model.draftSeed() && !m_model.fileURL().isEmpty())
        return fileNameOf(m_model.fileURL());
    return "Neuer Sprechertext";
}

void ScriptDraft::select(qsizetype index)
{
    if (index < 0 || index >= m_sections.size() || selected() == index)
        return;
    selected = index;
    m_model.seek(sections()[index].start);
}

void ScriptDraft::insert(qsizetype index)
{
    change([&](Script& draft) { draft.insert(index, newSection(draft, index)); });
}

void ScriptDraft::remove(qsizetype index)
{
    change([&](Script& draft) { draft.remove(index); });
    // The old index would now mean the section that followed, or none.
    selected = std::nullopt;
}

void ScriptDraft::swap(qsizetype first, qsizetype second)
{
    change([&](Script& draft) { draft.swapItemsAt(first, second); });
}

void ScriptDraft::setStart(qsizetype index)
{
    change([&](Script& draft) { draft = Segment::settingStart(draft, index, m_model.clock.time()); });
}

void ScriptDraft::setEnd(qsizetype index)
{
    change([&](Script& draft) { draft = Segment::settingEnd(draft, index, m_model.clock.time()); });
}

void ScriptDraft::retime()
{
    change([&](Script& draft) { draft = Segment::fitted(Segment::retimed(draft), m_model.videoDuration()); });
}

void ScriptDraft::change(const std::function<void(Script&)>& edit)
{
    // Must come before the snapshot and the edit: an entry that arrived later would be missing
    // from the undo step and could land in another section.
    emit entriesWanted();
    m_undoSteps.append(m_sections);
    m_redoSteps.clear();
    edit(m_sections);
    emit replaced();
    emit changed();
}

void ScriptDraft::restore(QList<Script>& from, QList<Script>& inverse)
{
    if (from.isEmpty())
        return;
    emit entriesWanted();
    // With the undo steps A, B and the draft C, an undo makes B the draft, leaves A to undo and
    // puts C on the redo list.
    inverse.append(std::exchange(m_sections, from.takeLast()));
    emit replaced();
    emit changed();
}

void ScriptDraft::save()
{
    emit entriesWanted();
    Script cleaned = m_sections;
    for (Segment& section : cleaned)
        section.text = section.text.trimmed();
    // Assigned even when empty, which clears the reason of an earlier refusal.
    problem = problemOf(cleaned);
    if (!problem().isEmpty())
        return;
    // A draft that came from a seed goes through `saveAs` even while a script file is open, so it
    // does not replace that file unasked.
    const bool inPlace = m_model.canSaveInPlace() && !m_model.draftSeed();
    if (inPlace ? m_model.commit(cleaned, m_model.fileURL(), m_fileAsRead) : DocumentActions::saveAs(m_model, cleaned))
        m_model.endEditing();
}

void ScriptDraft::discard()
{
    emit entriesWanted();
    const Alert question{.message = "Änderungen verwerfen?",
                         .detail = "Was du am Sprechertext geändert hast, geht verloren.",
                         .buttons = {"Verwerfen", "Weiter bearbeiten"},
                         .destructive = true};
    // Compares contents, so a draft that was undone back to its original closes without the
    // question.
    if (m_sections == m_original || m_model.platform.panels.confirm(question))
        m_model.endEditing();
}

SpeakingFit SpeakingFit::of(const Segment& section)
{
    const double speaking = Segment::speakingTime(section.text);
    const double window = section.ende - section.start;
    if (window <= 0)
        return {false, "Das Ende muss nach dem Anfang liegen."};
    // 4.1 - 0.1 is a hair less than 4 in binary.
    constexpr double roundingError = 1e-9;
    if (window + roundingError >= speaking)
        return {true, QString::asprintf("passt: etwa %.1f s Sprechzeit von %.1f s", speaking, window)};
    return {false, QString::asprintf("zu lang: etwa %.1f s Sprechzeit, Fenster %.1f s", speaking, window)};
}

} // namespace velisto

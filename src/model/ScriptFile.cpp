#include "model/PrompterModel.h"

#include "base/FileError.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"

#include <QFileInfo>

#include <cmath>

namespace velisto {

namespace {

/// An empty list cannot be read out, but it is a script file and can be written on.
bool isScriptFile(const Result<Script>& loaded)
{
    return loaded || loaded.error() == Segment::LoadError::empty();
}

/// Calculating with the huge times of a damaged file can give some that would make the whole script unreadable.
Result<void> checkTimes(const Script& sections)
{
    for (const Segment& section : sections) {
        if (!std::isfinite(section.start) || !std::isfinite(section.ende) || section.ende <= section.start)
            return fail(Segment::LoadError::times(section.szene));
    }
    return {};
}

/// What stands in a file that does not read as a script, or that someone changed after `asRead` was read from it, is
/// someone's work, and is kept before it is replaced.
Aside judge(const QString& file, const std::optional<QByteArray>& asRead)
{
    if (!isScriptFile(Segment::load(file)))
        return Aside::unreadable;
    return asRead && readFile(file).value_or(QByteArray()) != *asRead ? Aside::changed : Aside::none;
}

QString keptNote(const QString& file, const QString& copy, Aside why)
{
    if (copy.isEmpty())
        return {};
    const QString kept = "“ daneben.";
    if (why == Aside::changed)
        return "Gespeichert. „" + fileNameOf(file)
               + "“ wurde geändert, während du bearbeitet hast. Diese Fassung liegt als „" + fileNameOf(copy) + kept;
    return "Gespeichert. Was vorher in „" + fileNameOf(file) + "“ stand, ließ sich nicht lesen und liegt als „"
           + fileNameOf(copy) + kept;
}

} // namespace

bool PrompterModel::commit(const Script& sections, const QString& file, const std::optional<QByteArray>& asRead)
{
    const Script sorted = Segment::sorted(sections);
    QString copy;
    Aside why = Aside::none;
    const Result<void> written =
        checkTimes(sorted)
            .and_then([&] { return Segment::checkLength(sorted); })
            .and_then([&] { return keepAside(ownFolders(), file, [&] { return why = judge(file, asRead); }); })
            .and_then([&](const QString& kept) {
                copy = kept;
                return writeJson(ownFolders(), file, listToJson(sorted));
            });
    if (!written) {
        message = "Speichern fehlgeschlagen: " + written.error().description;
        return false;
    }
    segments = sorted;
    if (standardized(file) == standardized(fileURL()))
        m_scriptWasRead = true;
    else
        attachScript(file);
    m_savedNote = keptNote(file, copy, why);
    message = m_savedNote;
    return true;
}

bool PrompterModel::acceptScript(const QString& file)
{
    const Result<Script> loaded = Segment::load(file);
    if (!isScriptFile(loaded))
        message = errorInFile(file, loaded.error()).description;
    return isScriptFile(loaded);
}

void PrompterModel::loadScript(const QString& file)
{
    // Whatever happens to the file, the sections of another one must not stand under its name.
    clearScript();
    fileURL = file;
    noteOwnFolders(); // A script in another project's folder is that project's.
    store.write("filePath", file);
    m_watcher.emplace(file, [this] { reload(); });
    reload();
    if (const QString note = otherProjectNote(); !note.isEmpty() && !m_restoring)
        message = note;
}

void PrompterModel::detachScript()
{
    clearScript();
    saveProjectFile();
}

void PrompterModel::clearScript()
{
    m_watcher.reset();
    m_scriptWasRead = false;
    m_savedNote.clear();
    m_missingScript.clear();
    scriptProblem = {};
    fileURL = {};
    segments = {};
    message = {};
}

void PrompterModel::reload()
{
    if (fileURL().isEmpty())
        return;
    const Result<Script> loaded = Segment::load(fileURL());
    m_scriptWasRead = m_scriptWasRead || isScriptFile(loaded);
    scriptProblem = isScriptFile(loaded) ? QString() : loaded.error().description;
    if (!loaded) {
        message = errorInFile(fileURL(), loaded.error()).description;
        return;
    }
    m_snapNext = m_snapNext || *loaded != segments();
    // The note of a save holds while the file holds what was saved.
    message = *loaded == segments() ? m_savedNote : QString();
    segments = *loaded;
}

void PrompterModel::beginEditing()
{
    if (busy())
        return;
    listening = false;
    pauseFilm();
    draftSeed = std::nullopt;
    draftName.clear();
    editing = true;
}

void PrompterModel::startDraft(const Script& sections, const QString& suggestedName)
{
    listening = false;
    pauseFilm();
    draftSeed = sections;
    draftName = suggestedName;
    editing = true;
}

void PrompterModel::endEditing()
{
    editing = false;
    draftSeed = std::nullopt;
    draftName.clear();
    m_snapNext = true;
}

} // namespace velisto

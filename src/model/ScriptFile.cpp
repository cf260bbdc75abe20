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

/// What stands in a file that does not read as a script is someone's work, and is kept before it is replaced.
/// Returns the copy, or nothing when there was no need for one.
Result<QString> keepUnlessScript(const OwnFolders& own, const QString& file)
{
    const QFileInfo entry(file);
    if ((!entry.exists() && !entry.isSymLink()) || isScriptFile(Segment::load(file)))
        return QString();
    return keepUnreadableCopy(own, file);
}

} // namespace

bool PrompterModel::commit(const Script& sections, const QString& file)
{
    const Script sorted = Segment::sorted(sections);
    QString copy;
    const Result<void> written = checkTimes(sorted)
                                     .and_then([&] { return keepUnlessScript(ownFolders(), file); })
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
    m_savedNote = copy.isEmpty()
                      ? QString()
                      : "Gespeichert. Was vorher in „" + fileNameOf(file)
                            + "“ stand, ließ sich nicht lesen und liegt als „" + fileNameOf(copy) + "“ daneben.";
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
    store.write("filePath", file);
    m_watcher.emplace(file, [this] { reload(); });
    reload();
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

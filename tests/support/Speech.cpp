/*
 * Provides recorded speech with its expected words, and a recognizer that a test controls. The
 * scripted calls first count themselves and then block while `isHeld` is set, so a test can wait
 * for the counter, look at the program in mid-work and let it go on.
 */
#include "support/Speech.h"

#include "base/Files.h"
#include "base/Job.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "platform/inference/Inference.h"
#include "support/Support.h"

#include <QFile>

namespace velisto {

namespace spoken {

QString sentenceFile()
{
    return fixture("speech/satz.flac");
}

QList<TimedWord> sentenceWords()
{
    return listFromJson<TimedWord>(readJson(fixture("speech/satz.json")).value()).value();
}

QString modelFile()
{
    return fixture("speech/toy-de.bin");
}

InstalledModel::InstalledModel()
    : path(Inference::userModelPath("speech-de.bin"))
{
    if (!makeFolder(OwnFolders{}, folderOf(path)) || !writeFile(OwnFolders{}, path, contentsOf(modelFile())))
        throw std::runtime_error("cannot install the speech model");
}

InstalledModel::~InstalledModel()
{
    // Removes only the file; folders made for it stay.
    QFile::remove(path);
}

} // namespace spoken

Result<void> ScriptedRecognizer::download(const Progress& progress, const std::stop_token& stop)
{
    ++downloads;
    // Reported before the wait, so that a held download stands visibly at one half.
    progress(0.5);
    waitWhileHeld(stop);
    currentState = State::ready;
    return {};
}

Result<QList<SpokenWord>> ScriptedRecognizer::recognize(const QString& soundFile, const std::stop_token& stop)
{
    ++recognitions;
    waitWhileHeld(stop);
    // Looked up without the folder, so a test need not know where the recording lies. A listed
    // file with no words succeeds with an empty list; an unlisted one fails.
    if (!words.contains(fileNameOf(soundFile)))
        return fail("Unverständlich.");
    return words.value(fileNameOf(soundFile));
}

void ScriptedRecognizer::waitWhileHeld(const std::stop_token& stop) const
{
    // Checks about every millisecond, and ends when the flag is cleared or `sleepFor` returns
    // false. The callers are not told which.
    while (isHeld && sleepFor(1ms, stop)) {
    }
}

} // namespace velisto

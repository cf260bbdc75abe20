/*
 * Finds the takes in a recordings folder and decides which one is heard for each section of the
 * script. A take qualifies when it covers enough of the section; among those, the user's stored
 * choice wins, otherwise the newest. Candidates and picks are indexes into the list of takes
 * passed in, so they hold only for that list. The choices lie in a JSON file that maps section
 * keys to file names, and each change loads, alters and rewrites the whole map.
 */
#include "fassung/Fassung.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "recording/AudioFiles.h"
#include "recording/TakeFile.h"

#include <QDir>

#include <algorithm>

namespace velisto::Fassung {

namespace {

constexpr double enoughCoverage = 0.9;

/// Names carry the time of recording. Without the extension, "… 2.wav" comes after its twin from the same second.
QString ageOrder(const QString& file)
{
    // A space sorts before a dot, so with the extension the name ending in " 2.wav" would come
    // before its twin. Without it, the shorter name is a prefix and comes first.
    return stemOf(file);
}

QString choicesFile(const QString& recordingsFolder)
{
    return recordingsFolder + "/fassung.json";
}

std::optional<Choices> readChoices(const QString& file)
{
    const QJsonValue value = readJson(file).value_or(QJsonValue());
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    Choices choices;
    for (auto member = object.begin(); member != object.end(); ++member) {
        // One value that is not a string makes the whole file unreadable, so no half of it is
        // taken for the user's choices.
        if (!member->isString())
            return std::nullopt;
        choices[member.key()] = member->toString();
    }
    return choices;
}

} // namespace

QStringList takeFiles(const QString& recordingsFolder)
{
    QStringList files;
    for (const QString& name : QDir(recordingsFolder).entryList({"*.wav"}, QDir::Files | QDir::CaseSensitive)) {
        if (AudioFiles::isTakeName(name))
            files.append(recordingsFolder + '/' + name);
    }
    std::ranges::sort(files, {}, ageOrder);
    return files;
}

QString key(const Segment& section, qsizetype index)
{
    // Index 2 without a szene gives "Abschnitt 3", so such a key follows the position in the
    // script. Sections with the same szene share one key and with it one choice.
    return section.szene.isEmpty() ? "Abschnitt " + QString::number(index + 1) : section.szene;
}

bool covers(const RecordedTake& take, const Segment& section)
{
    return take.coverage(section.start, section.ende) >= enoughCoverage;
}

bool covers(const Take& take, const Segment& section)
{
    constexpr qint64 blockFrames = 65536;
    const qint64 window = TakeFile::windowFrames(take.sampleRate);
    const auto soundIn = [&](SampleSpan span) {
        std::vector<float> block;
        // The step is the size of the block just read. The last block may be shorter and ends the
        // loop exactly at span.to.
        for (qint64 first = span.from; first < span.to; first += std::ssize(block)) {
            block.resize(std::min(span.to - first, blockFrames));
            take.samples.read(first, block);
            if (TakeFile::holdsSound(block))
                return true;
        }
        return false;
    };
    // The limit is the same as for a scanned take, so both overloads must change together.
    return TakeFile::recordedShare(take.recorded, take.samples.size(),
                                   TakeFile::windowsBetween(section.start, section.ende, window), window, soundIn)
           >= enoughCoverage;
}

QList<qsizetype> candidates(const Segment& section, const QList<RecordedTake>& takes)
{
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < takes.size(); ++i) {
        if (covers(takes[i], section))
            indexes.append(i);
    }
    // Newest first: picks relies on this order when it falls back to the first candidate.
    std::ranges::stable_sort(indexes, std::greater(), [&](qsizetype i) { return ageOrder(takes[i].file); });
    return indexes;
}

Picks picks(const Script& sections, const QList<RecordedTake>& takes, const Choices& choices)
{
    Picks result(sections.size());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QList<qsizetype> covering = candidates(sections[i], takes);
        if (covering.isEmpty())
            continue;
        const auto chosen = std::ranges::find(covering, choices.value(key(sections[i], i)),
                                              [&](qsizetype take) { return fileNameOf(takes[take].file); });
        // A chosen take that no longer covers the section is passed over, but its entry stays in
        // the choices and counts again once the take qualifies.
        result[i] = chosen != covering.end() ? *chosen : covering.first();
    }
    return result;
}

Choices loadChoices(const QString& recordingsFolder)
{
    return readChoices(choicesFile(recordingsFolder)).value_or(Choices());
}

Result<void> saveChoices(const OwnFolders& own, const Choices& choices, const QString& recordingsFolder)
{
    const QString file = choicesFile(recordingsFolder);
    // This comes before the write, and a failure ends the call, so an unreadable file is not
    // overwritten unless it could be kept.
    if (const Result<QString> kept =
            keepAside(own, file, [&] { return readChoices(file) ? Aside::none : Aside::unreadable; });
        !kept)
        return fail(kept.error());
    QJsonObject object;
    for (const auto& [section, take] : choices.asKeyValueRange())
        object[section] = take;
    return makeFolder(own, recordingsFolder).and_then([&] { return writeJson(own, file, object); });
}

Result<void> saveChoice(const OwnFolders& own, const QString& key, const QString& takeName,
                        const QString& recordingsFolder)
{
    Choices choices = loadChoices(recordingsFolder);
    // An empty name withdraws the choice. If there was none, nothing is written.
    if (!takeName.isEmpty())
        choices[key] = takeName;
    else if (choices.remove(key) == 0)
        return {};
    return saveChoices(own, choices, recordingsFolder);
}

} // namespace velisto::Fassung

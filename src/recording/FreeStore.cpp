/*
 * Loads and saves the book of free takes, reads their sound and exports both. Sound is read
 * through `open`, which checks the name with `pathOf` and puts it into the error text. `exportTo`
 * takes its rate from the first file that opens and uses one caching `loader` for the single clips
 * and the whole track, so a file of another rate ends the export.
 */
#include "recording/FreeStore.h"

#include "base/Json.h"
#include "base/Paths.h"
#include "platform/audio/SoundFile.h"
#include "recording/AudioFiles.h"

#include <QFileInfo>

#include <cerrno>
#include <map>

namespace velisto {

namespace {

/// Rates that differ by less are the same.
constexpr double rateTolerance = 1;

} // namespace

FreeStore FreeStore::inside(const QString& recordingsFolder, OwnFolders own)
{
    return {recordingsFolder + "/Frei", std::move(own)};
}

Error FreeStore::ExportError::rate(const QString& datei)
{
    return {"„" + datei + "“ hat eine andere Abtastrate als die übrigen Takes."};
}

Error FreeStore::ExportError::noAudio()
{
    return {"Es gibt noch keine Takes mit Ton."};
}

QJsonObject FreeStore::ExportItem::toJson() const
{
    return {{"datei", datei}, {"filmzeit", filmzeit}, {"dauer", dauer}, {"text", text}};
}

QString FreeStore::bookFile() const
{
    return folder + "/takes.json";
}

Result<TakeBook> FreeStore::load() const
{
    // Only a missing file gives an empty book. One that exists but cannot be read or understood is
    // a failure, so a caller can tell a new store from a damaged one.
    if (!QFileInfo::exists(bookFile()))
        return TakeBook();
    return readJson(bookFile()).and_then([](const QJsonValue& json) -> Result<TakeBook> {
        if (const std::optional<TakeBook> book = TakeBook::fromJson(json))
            return *book;
        return fail("Die Datei ist keine Takeliste im erwarteten Format.");
    });
}

Result<void> FreeStore::save(const TakeBook& book) const
{
    // The folder has to exist before the book is written; if it cannot be made, nothing is
    // written.
    return makeFolder(own, folder).and_then([&] { return writeJson(own, bookFile(), book.toJson()); });
}

Result<QString> FreeStore::pathOf(const QString& datei) const
{
    // A name with a path in it could lead out of the folder, so it is refused before it is joined.
    if (!isPlainFileName(datei))
        return fail(systemError(ENOENT));
    return folder + '/' + datei;
}

Result<SoundFileReader> FreeStore::open(const QString& datei) const
{
    return pathOf(datei).and_then(SoundFileReader::open).map_error([&](const Error& error) {
        return Error{"„" + datei + "“: " + error.description};
    });
}

Result<double> FreeStore::duration(const QString& datei) const
{
    return open(datei).map([](const SoundFileReader& file) { return file.duration(); });
}

Result<std::vector<float>> FreeStore::samples(const QString& datei, double sampleRate) const
{
    Result<SoundFileReader> file = open(datei);
    if (!file)
        return fail(file.error());
    // For a wanted rate of 48000, a file at 48000.5 passes and one at 44100 is refused.
    if (std::abs(file->sampleRate() - sampleRate) >= rateTolerance)
        return fail(ExportError::rate(datei));
    return file->readAll();
}

std::optional<double> FreeStore::sampleRate(const TakeBook& book) const
{
    for (const FreeTake& take : book.takes) {
        for (const AudioPiece& piece : take.teile) {
            // Files that do not open are passed over; if none opens, `exportTo` reports that there
            // is no audio.
            if (const Result<SoundFileReader> file = open(piece.datei))
                return file->sampleRate();
        }
    }
    return std::nullopt;
}

TakeBook::Loader FreeStore::loader(double sampleRate) const
{
    // Copies of the loader share this cache. The spans it returns point into the stored vectors,
    // which a `std::map` leaves in place when others are added, so they stay valid while a copy
    // lives. Failures are kept too and not tried again.
    const auto cache = std::make_shared<std::map<QString, Result<std::vector<float>>>>();
    return [store = *this, sampleRate, cache](const QString& datei) {
        if (!cache->contains(datei))
            cache->emplace(datei, store.samples(datei, sampleRate));
        return cache->at(datei).map([](const std::vector<float>& samples) { return std::span(samples); });
    };
}

Result<qsizetype> FreeStore::exportTo(const TakeBook& book, const QString& target, const std::stop_token& stop) const
{
    const std::optional<double> rate = sampleRate(book);
    if (!rate)
        return fail(ExportError::noAudio());
    if (const Result<void> made = makeFolder(own, target); !made)
        return fail(made.error());

    const TakeBook::Loader load = loader(*rate);
    const auto write = [&](const Result<std::vector<float>>& sound, const QString& name) -> Result<void> {
        // A stop request is noticed before each sound file is written, not within one; an error in
        // the sound takes precedence over it.
        if (!sound || stop.stop_requested())
            return fail(sound ? Error::cancelled() : sound.error());
        return AudioFiles::writeWAV(own, *sound, *rate, target + '/' + name);
    };

    QList<ExportItem> items;
    for (const FreeTake& take : book.takes) {
        // Numbered by the items already written: after two of them comes "take03.wav".
        const QString name = QString::asprintf("take%02d.wav", static_cast<int>(items.size() + 1));
        if (const Result<void> written = write(TakeBook::clip(take, *rate, load), name); !written)
            return fail(written.error());
        items.append({.datei = name, .filmzeit = take.start, .dauer = take.ende - take.start, .text = take.text});
    }
    return write(book.track(*rate, load), "Spur ab 0-00.wav")
        .and_then([&] { return writeJson(own, target + "/takes-liste.json", listToJson(items)); })
        .map([&] { return items.size(); });
}

} // namespace velisto

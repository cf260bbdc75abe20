/*
 * Saves a finished take as a WAV file and tests beforehand whether a folder accepts one. save
 * tries the wanted folder, then the refuge, then a new temporary folder, all through the same
 * write, which appends the sound in blocks and adds the record behind it. Errors become German
 * notices on the way up.
 */
#include "recording/TakeFile.h"

#include "base/Paths.h"
#include "platform/audio/SoundFile.h"
#include "recording/AudioFiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace velisto::TakeFile {

namespace {

constexpr qint64 blockSize = 65536;

Error folderError(const QString& folder, const Error& cause)
{
    return {"Ordner „" + folder + "“ ließ sich nicht anlegen: " + cause.description};
}

Result<QString> write(const OwnFolders& own, const Take& take, const QString& target)
{
    Result<WavWriter> writer = WavWriter::create(own, target, {take.sampleRate}, take.samples.size());
    if (!writer)
        return fail(writer.error());
    std::vector<float> block;
    for (qint64 first = 0; first < take.samples.size(); first += blockSize) {
        // The last block shrinks to what is left: 100000 samples are written as 65536 and 34464.
        block.resize(std::min(blockSize, take.samples.size() - first));
        take.samples.read(first, block);
        if (const Result<void> written = writer->append(block); !written)
            return fail(written.error());
    }
    // Each pair is taken by value so that its payload can be moved into the writer.
    for (auto [id, payload] : trailingRecord(take.recorded))
        writer->addTrailingChunk(id, std::move(payload));
    return writer->commitUnderFreeName();
}

Result<QString> writeInto(const OwnFolders& own, const QString& folder, const QString& fileName, const Take& take)
{
    // The folder is made here as well, so saving does not depend on an earlier prepareFolder.
    if (const Result<void> made =
            makeFolder(own, folder, [&](const Error& cause) { return folderError(folder, cause); });
        !made)
        return fail(made.error());
    return write(own, take, folder + '/' + fileName).map_error([&](const Error& cause) {
        return Error{"Take „" + fileName + "“ ließ sich nicht speichern: " + cause.description};
    });
}

Result<QString> writeIntoTemporaryFolder(const QString& fileName, const Take& take)
{
    QTemporaryDir folder(QDir::temp().filePath("Velisto Aufnahmen XXXXXX"));
    if (!folder.isValid())
        return fail(folder.errorString());
    Result<QString> file = write(OwnFolders{}, take, folder.filePath(fileName));
    // QTemporaryDir deletes its folder when it goes out of scope. That has to be switched off once
    // the take lies in it, and stays on after a failure so that no empty folder is left.
    folder.setAutoRemove(!file);
    return file;
}

} // namespace

Result<void> prepareFolder(const OwnFolders& own, const QString& folder)
{
    if (const Result<void> made =
            makeFolder(own, folder, [&](const Error& cause) { return folderError(folder, cause); });
        !made)
        return fail(made.error());
    // The folder is there; whether a take can be written into it is another question.
    const QString probe = folder + '/' + AudioFiles::takeName(QDateTime::currentDateTime()) + ".wav";
    // The pending file is created but not committed here, as only the attempt matters.
    return PendingFile::create(own, probe).map([](const PendingFile&) {}).map_error([&](const Error& cause) {
        return Error{"In den Ordner „" + folder + "“ ließ sich nicht schreiben: " + cause.description};
    });
}

Outcome save(const OwnFolders& own, const Take& take, const QString& name, const QString& folder, const QString& refuge)
{
    const QString fileName = name + ".wav";
    const Result<QString> file = writeInto(own, folder, fileName, take);
    if (file)
        return {*file, {}};
    Result<QString> rescued = writeInto(own, refuge, fileName, take);
    if (!rescued)
        rescued = writeIntoTemporaryFolder(fileName, take);
    // The notice gives the error of the wanted folder, not those of the fallbacks. An empty file
    // name tells the caller that the take was stored nowhere.
    if (!rescued)
        return {{}, file.error().description};
    return {*rescued, file.error().description + " Der Take liegt stattdessen in „" + folderOf(*rescued) + "“."};
}

} // namespace velisto::TakeFile

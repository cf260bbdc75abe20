/*
 * Loads a model into a pending file, reads that file back to compare its size and SHA-256 with the
 * pinned values, and only then commits it as `target`. A failure or a stop at one step returns
 * before the commit.
 */
#include "platform/inference/ModelDownload.h"

#include "base/Paths.h"
#include "platform/net/Http.h"

#include <QCryptographicHash>
#include <QFile>

namespace velisto {

namespace {

Result<void> verify(const QString& path, const PinnedModel& model, const std::stop_token& stop)
{
    const Error damaged{"Die geladene Datei ist beschädigt."};
    QFile file(path);
    // The size is compared first, so a cut-off file is turned down without being hashed.
    if (!file.open(QIODevice::ReadOnly) || file.size() != model.bytes)
        return fail(damaged);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (QByteArray block; !(block = file.read(Http::mebibyte)).isEmpty();) {
        // Asked once per block, so a stop need not wait until the whole file is hashed.
        if (stop.stop_requested())
            return fail(Error::cancelled());
        hash.addData(block);
    }
    // `toHex` writes lower-case digits, so the pinned hash has to be in lower case too.
    if (hash.result().toHex() != model.sha256)
        return fail(damaged);
    return {};
}

} // namespace

Result<void> downloadModel(const PinnedModel& model, const QString& target, const std::function<void(double)>& progress,
                           const std::stop_token& stop)
{
    Result<PendingFile> file =
        makeFolder(OwnFolders{}, folderOf(target)).and_then([&] { return PendingFile::create(OwnFolders{}, target); });
    if (!file)
        return fail(file.error());

    const auto report = [&](qint64 received, qint64) {
        progress(static_cast<double>(received) / static_cast<double>(model.bytes));
    };
    const Result<Http::Response> response =
        Http::download({.url = model.url, .maxBytes = model.bytes}, *file, stop, report);
    if (!response)
        return fail(response.error());
    if (!response->isSuccess())
        return fail("Der Server antwortet mit Status " + QString::number(response->status) + ".");
    return verify(file->path(), model, stop).and_then([&] { return file->commit(); });
}

} // namespace velisto

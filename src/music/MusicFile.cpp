/*
 * Fills or copies music into a pending file, then commits it under a free name only if `MediaInfo`
 * finds sound in it; a failure at any step skips the later ones.
 */
#include "music/MusicFile.h"

#include "base/Paths.h"
#include "platform/media/MediaInfo.h"

namespace velisto::MusicFile {

namespace {

Result<QString> keepIfSound(PendingFile file)
{
    // A file that `MediaInfo` cannot read gets the same error as one without sound.
    if (const auto info = MediaInfo::read(file.path()); !info || !info->hasSound)
        return fail("Die Datei enthält keinen abspielbaren Ton.");
    return file.commitUnderFreeName();
}

} // namespace

Result<QString> add(const MusicOrder& order, const QString& extension, const Filler& fill)
{
    const QString target = order.folder + '/' + order.name + '.' + extension;
    auto file = makeFolder(order.own, order.folder).and_then([&] { return PendingFile::create(order.own, target); });
    if (!file)
        return fail(file.error());
    // `*file` is moved from only after `fill` has succeeded.
    return fill(*file).and_then([&] { return keepIfSound(std::move(*file)); });
}

Result<QString> addCopyOf(const OwnFolders& own, const QString& source, const QString& folder)
{
    return makeFolder(own, folder)
        .and_then([&] { return PendingFile::copyOf(own, source, folder + '/' + fileNameOf(source)); })
        .and_then(keepIfSound);
}

} // namespace velisto::MusicFile

#pragma once

#include "base/Files.h"
#include "platform/media/Composition.h"
#include "platform/media/MovieWriter.h"

#include <QStringList>

#include <functional>

namespace velisto {

struct MovieOrder {
    QString target;
    OwnFolders own; ///< Of the project, for a target that lies in it.
    MovieWriter::Container container = MovieWriter::Container::mp4;
    MovieWriter::Codec codec = MovieWriter::Codec::h264;
    /// Hears the share that is done, rising to 1, on the calling thread. May be empty.
    std::function<void(double fraction)> progress;
};

/// QuickTime for a name that ends in "mov", else MPEG-4.
MovieWriter::Container containerFor(const QString& path);

/// Writes a composition with a picture as a movie of its length, with a sound track if it has sound. The pictures of
/// an unchanged film are copied if the container takes them. The target is replaced only by a complete movie.
Result<void> renderMovie(const Composition& composition, const MovieOrder& order, const std::stop_token& stop);

/// Fails if writing `target` would replace one of the files from which it is made.
Result<void> refuseInputAsTarget(const QStringList& inputs, const QString& target);

} // namespace velisto

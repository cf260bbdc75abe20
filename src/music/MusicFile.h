#pragma once

#include "base/Files.h"

#include <functional>

namespace velisto {

/// What a music service is asked for, and where the piece goes.
struct MusicOrder {
    QString prompt;
    double seconds = 0;
    QString folder;
    QString name;   ///< Without extension; a taken name gets a number.
    OwnFolders own; ///< Of the project that the folder belongs to.
};

/// Gets each step of a generation in German, on the generating thread.
using MusicStatus = std::function<void(const QString&)>;

/// The one way into the music folder: a file gets its name there only when it is whole and holds sound.
namespace MusicFile {

using Filler = std::function<Result<void>(PendingFile&)>;

/// Both return the path of the new file.
Result<QString> add(const MusicOrder& order, const QString& extension, const Filler& fill);

Result<QString> addCopyOf(const OwnFolders& own, const QString& source, const QString& folder);

} // namespace MusicFile

} // namespace velisto

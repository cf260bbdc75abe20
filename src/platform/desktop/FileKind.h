#pragma once

#include <QStringList>

namespace velisto {

/// What a file holds, judged by its name alone.
enum class FileKind {
    json,
    plainText,
    richText,
    markdown,
    audiovisual, ///< Any film or sound.
    audio,       ///< Any sound.
    wav,
    mpeg4Movie,
    quickTimeMovie,
};

/// In lower case and without the dot; the one for new files comes first.
QStringList extensionsOf(FileKind kind);

/// `isOfKind(path, FileKind::audiovisual)` tells a film or sound file. The file need not exist.
bool isOfKind(const QString& path, FileKind kind);

/// The kind's name in a panel, such as "Video und Ton".
QString titleOf(FileKind kind);

} // namespace velisto

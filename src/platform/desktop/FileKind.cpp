/*
 * Keeps one table of file kinds, from which the extension list, the test of a path and the panel
 * title are all derived, so a new kind needs only its own case there.
 */
#include "platform/desktop/FileKind.h"

#include "base/Paths.h"

namespace velisto {

namespace {

struct Description {
    QString title;
    QString extensions; ///< Separated by blanks.
};

Description describe(FileKind kind)
{
    const QString films = "mp4 mov m4v mkv webm avi mpg mpeg mts m2ts ts mxf ogv wmv flv 3gp dv qt";
    const QString sounds = "wav wave aif aiff aifc caf flac mp3 mp2 m4a m4b aac ac3 ogg oga opus mka wma w64 au";
    switch (kind) {
    case FileKind::json:
        return {"JSON", "json"};
    case FileKind::plainText:
        return {"Text", "txt text"};
    case FileKind::richText:
        return {"RTF", "rtf"};
    case FileKind::markdown:
        return {"Markdown", "md markdown"};
    case FileKind::audiovisual:
        return {"Video und Ton", films + " " + sounds};
    case FileKind::audio:
        return {"Tondateien", sounds};
    case FileKind::wav:
        return {"WAV", "wav"};
    case FileKind::mpeg4Movie:
        return {"MPEG-4-Film", "mp4"};
    case FileKind::quickTimeMovie:
        return {"QuickTime-Film", "mov"};
    }
    // The switch has no default, so a compiler can warn about a kind without a case. Reaching this
    // line is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

QStringList extensionsOf(FileKind kind)
{
    return describe(kind).extensions.split(' ');
}

bool isOfKind(const QString& path, FileKind kind)
{
    // Compares whole extensions and minds their case, so it relies on `extensionOf` giving lower
    // case without the dot.
    return extensionsOf(kind).contains(extensionOf(path));
}

QString titleOf(FileKind kind)
{
    return describe(kind).title;
}

} // namespace velisto

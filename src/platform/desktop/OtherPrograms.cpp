/*
 * Sends the user to the file manager or the sound settings, each with something to fall back on.
 * Revealing asks over the session bus and opens the folder only once an error comes back; the
 * sound settings come from a table of commands.
 */
#include "platform/desktop/OtherPrograms.h"

#include "base/Paths.h"
#include "platform/desktop/Bus.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace velisto::OtherPrograms {

namespace {

struct SoundSettings {
    const char* desktop; ///< As in XDG_CURRENT_DESKTOP; null for a program that runs on any.
    const char* command;
};

// Tried from top to bottom, so the mixers for any desktop must stay last.
constexpr SoundSettings soundSettings[] = {
    {"GNOME", "gnome-control-center sound"},   {"KDE", "systemsettings kcm_pulseaudio"},
    {"KDE", "systemsettings5 kcm_pulseaudio"}, {"X-Cinnamon", "cinnamon-settings sound"},
    {"MATE", "mate-volume-control"},           {nullptr, "pavucontrol --tab=4"},
    {nullptr, "pavucontrol-qt --tab=4"},
};

} // namespace

void reveal(const QString& path)
{
    const QString fileManager = "org.freedesktop.FileManager1";
    const QString noStartupId;
    QDBusMessage call =
        QDBusMessage::createMethodCall(fileManager, "/org/freedesktop/FileManager1", fileManager, "ShowItems");
    // The method takes URIs, so a blank in the path goes out as %20.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << noStartupId;
    callOnBus(call, qApp, [path](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            QDesktopServices::openUrl(QUrl::fromLocalFile(folderOf(path)));
    });
}

bool openSoundSettings()
{
    // "ubuntu:GNOME" gives two names, and the second finds its entry.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':');
    // Stops at the first command that starts, so at most one program opens.
    return std::ranges::any_of(soundSettings, [&](const SoundSettings& settings) {
        const QStringList words = QProcess::splitCommand(QString(settings.command));
        return (!settings.desktop || desktops.contains(settings.desktop))
               && QProcess::startDetached(words.first(), words.mid(1));
    });
}

} // namespace velisto::OtherPrograms

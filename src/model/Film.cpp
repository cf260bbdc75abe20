/*
 * Swaps the project's film. Attaching detaches the old one first, so player and film properties
 * start from their defaults, and duration and aspect follow when the load reports back. A failed
 * load detaches again and returns to the film noted as replaced, if its file still exists.
 */
#include "model/PrompterModel.h"

#include "base/Paths.h"

#include <QFileInfo>

namespace velisto {

void PrompterModel::attachVideo(const QString& file)
{
    detachVideo();
    player.setMuted(videoMuted());
    player.load(file, [this, file](const Result<MediaInfo>& info) {
        if (!info) {
            filmFailed(file, info.error());
            return;
        }
        m_replacedVideo.clear();
        videoDuration = info->duration;
        videoAspect = info->picture ? info->picture->aspect() : defaultAspect;
    });
    videoURL = file;
    jumpTo(0);
}

void PrompterModel::filmFailed(const QString& file, const Error& error)
{
    detachVideo();
    message = "„" + fileNameOf(file) + "“ ließ sich nicht öffnen: " + error.description;
    const QString replaced = std::exchange(m_replacedVideo, {});
    // The replaced film counts as missing, else the failed file itself. Attaching the old film
    // again below clears this through `detachVideo`.
    m_missingVideo = replaced.isEmpty() ? file : replaced;
    if (replaced.isEmpty())
        return;
    // A wrong choice costs the project nothing: the film before it comes back.
    if (QFileInfo::exists(replaced))
        attachVideo(replaced);
    saveProjectFile();
}

void PrompterModel::detachVideo()
{
    player.unload();
    m_missingVideo.clear();
    videoURL = {};
    videoDuration = 0;
    videoAspect = defaultAspect;
    playing = false;
}

} // namespace velisto

#include "model/PrompterModel.h"

#include "base/Paths.h"

namespace velisto {

void PrompterModel::attachVideo(const QString& file)
{
    detachVideo();
    player.setMuted(videoMuted());
    player.load(file, [this, file](const Result<MediaInfo>& info) {
        if (!info) {
            detachVideo();
            m_missingVideo = file;
            message = "„" + fileNameOf(file) + "“ ließ sich nicht öffnen: " + info.error().description;
            return;
        }
        videoDuration = info->duration;
        videoAspect = info->picture ? info->picture->aspect() : defaultAspect;
    });
    videoURL = file;
    jumpTo(0);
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

#include "model/HeadActions.h"

#include "fassung/HeadRender.h"
#include "model/PrompterModel.h"

namespace velisto::HeadActions {

namespace {

Exporter::Offer offerFor(const QString& projectFolder, const CameraTake& take, bool alone)
{
    if (alone) {
        return {
            projectFolder, " Kopfbild.mov", FileKind::quickTimeMovie,
            "Kopfbild auf transparentem Grund (ProRes 4444), so groß und lang wie der Film. Zum Überlagern im Schnittprogramm."};
    }
    return {projectFolder, " mit Kopfbild.mp4", FileKind::mpeg4Movie,
            "Film mit Kopfbild und deiner Stimme aus „" + take.video + "“."};
}

} // namespace

void exportHead(PrompterModel& model, bool alone)
{
    const std::optional<CameraMovie> camera = CameraTake::latest(model.recordingsFolder());
    if (!camera) {
        model.recorder.show("Noch keine Kameraaufnahme. „Kamera mitnehmen“ einschalten und aufnehmen.");
        return;
    }
    if (camera->take.runs.isEmpty()) {
        model.recorder.show("„" + camera->take.video
                            + "“ liegt an keiner Filmzeit: Der Film lief beim Aufnehmen nicht.");
        return;
    }
    const auto target = model.headExporter.chooseTarget(offerFor(model.projectFolder(), camera->take, alone));
    if (!target)
        return;
    const HeadRender::Order order{.film = model.videoURL(),
                                  .filmSound = !model.videoMuted(),
                                  .camera = *camera,
                                  .layout = model.camera.head(),
                                  .alone = alone,
                                  .length = model.length()};
    model.headExporter.start(*target, std::bind_front(HeadRender::exportMovie, order));
}

} // namespace velisto::HeadActions

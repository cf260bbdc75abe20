/*
 * Exports the head image of the camera recordings, either alone on a transparent ground or within
 * the film. The film variant goes straight to `exportHeads` with an empty list; the other first
 * waits for a current Fassung and passes on its heads. An empty list makes `exportHeads` fall back
 * to the newest camera movie. It then asks for a target and starts the exporter.
 */
#include "model/HeadActions.h"

#include "fassung/HeadRender.h"
#include "model/PrompterModel.h"

namespace velisto::HeadActions {

namespace {

constexpr auto noMovie = "Noch keine Kameraaufnahme. „Kamera mitnehmen“ einschalten und aufnehmen.";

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

/// `heads` empty: the newest movie by itself.
void exportHeads(PrompterModel& model, QList<HeadRun> heads, bool alone)
{
    const std::optional<CameraMovie> camera = CameraTake::latest(model.recordingsFolder());
    if (!camera) {
        model.recorder.show(noMovie);
        return;
    }
    if (heads.isEmpty()) {
        // Checked only for the fallback. Heads that come from the Fassung do not depend on the
        // runs of the newest movie.
        if (camera->take.runs.isEmpty()) {
            model.recorder.show("„" + camera->take.video
                                + "“ liegt an keiner Filmzeit: Der Film lief beim Aufnehmen nicht.");
            return;
        }
        heads = HeadRender::headsOf(*camera);
    }
    const auto target = model.headExporter.chooseTarget(offerFor(model.projectFolder(), camera->take, alone));
    if (!target)
        return;
    // Read after the target has been chosen, and copied into the job by `bind_front`, so a layout
    // changed during the export does not reach it.
    const HeadRender::Order order{.film = model.videoURL(),
                                  .filmSound = !model.videoMuted(),
                                  .heads = heads,
                                  .layout = model.camera.head(),
                                  .alone = alone,
                                  .length = model.length(),
                                  .own = model.ownFolders()};
    model.headExporter.start(*target, std::bind_front(HeadRender::exportMovie, order));
}

} // namespace

void exportHead(PrompterModel& model, bool alone)
{
    // Asked before the Fassung is waited for, so that a project without a camera movie says so at
    // once. `exportHeads` looks again, as the folder may have changed by then.
    if (!CameraTake::latest(model.recordingsFolder())) {
        model.recorder.show(noMovie);
        return;
    }
    if (!alone) {
        exportHeads(model, {}, alone);
        return;
    }
    // The overlay goes under the exported voice, so it shows the movies of the takes that speak, as the film export
    // does. Where none of them has one, the newest movie stands in.
    const bool waits = model.fassung.whenCurrent(
        model, [&model](const Assembly& assembly) { exportHeads(model, assembly.heads, true); });
    if (waits)
        model.recorder.show("Fassung wird zusammengestellt …");
}

} // namespace velisto::HeadActions

/*
 * Puts the model into the state that a page is meant to show. apply() first resets what any page
 * may have changed and then sets what this page needs, so the result does not depend on the pages
 * staged before. An exception is a real film, which stays attached from one page to the next. The
 * change signal comes last, when the model and the switches in Snapshot agree.
 */
#include "snapshot/SnapshotSeed.h"

#include "core/Snapshot.h"
#include "model/PrompterModel.h"

namespace velisto::SnapshotSeed {

namespace {

using Snapshot::Page;

constexpr auto sampleProject = "/Filme/Ein Tag am Hafen";
constexpr auto sampleFilm = "/Filme/Ein Tag am Hafen/Hafen Schnitt 3.mp4";

bool isAmong(Page page, std::initializer_list<Page> pages)
{
    return std::ranges::find(pages, page) != pages.end();
}

/// The sample film is only a name.
bool hasRealFilm(const PrompterModel& model)
{
    return model.hasVideo() && model.videoURL() != sampleFilm;
}

// The defaults describe a recorder that is switched off, so an empty look serves as the reset.
struct RecorderLook {
    Recorder::State state = Recorder::State::off;
    bool writing = false;
    double takeSeconds = 0;
    double level = 0;
};

constexpr RecorderLook ready{Recorder::State::on, false, 0, 0.18};
constexpr RecorderLook running{Recorder::State::on, true, 12, 0.72};
// Differs from `ready` by the seconds already taken: a recorder that is on and not writing counts
// as paused through them.
constexpr RecorderLook paused{Recorder::State::on, false, 12, 0.05};

void stage(Recorder& recorder, const RecorderLook& look)
{
    recorder.state = look.state;
    recorder.writing = look.writing;
    recorder.takeSeconds = look.takeSeconds;
    recorder.meter.level = look.level;
    recorder.meter.clipping = false;
}

void reset(Page page, PrompterModel& model)
{
    using enum Page;
    model.recorder.micDenied = false;
    stage(model.recorder, {});
    model.closeLektorat();
    model.listening = false;
    model.editing = false;
    model.message = {};
    model.replaceTakeID = std::nullopt;
    model.selectedTakeID = std::nullopt;
    model.playing = false;
    // The page lesenTakes shows the takes too, but stays in reading mode.
    model.mode = isAmong(page, {takes, takesLeer}) ? PrompterMode::frei : PrompterMode::lesen;
    model.showTakes = isAmong(page, {takes, takesLeer, lesenTakes});
    Snapshot::hoverTake.reset();
    Snapshot::stageVideo = isAmong(page, {einrichtenVideo, lesenVideo, lesenKopfbild, editorVideo, abhoeren});
    model.camera.enabled = page == lesenKopfbild;
    model.camera.state = CameraRecorder::State::off;
    model.projectFolder = isAmong(page, {einrichten, einrichtenVideo}) ? sampleProject : "";
    // A film that was really attached is kept; only the sample name or an empty address is
    // replaced.
    if (!hasRealFilm(model))
        model.videoURL = page == einrichtenVideo ? sampleFilm : "";
    model.withoutVideo = false;
}

void stageEmpty(PrompterModel& model)
{
    model.segments = {};
    model.book = {};
    model.seek(0);
}

void stageReading(PrompterModel& model, double time, const RecorderLook& look = {})
{
    model.segments = segments();
    model.seek(time);
    stage(model.recorder, look);
}

// There is no default case, so a compiler can warn when a new page is missing here.
void stagePage(Page page, PrompterModel& model)
{
    switch (page) {
    case Page::leer:
        model.recent = {sampleProject, "/Filme/Imagefilm Stadtwerke", "/Filme/Erklärfilm Wärmepumpe"};
        return stageEmpty(model);
    case Page::einrichten:
    case Page::einrichtenVideo:
        return stageEmpty(model);
    case Page::lesenVideo:
        // The film is attached once: in the second colour scheme hasRealFilm() is already true.
        // Without the variable the page is staged without a film file.
        if (const QString film = qEnvironmentVariable("VL_SNAPSHOT_VIDEO"); !film.isEmpty() && !hasRealFilm(model))
            model.attachVideo(film);
        return stageReading(model, 9);
    case Page::lesen:
    case Page::lesenKopfbild:
        return stageReading(model, 9);
    case Page::editorVideo:
        model.editing = true;
        return stageReading(model, 7.4);
    case Page::fehlerMikrofon:
        model.recorder.micDenied = true;
        return stageReading(model, 0);
    case Page::aufnahmeBereit:
        return stageReading(model, 0, ready);
    case Page::aufnahmeLaeuft:
        return stageReading(model, 12, running);
    case Page::aufnahmePausiert:
        return stageReading(model, 12, paused);
    case Page::takes:
        model.book = takes();
        // The ids are read from the book that the model now holds, so they belong to the same
        // takes. Both indices rely on takes() returning at least two.
        model.selectedTakeID = model.book().takes[1].id;
        Snapshot::hoverTake = model.book().takes[0].id;
        return model.seek(9);
    case Page::takesLeer:
        model.book = {};
        return model.seek(0);
    case Page::lesenTakes:
        model.book = takes();
        return stageReading(model, 12, running);
    case Page::lektorat:
        model.segments = segments();
        model.lektorat = lektorat();
        return;
    case Page::abhoeren:
        // Must come first, because fassungRows() builds its rows from the model's segments.
        stageReading(model, 7.4);
        model.fassung.simulate(fassungRows(model), "1 Abschnitt ohne Aufnahme, dort bleibt es still.");
        model.listening = true;
        return;
    }
}

} // namespace

void apply(Page page, PrompterModel& model)
{
    // Ends the program rather than overwrite the state of a normal session with sample data.
    if (!Snapshot::folder())
        qFatal("Pages are staged only in the screenshot mode");
    reset(page, model);
    stagePage(page, model);
    // The switches in `Snapshot` announce no change themselves.
    emit model.changed();
}

} // namespace velisto::SnapshotSeed

/*
 * Shows what an open project still lacks, a video or a script, with the buttons that supply,
 * replace or detach each. The buttons change the model directly or through the action functions,
 * and the display is not touched there: the observer runs refresh(), which derives texts, visible
 * buttons and the next step from the model alone. The row of the next step is scrolled into view
 * when it changes and after each resize. A resize also switches between the roomy and the compact
 * layout.
 */
#include "prompter/ProjectSetupView.h"

#include "base/Paths.h"
#include "core/ProjectFile.h"
#include "model/DocumentActions.h"
#include "model/ProjectActions.h"
#include "model/PrompterModel.h"
#include "model/ScriptDraft.h"
#include "platform/desktop/Wording.h"
#include "prompter/SetupRow.h"
#include "widgets/Button.h"
#include "widgets/Layouts.h"
#include "widgets/Theme.h"

#include <QTimer>

namespace velisto {

namespace {

constexpr int widest = 720;
constexpr int lowStage = 300; ///< Below this height the screen closes up.

QString hint(const PrompterModel& model)
{
    const bool hasScript = !model.segments().isEmpty();
    if (model.hasVideo())
        return hasScript ? "" : "Jetzt fehlt noch der Sprechertext, der zum Film läuft.";
    return hasScript ? "Wähle das Video, zu dem du liest. Ohne Video läuft die eigene Uhr."
                     : "Wähle das Video und den Sprechertext, oder zieh die Dateien hierher.";
}

QString videoValue(const PrompterModel& model)
{
    if (model.hasVideo())
        return fileNameOf(model.videoURL());
    // The project file is consulted only when the model has no video. If it still names one, the
    // row says that this file was not found, which tells a moved or deleted film from one that was
    // never chosen.
    const std::optional<ProjectFile> file = ProjectFolder{model.projectFolder()}.read();
    return file && file->video ? "„" + fileNameOf(*file->video) + "“ nicht gefunden" : QString("fehlt");
}

QString scriptValue(const PrompterModel& model)
{
    if (model.fileURL().isEmpty())
        return "fehlt";
    const QString name = fileNameOf(model.fileURL());
    // A script that was refused is not empty. The message line names its file; the card says why, in a line.
    if (model.segments().isEmpty())
        return model.scriptProblem().isEmpty() ? "„" + name + "“ ist leer" : model.scriptProblem();
    return name + ", " + QString::number(model.segments().size()) + " Abschnitte";
}

} // namespace

ProjectSetupView::ProjectSetupView(PrompterModel& model)
    : m_model(model)
    , m_hint(new Label({}, {.tone = Stage::upcoming, .fit = Fit::wrap}))
    , m_video(makeVideoRow())
    , m_script(makeScriptRow())
    , m_goOn(new Button("Ohne Video weiter", {.help = "Ohne Film lesen; die eigene Uhr gibt den Takt vor."}, [&model] {
        // Set before saving, so that the save already runs with the decision made.
        model.withoutVideo = true;
        model.saveProjectFile();
    }))
{
    useStageScheme(this);
    auto* heading = new Label("Projekt einrichten", {.font = Typo::title2(QFont::Bold), .tone = Stage::text});
    m_content = column({column({heading, m_hint}, Space::xs), m_video, m_script, {m_goOn, Qt::AlignRight}}, Space::l);
    m_scroller = centered(m_content, widest);
    setLayout(column({m_scroller}));
    observe({&model}, this, [this] { refresh(); });
}

// Runs in the constructor's initialiser list and fills the button pointers on the side. These must
// stay declared before m_video in the class: members are initialised in that order, and a later `=
// nullptr` would wipe out what was stored here. The same holds for m_removeScript and m_script.
SetupRow* ProjectSetupView::makeVideoRow()
{
    // Shared by two buttons of which refresh() shows one at a time: the prominent one while the
    // video is missing, the plain one afterwards.
    const auto choose = [this] { ProjectActions::openVideo(m_model); };
    m_chooseVideo = new Button("Video wählen …",
                               {.role = ButtonRole::prominent,
                                .help = localWording("Video wählen; seine Abspielposition ist die Filmzeit (⌥⌘O)")},
                               choose);
    m_otherVideo = new Button("Anderes Video …", {.help = localWording("Anderes Video wählen (⌥⌘O)")}, choose);
    m_removeVideo = new Button("Entfernen", {.help = "Video vom Projekt lösen; die Datei bleibt liegen."}, [this] {
        m_model.detachVideo();
        m_model.saveProjectFile();
    });
    return new SetupRow(Icon::film, "Video", {m_chooseVideo, m_otherVideo, m_removeVideo});
}

SetupRow* ProjectSetupView::makeScriptRow()
{
    auto* open = new Button("Sprechertext öffnen …", {.help = "Sprechertext mit Einsatzzeiten (JSON) wählen"},
                            [this] { openFilePanel(m_model); });
    auto* importText = new Button(
        "Text importieren …",
        {.help = localWording("Text aus .txt, .rtf oder .md holen; die Zeiten verteilt die App auf den Film (⇧⌘I)")},
        [this] { DocumentActions::importText(m_model); });
    auto* write = new Button("Neu schreiben", {.help = "Sprechertext im Editor schreiben"}, [this] {
        m_model.startDraft({ScriptDraft::newSection()}, ProjectFolder::defaultScriptName);
    });
    m_removeScript = new Button("Entfernen", {.help = "Sprechertext vom Projekt lösen; die Datei bleibt liegen."},
                                [this] { m_model.detachScript(); });
    return new SetupRow(Icon::script, "Sprechertext", {open, importText, write, m_removeScript});
}

void ProjectSetupView::refresh()
{
    const bool hasVideo = m_model.hasVideo();
    const bool hasScript = !m_model.segments().isEmpty();
    m_hint->setText(hint(m_model));
    m_chooseVideo->setVisible(!hasVideo);
    m_otherVideo->setVisible(hasVideo);
    m_removeVideo->setVisible(hasVideo);
    m_video->setState(videoValue(m_model), hasVideo);
    // Depends on the file and not on hasScript: a script that is empty or was refused has no
    // segments, but can still be detached.
    m_removeScript->setVisible(!m_model.fileURL().isEmpty());
    m_script->setState(scriptValue(m_model), hasScript);
    // Doing without a film is offered only once there is something to read.
    m_goOn->setVisible(!hasVideo && hasScript);

    // The video comes first, even if a script is already there. Choosing one moves the step from
    // m_video to m_script. Only such a change scrolls, so other updates of the model leave the
    // user's scroll position alone. At the first call m_nextStep is null, which counts as a
    // change.
    QWidget* nextStep = hasVideo ? m_script : m_video;
    if (std::exchange(m_nextStep, nextStep) != nextStep)
        showNextStep();
}

void ProjectSetupView::resizeEvent(QResizeEvent*)
{
    // At a height of 299 the screen is compact, at 300 it is not. The constructor sets no padding,
    // since Qt sends a resize event before a widget is first shown, and that one brings the
    // initial values.
    const bool compact = height() < lowStage;
    padded(m_content, Space::xl, compact ? Space::s : Space::xl)->setSpacing(compact ? Space::s : Space::l);
    m_video->setCompact(compact);
    m_script->setCompact(compact);
    // Compact rows change the positions, so the step is scrolled to again. That happens from the
    // event loop and reads m_nextStep only then, so several pending calls all end at the latest
    // step.
    showNextStep();
}

/// The film takes much of a small window, and must not push what is still to do out of it.
void ProjectSetupView::showNextStep()
{
    // Once the rows have found their places.
    QTimer::singleShot(0, this, [this] { m_scroller->ensureWidgetVisible(m_nextStep, 0, Space::s); });
}

} // namespace velisto

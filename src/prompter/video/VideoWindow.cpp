/*
 * Shows the player when the model has a video, and otherwise a page with a button to choose one.
 * Model changes run `refresh`, which ends in `followFilm`; that compares the model with what it
 * saw before and opens or closes the window.
 */
#include "prompter/video/VideoWindow.h"

#include "base/Paths.h"
#include "model/ProjectActions.h"
#include "prompter/FileDrop.h"
#include "prompter/video/PlayerView.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"
#include "widgets/Theme.h"

#include <QKeyEvent>

namespace velisto {
namespace {

constexpr QSize firstSize(640, 400);
constexpr QSize smallestSize(320, 180);

} // namespace

VideoWindow::VideoWindow(PrompterModel& model)
    : Surface(nullptr, QColor(Qt::black))
    , m_model(model)
    , m_choose(new Button("Video wählen …", {}, [&model] { ProjectActions::openVideo(model); }))
    , m_empty(boxed(column({Stretch{},
                            {new Label("Kein Video geladen", {.tone = Palette::secondary}), Qt::AlignHCenter},
                            {m_choose, Qt::AlignHCenter},
                            Stretch{}})))
    , m_player(new PlayerView(model))
{
    setObjectName("video");
    setLayout(column({m_empty, m_player}));
    setMinimumSize(smallestSize);
    resize(firstSize);
    useStageScheme(this);
    openDroppedFiles(*this, model);
    observe({&model}, this, [this] { refresh(); });
}

void VideoWindow::open()
{
    // Clears the minimized bit alone, so a full-screen window comes back in full screen.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void VideoWindow::refresh()
{
    setPlainWindowTitle(this, m_model.hasVideo() ? fileNameOf(m_model.videoURL()) : "Video");
    m_empty->setVisible(!m_model.hasVideo());
    m_player->setVisible(m_model.hasVideo());
    m_choose->setEnabled(!m_model.busy());
    followFilm();
}

void VideoWindow::followFilm()
{
    const bool inStage = m_model.videoInStage();
    // Both exchanges stand outside the conditions below because they must run on each call.
    // Skipped by a short circuit, one would leave an old value behind, and a later call would see
    // a change that is long past.
    const bool moved = std::exchange(m_wasInStage, inStage) != inStage;
    const bool newFilm = std::exchange(m_lastFilm, m_model.videoURL()) != m_model.videoURL();
    // Acts on changes only: a window that the user closed is not reopened by some other model
    // change, and one opened by hand while the film is in the stage stays open.
    if (inStage && moved)
        close();
    else if (!inStage && m_model.hasVideo() && (moved || newFilm))
        open();
}

void VideoWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape only leaves full screen and goes no further.
    if (event->key() == Qt::Key_Escape)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        Surface::keyPressEvent(event);
}

} // namespace velisto

/*
 * Stacks a film picture over a bar of controls and hides the bar in full screen once the pointer
 * rests. Hover moves, resizes and the full-screen toggle restart one single-shot timer. The
 * buttons change the model, and an observer of the model then updates their titles and icons.
 */
#include "prompter/video/PlayerView.h"

#include "prompter/FilmScrubber.h"
#include "prompter/video/FilmPicture.h"
#include "widgets/Button.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"
#include "widgets/Shapes.h"

#include <QEvent>

namespace velisto {
namespace {

constexpr std::chrono::milliseconds controlsLinger(2500);

void relabel(Button* button, const QString& title, Icon icon)
{
    button->setTitle(title);
    button->setIcon(icon);
    setHelp(button, title);
}

} // namespace

PlayerView::PlayerView(PrompterModel& model)
    : m_controls(makeControls(model))
{
    auto* picture = new FilmPicture(Qt::black);
    picture->setPlayer(&model.player);
    setLayout(column({growing(picture), m_controls}, 0));
    // Makes Qt send hover moves while no mouse button is down; `event` relies on them.
    setAttribute(Qt::WA_Hover);
    m_pointerRests.setSingleShot(true);
    // The window state is read when the timer fires, not when it starts, so a timeout in a normal
    // window leaves the bar shown.
    m_pointerRests.callOnTimeout(
        this, [this] { m_controls->setHidden(window()->isFullScreen() && !m_controls->underMouse()); });
}

QWidget* PlayerView::makeControls(PrompterModel& model)
{
    Button* play = iconButton("Start", Icon::play, [&model] { model.togglePlay(); });
    Button* sound = iconButton("Videoton ausschalten", Icon::soundOn, [&model] { model.videoMuted.toggle(); });
    Button* fullScreen = iconButton("Vollbild", Icon::fullScreen, [this] { toggleFullScreen(); });
    observe({&model}, this, [&model, play, sound] {
        relabel(play, model.playing() ? "Pause" : "Start", model.playing() ? Icon::pause : Icon::play);
        relabel(sound, model.videoMuted() ? "Videoton einschalten" : "Videoton ausschalten",
                model.videoMuted() ? Icon::soundOff : Icon::soundOn);
    });
    return new Surface(padded(row({play, growing(new FilmScrubber(model)), sound, fullScreen}, Space::xs), Space::xs),
                       Stage::panel);
}

void PlayerView::toggleFullScreen()
{
    // Flips the full-screen bit alone, so a maximized window is still maximized afterwards.
    window()->setWindowState(window()->windowState() ^ Qt::WindowFullScreen);
    m_pointerRests.start(controlsLinger);
}

bool PlayerView::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        toggleFullScreen();
    // A resize counts too, so the bar returns when full screen ends without a pointer move.
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::Resize) {
        m_controls->show();
        m_pointerRests.start(controlsLinger);
    }
    return QWidget::event(event);
}

} // namespace velisto

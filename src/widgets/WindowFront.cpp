/*
 * Brings a window to the front and hands the keyboard to a control in it. A missing or hidden
 * target falls back to the prompter window, and a disabled control gets a watcher that focuses it
 * later.
 */
#include "widgets/WindowFront.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace velisto::WindowFront {

namespace {

/// Watches a disabled control until it is enabled again, or until the keyboard has gone elsewhere.
class KeyboardAwaitsControl : public QObject {
public:
    // The control is also the parent, so the watcher dies with it and the reference cannot outlive
    // its target.
    explicit KeyboardAwaitsControl(QWidget& control)
        : QObject(&control)
        , m_control(control)
        , m_held(QApplication::focusWidget())
    {
        control.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // A null `now` means that no widget has the focus, as when the application loses it;
            // that does not count as moving on.
            if (now && now != m_held)
                deleteLater();
        });
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && m_control.isEnabled()) {
            // The control gets the focus only if it has not moved since and the window is still
            // active.
            if (QApplication::focusWidget() == m_held && m_control.window()->isActiveWindow())
                m_control.setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_control;
    QPointer<QWidget> m_held; ///< Where Qt put the keyboard meanwhile.
};

} // namespace

QWidget* prompterWindow()
{
    QWidget* fallback = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "prompter")
            return window;
        if (!fallback && window->isVisible() && window->windowType() == Qt::Window)
            fallback = window;
    }
    return fallback;
}

void bringPrompterFront()
{
    bringFront(nullptr);
}

void bringFront(QWidget* window)
{
    if (!window || !window->isVisible())
        window = prompterWindow();
    if (window) {
        // Clears the minimized bit alone, so a maximized or full-screen window keeps its state.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
}

void giveKeyboardBack(QWidget* control)
{
    if (!control || !control->isVisible()) {
        bringPrompterFront();
        return;
    }
    bringFront(control->window());
    if (control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
    else
        new KeyboardAwaitsControl(*control);
}

} // namespace velisto::WindowFront

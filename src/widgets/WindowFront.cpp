#include "widgets/WindowFront.h"

#include <QApplication>
#include <QWidget>

namespace velisto::WindowFront {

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

QWidget* askingWindow()
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : prompterWindow();
}

void bringPrompterFront()
{
    if (QWidget* window = prompterWindow()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
}

} // namespace velisto::WindowFront

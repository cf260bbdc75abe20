#include "widgets/ViewSlot.h"

#include "widgets/Layouts.h"

#include <QApplication>

namespace velisto {
namespace {

void retire(QWidget* view)
{
    // Or the focus would move on to whatever comes next, perhaps a text field.
    if (view->isAncestorOf(view->window()->focusWidget()))
        view->window()->setFocus();
    view->hide();
    // One of its buttons may still be waiting for the panel.
    if (const QWidget* panel = QApplication::activeModalWidget())
        QObject::connect(panel, &QObject::destroyed, view, &QObject::deleteLater);
    else
        view->deleteLater();
}

} // namespace

ViewSlot::ViewSlot()
{
    setLayout(column({}));
    hide();
}

void ViewSlot::replace(QWidget* view)
{
    if (QWidget* old = std::exchange(m_view, view))
        retire(old);
    setVisible(view != nullptr);
    if (view) {
        layout()->addWidget(view);
        view->show();
    }
}

} // namespace velisto

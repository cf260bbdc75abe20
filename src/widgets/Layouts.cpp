/*
 * Builds Qt layouts and the plain widgets around them from lists of items. What these functions
 * return has no parent yet: it belongs to the caller until it is set on a widget or added to
 * another layout, and its contents go with it.
 */
#include "widgets/Layouts.h"

#include <QGridLayout>
#include <QScreen>
#include <QWindow>

namespace velisto {
namespace {

// A widget uses stretch and alignment, an inner layout only stretch, and a gap or flexible space
// neither. So `growing` has no effect on those last two.
QBoxLayout* stack(QBoxLayout::Direction direction, std::initializer_list<LayoutItem> items, int spacing)
{
    auto* layout = new QBoxLayout(direction);
    layout->setContentsMargins({});
    layout->setSpacing(spacing);
    for (const LayoutItem& item : items) {
        if (const auto* widget = std::get_if<QWidget*>(&item.content))
            layout->addWidget(*widget, item.stretch, item.alignment);
        else if (const auto* inner = std::get_if<QLayout*>(&item.content))
            layout->addLayout(*inner, item.stretch);
        else if (const auto* gap = std::get_if<Gap>(&item.content))
            layout->addSpacing(gap->points);
        else
            layout->addStretch(1);
    }
    return layout;
}

} // namespace

LayoutItem growing(LayoutItem item)
{
    item.stretch = 1;
    return item;
}

QBoxLayout* row(std::initializer_list<LayoutItem> items, int spacing)
{
    return stack(QBoxLayout::LeftToRight, items, spacing);
}

QBoxLayout* column(std::initializer_list<LayoutItem> items, int spacing)
{
    return stack(QBoxLayout::TopToBottom, items, spacing);
}

QLayout* layers(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QGridLayout;
    layout->setContentsMargins({});
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, 0);
    return layout;
}

// Changes the given layout and returns the same one; margins set before are replaced.
QBoxLayout* padded(QBoxLayout* layout, int horizontal, int vertical)
{
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    return layout;
}

QBoxLayout* padded(QBoxLayout* layout, int all)
{
    return padded(layout, all, all);
}

QWidget* boxed(QLayout* layout)
{
    auto* box = new QWidget;
    box->setLayout(layout);
    return box;
}

QScrollArea* scrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content takes the viewport's width, which matters because there is no horizontal scroll
    // bar to reach the rest.
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Has to follow `setWidget`, which switches the filling on.
    content->setAutoFillBackground(false);
    return area;
}

int roomOnScreen(const QWidget& window)
{
    // Until the desktop has framed the window, a common title bar.
    constexpr int commonTitleBar = 40;
    const QScreen* screen = window.screen();
    if (!screen)
        return QWIDGETSIZE_MAX;
    // A window has no handle until its native window is created.
    const QMargins margins = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    // With 1040 available and margins of 30 and 8, 1002 remain; without a known top margin it is
    // 1000.
    const int frame = margins.top() > 0 ? margins.top() + margins.bottom() : commonTitleBar;
    return screen->availableGeometry().height() - frame;
}

QScrollArea* centered(QLayout* content, int width)
{
    QWidget* box = boxed(content);
    box->setMaximumWidth(width);
    // In a view 900 wide, a box limited to 600 gets 150 free on either side. The stretches shrink
    // to nothing before scrolling begins.
    return scrolling(boxed(column({Stretch{}, row({growing(box)}), Stretch{}}, 0)));
}

} // namespace velisto

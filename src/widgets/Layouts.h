#pragma once

#include "widgets/Design.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <variant>

// Layouts in one expression: `setLayout(padded(row({title, Stretch{}, button}), Space::l, Space::s))`.
namespace velisto {

/// Flexible space.
struct Stretch {};

/// Fixed space, in addition to the layout's spacing.
struct Gap {
    int points;
};

struct LayoutItem {
    LayoutItem(QWidget* widget, Qt::Alignment alignment = {})
        : content(widget)
        , alignment(alignment)
    {}
    LayoutItem(QLayout* layout)
        : content(layout)
    {}
    LayoutItem(Stretch stretch)
        : content(stretch)
    {}
    LayoutItem(Gap gap)
        : content(gap)
    {}

    std::variant<QWidget*, QLayout*, Stretch, Gap> content;
    Qt::Alignment alignment;
    int stretch = 0;
};

/// The item takes the room that the others leave.
LayoutItem growing(LayoutItem item);

/// Without margins.
QBoxLayout* row(std::initializer_list<LayoutItem> items, int spacing = Space::s);
QBoxLayout* column(std::initializer_list<LayoutItem> items, int spacing = Space::s);

/// On top of each other, the first at the bottom. Each gets the whole room.
QLayout* layers(std::initializer_list<QWidget*> widgets);

QBoxLayout* padded(QBoxLayout* layout, int horizontal, int vertical);
QBoxLayout* padded(QBoxLayout* layout, int all);

/// A bare widget around a layout, so that it can be shown, hidden or disabled as one.
QWidget* boxed(QLayout* layout);

/// Scrolls `content` up and down, without a frame or a background of its own.
QScrollArea* scrolling(QWidget* content);

/// The height that a window may take on its screen, its frame and title bar left out, so that none of it lies below.
int roomOnScreen(const QWidget& window);

/// `content` in the middle of the room, at most `width` wide. It scrolls when the room is too low.
QScrollArea* centered(QLayout* content, int width);

} // namespace velisto

/*
 * Places widgets from left to right and starts a new line when the next one would pass the given
 * width. `placesFor()` computes the places without moving anything; the size queries measure its
 * result and `setGeometry()` applies it, so the height asked for and the layout drawn agree.
 */
#include "widgets/FlowLayout.h"

namespace velisto {

FlowLayout::FlowLayout(std::initializer_list<QWidget*> widgets, int spacing)
{
    setContentsMargins({});
    setSpacing(spacing);
    for (QWidget* widget : widgets)
        addWidget(widget);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[index].get() : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (!itemAt(index))
        return nullptr;
    // The caller owns the item from here on. Without the release, erasing the entry would delete
    // it.
    QLayoutItem* item = m_items[index].release();
    m_items.erase(m_items.begin() + index);
    return item;
}

void FlowLayout::setGeometry(const QRect& room)
{
    QLayout::setGeometry(room);
    // Centres the lines in spare height: 28 in a room of 40 start 6 lower.
    const int top = room.top() + (room.height() - heightForWidth(room.width())) / 2;
    for (const auto& [item, place] : placesFor(room.width()))
        item->setGeometry(place.translated(room.left(), top));
}

std::vector<std::pair<QLayoutItem*, QRect>> FlowLayout::placesFor(int width) const
{
    std::vector<std::pair<QLayoutItem*, QRect>> places;
    QPoint next;
    for (const auto& item : m_items) {
        // Hidden widgets leave no gap.
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The first item of a line never wraps, however narrow the room, so width 0 gives one item
        // per line. At width 200 with spacing 8, items of 90 start at 0 and 98; a third would
        // reach 286 and wraps.
        if (next.x() > 0 && next.x() + size.width() > width)
            next = {0, next.y() + size.height() + spacing()};
        places.emplace_back(item.get(), QRect(next, size));
        next.rx() += size.width() + spacing();
    }
    return places;
}

QSize FlowLayout::extentFor(int width) const
{
    QRect all;
    for (const auto& [item, place] : placesFor(width))
        all |= place;
    return all.size();
}

} // namespace velisto

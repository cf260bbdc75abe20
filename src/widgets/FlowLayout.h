#pragma once

#include "widgets/Design.h"

#include <QLayout>
#include <QWidget>

#include <memory>
#include <vector>

namespace velisto {

/// Widgets of one height at their own widths, side by side, going on in a new line where the room ends.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(std::initializer_list<QWidget*> widgets, int spacing = Space::s);

    void addItem(QLayoutItem* item) override { m_items.emplace_back(item); }
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    /// All in one line.
    QSize sizeHint() const override { return extentFor(QWIDGETSIZE_MAX); }
    QSize minimumSize() const override { return {extentFor(0).width(), sizeHint().height()}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return extentFor(width).height(); }
    void setGeometry(const QRect& room) override;

private:
    std::vector<std::pair<QLayoutItem*, QRect>> placesFor(int width) const;
    QSize extentFor(int width) const;

    std::vector<std::unique_ptr<QLayoutItem>> m_items;
};

} // namespace velisto

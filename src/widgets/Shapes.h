#pragma once

#include "widgets/AccessibleContent.h"
#include "widgets/Design.h"

#include <QVariantAnimation>
#include <QWidget>

namespace velisto {

/// A filled, rounded background for whatever its layout holds.
class Card : public QWidget {
    Q_OBJECT

public:
    explicit Card(QLayout* content = nullptr, Tone fill = Palette::card, Tone border = Palette::hairline,
                  int radius = Radius::card);

    void setFill(Tone fill);
    void setBorder(Tone border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_fill;
    Tone m_border;
    int m_radius;
};

/// A square background from edge to edge: a header, a footer or a whole page.
class Surface : public Card {
    Q_OBJECT

public:
    explicit Surface(QLayout* content = nullptr, Tone fill = Palette::surface);
};

/// A divider, and a separator to a screen reader.
class Hairline : public Surface, public AccessibleContent {
    Q_OBJECT

public:
    explicit Hairline(Qt::Orientation orientation = Qt::Horizontal, Tone tone = Palette::hairline);

    QAccessible::Role accessibleRole() const override { return QAccessible::Separator; }
};

/// A status light. `setFill` changes its colour.
class Dot : public Card {
    Q_OBJECT

public:
    explicit Dot(Tone tone, int size = Space::s);
};

/// Work of unknown length. It turns only while it is visible.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int size = Space::l);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent*) override { m_turn.start(); }
    void hideEvent(QHideEvent*) override { m_turn.stop(); }

private:
    QVariantAnimation m_turn;
};

} // namespace velisto

#pragma once

#include "widgets/Icon.h"
#include "widgets/Painting.h"
#include "widgets/TextLines.h"

#include <QPushButton>

#include <functional>
#include <optional>

namespace velisto {

enum class ButtonRole {
    normal,
    prominent,   ///< Filled with the tint: the one action that a screen leads to.
    destructive, ///< A normal button with a red title.
    borderless,  ///< Shows a face only under the pointer, or while it is checked.
    link,        ///< Only its title, in the accent colour.
};

enum class ControlSize { small, regular, large };

struct ButtonLook {
    ButtonRole role = ButtonRole::normal;
    std::optional<Icon> icon;
    bool iconOnly = false; ///< The title is then only the accessible name.
    ControlSize size = ControlSize::regular;
    std::optional<Tone> tint; ///< Of a prominent button's face, and of every other button's title and icon.
    QString help;
};

/// A click leaves the keyboard focus where it is. With `setMenu` it opens a menu; with `setCheckable` it is a toggle.
class Button : public QPushButton {
    Q_OBJECT

public:
    explicit Button(const QString& title, const ButtonLook& look = {}, std::function<void()> action = {});

    QString title() const { return m_title; }
    /// Plain text. It is the accessible name too, until `setAccessibleName` gives another.
    void setTitle(const QString& title);
    void setIcon(std::optional<Icon> icon);
    void setIconOnly(bool iconOnly);
    void setTint(std::optional<Tone> tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

    /// Icon and title, in the middle.
    void paintLabel(QPainter& painter, const QColor& color) const;

private:
    int labelWidth() const;
    int iconExtent() const;
    void paintFace(QPainter& painter) const;
    Tone labelTone() const;

    QString m_title;
    ButtonLook m_look;
    mutable BoxPicture m_face;
    mutable ShapedLine m_shapedTitle; ///< Shaping the title on every paint cost more than the rest of the button.
};

/// A borderless button that shows only its icon. Without a help text of its own, the title is the tool tip.
Button* iconButton(const QString& title, Icon icon, std::function<void()> action = {}, const QString& help = {},
                   ControlSize size = ControlSize::regular);

} // namespace velisto

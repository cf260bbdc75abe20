/*
 * Draws a push button entirely by itself, from a title and a look that holds role, size, icon and
 * tint. The setters store a change and ask for a repaint, and also for a new layout where the
 * width may change. `sizeHint` and `paintLabel` measure with the same helpers, so the space asked
 * for fits what is drawn. A paint goes from the face to the label to the focus ring, each over the
 * one before.
 */
#include "widgets/Button.h"

#include "widgets/Painting.h"
#include "widgets/PlainText.h"

#include <QCursor>
#include <QPainter>

namespace velisto {
namespace {

constexpr int iconGap = 6;

struct Measures {
    // In pixels; the padding applies to each side, and the icon is a square's edge.
    int height;
    int padding;
    int icon;
};

Measures measuresOf(ControlSize size)
{
    switch (size) {
    case ControlSize::small:
        return {ControlHeight::small, Space::s, 14};
    case ControlSize::regular:
        return {ControlHeight::regular, Space::m, defaultIconSize};
    case ControlSize::large:
        return {ControlHeight::large, Space::l, 18};
    }
    Q_UNREACHABLE();
}

} // namespace

// The title is set while `m_title` and the accessible name are both still empty, so `setTitle`
// takes them as equal and makes the title the accessible name.
Button::Button(const QString& title, const ButtonLook& look, std::function<void()> action)
    : m_look(look)
{
    setTitle(title);
    setHelp(this, look.help);
    setFont(look.size == ControlSize::small ? Typo::callout(QFont::Medium) : Typo::body(QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Makes Qt repaint when the pointer enters or leaves, which the hover look in `paintFace`
    // depends on.
    setAttribute(Qt::WA_Hover);
    if (look.role == ButtonRole::link)
        setCursor(Qt::PointingHandCursor);
    if (action)
        connect(this, &QPushButton::clicked, this, std::move(action));
}

void Button::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    // Compared before `m_title` changes: a name equal to the old title follows the new one, while
    // a name given separately stays.
    if (accessibleName() == m_title)
        setAccessibleName(title);
    m_title = title;
    // Setting the text would also drop the shortcut.
    const QKeySequence keys = shortcut();
    setText(withoutMnemonics(title));
    setShortcut(keys);
}

void Button::setIcon(std::optional<Icon> icon)
{
    // `exchange` stores the new icon and returns the old, so this leaves early only if nothing
    // changed.
    if (std::exchange(m_look.icon, icon) == icon)
        return;
    updateGeometry();
    update();
}

void Button::setIconOnly(bool iconOnly)
{
    if (std::exchange(m_look.iconOnly, iconOnly) == iconOnly)
        return;
    updateGeometry();
    update();
}

void Button::setTint(std::optional<Tone> tint)
{
    // A tint changes colours only, so no new layout is needed.
    if (std::exchange(m_look.tint, tint) != tint)
        update();
}

QSize Button::sizeHint() const
{
    const Measures measures = measuresOf(m_look.size);
    if (m_look.role == ButtonRole::link)
        return {labelWidth(), fontMetrics().height() + Space::xs};
    // Without its title the button is a square of the control's height.
    return {m_look.iconOnly ? measures.height : labelWidth() + 2 * measures.padding, measures.height};
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter);
    paintLabel(painter, labelTone().on(this));
    if (showsFocus(this)) {
        // A prominent face is filled with the accent colour by default, and a ring of the same
        // colour would hardly show on it.
        const Tone ring = m_look.role == ButtonRole::prominent ? Palette::text : Palette::accent;
        paintFocusRing(painter, rect(), Radius::control, ring.on(this));
    }
}

void Button::paintLabel(QPainter& painter, const QColor& color) const
{
    // Centres icon, gap and title as one block. In a width of 100, a 14 pixel icon and a title of
    // 40 make 60, so the icon starts at 20 and the title at 40.
    int x = (width() - labelWidth()) / 2;
    if (m_look.icon) {
        paintIcon(painter, *m_look.icon, QRect(x, 0, iconExtent(), height()), color);
        x += iconExtent() + iconGap;
    }
    if (m_look.iconOnly)
        return;
    painter.setPen(color);
    // The painter starts out with the widget's font, the one `labelWidth` measured with.
    m_shapedTitle.paint(painter, QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::TextSingleLine, m_title,
                        painter.font());
}

int Button::labelWidth() const
{
    if (m_look.iconOnly)
        return iconExtent();
    return m_shapedTitle.width(m_title, font()) + (m_look.icon ? iconExtent() + iconGap : 0);
}

// Small gives 14 beside a title and 16 alone, large 18 and 20.
int Button::iconExtent() const
{
    // An icon that stands alone carries the meaning, and is a little larger.
    return measuresOf(m_look.size).icon + (m_look.iconOnly ? 2 : 0);
}

void Button::paintFace(QPainter& painter) const
{
    // After a menu of the button has closed, Qt may still count the pointer as over it, wherever it went.
    const bool hovered = isEnabled() && underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
    const int radius = m_look.size == ControlSize::large ? Radius::panel : Radius::control;
    const auto face = [&](Tone fill, Tone border) {
        m_face.paint(painter, rect(), radius, reactingFill(fill.on(this), schemeOf(palette()), hovered, isDown()),
                     border.on(this));
    };
    if (m_look.role == ButtonRole::link)
        return;
    // The order decides: checked outranks the role and the disabled state, with a weaker fill when
    // disabled. Borderless comes before disabled, so an idle disabled one stays bare instead of
    // getting the wash.
    if (isChecked())
        face(faded(Palette::accent.on(this), isEnabled() ? 0.16 : 0.07), Palette::clear);
    else if (m_look.role == ButtonRole::borderless && (hovered || isDown()))
        face(Palette::wash, Palette::clear);
    else if (m_look.role == ButtonRole::borderless)
        return;
    else if (!isEnabled())
        face(Palette::wash, Palette::clear);
    else if (m_look.role == ButtonRole::prominent)
        face(m_look.tint.value_or(Palette::accent), Palette::hairline);
    else
        face(Palette::control, Palette::outline);
}

Tone Button::labelTone() const
{
    // Disabled outranks every role. The two roles tested next have fixed colours, so a tint
    // reaches the label only in the last line, where it also outranks the accent of a checked
    // button.
    if (!isEnabled())
        return Palette::disabled;
    if (m_look.role == ButtonRole::prominent)
        return Palette::onRecord;
    if (m_look.role == ButtonRole::destructive)
        return Palette::record;
    return m_look.tint.value_or(isChecked() || m_look.role == ButtonRole::link ? Palette::accent : Palette::text);
}

Button* iconButton(const QString& title, Icon icon, std::function<void()> action, const QString& help, ControlSize size)
{
    // Has no parent yet; the caller places it in a layout or widget that then owns it.
    return new Button(title,
                      {.role = ButtonRole::borderless,
                       .icon = icon,
                       .iconOnly = true,
                       .size = size,
                       .help = help.isEmpty() ? title : help},
                      std::move(action));
}

} // namespace velisto

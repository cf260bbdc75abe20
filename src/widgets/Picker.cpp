#include "widgets/Picker.h"

#include <QAbstractItemView>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStylePainter>
#include <QWheelEvent>

namespace velisto {

QList<Picker::Entry> Picker::entriesOf(const QStringList& names, const std::optional<Entry>& placeholder)
{
    if (names.isEmpty() && placeholder)
        return {*placeholder};
    QList<Entry> entries;
    for (const QString& name : names)
        entries.append({name, name});
    return entries;
}

Picker::Picker(const QString& title, const QList<Entry>& entries)
{
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setSizeAdjustPolicy(AdjustToContents);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setEntries(entries);
    // Keys, the pointer and a screen reader all change the current entry.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showing)
            return;
        m_wanted = value();
        emit chosen(value());
    });
    // A screen reader's action on an entry of the open list selects it without making it the current one, as the
    // arrow keys do; that chooses the entry, as a click does.
    connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList picked = view()->selectionModel()->selectedIndexes();
        if (!view()->isVisible() || picked.size() != 1 || picked.first() == view()->currentIndex())
            return;
        setCurrentIndex(picked.first().row());
        hidePopup();
    });
}

void Picker::setEntries(const QList<Entry>& entries)
{
    if (entries == m_entries)
        return;
    const QScopedValueRollback showing(m_showing, true);
    m_entries = entries;
    clear();
    for (const Entry& entry : entries) {
        if (entry.isDivider)
            insertSeparator(count());
        else
            addItem(entry.title, entry.value);
    }
    setValue(m_wanted);
}

void Picker::setValue(const QVariant& value)
{
    const QScopedValueRollback showing(m_showing, true);
    m_wanted = value;
    const auto found =
        std::ranges::find_if(m_entries, [&](const Entry& entry) { return !entry.isDivider && entry.value == value; });
    setCurrentIndex(found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin()));
}

QSize Picker::minimumSizeHint() const
{
    constexpr int narrowest = 88;
    return sizeHint().boundedTo({narrowest, QWIDGETSIZE_MAX});
}

void Picker::showPopup()
{
    if (!isEnabled()) // A screen reader's action would open it all the same.
        return;
    QComboBox::showPopup();
    // Qt makes the list as wide as the closed picker needs. The list needs room for its check marks too, and shows
    // in full what the closed picker shortens; it stays on the screen.
    QWidget* list = view()->window();
    const int needed = view()->sizeHintForColumn(0) + list->width() - view()->viewport()->width();
    if (list->width() >= needed || !list->screen())
        return;
    const QRect screen = list->screen()->availableGeometry();
    QRect place = list->geometry();
    place.setWidth(std::min(needed, screen.width()));
    place.moveLeft(std::clamp(place.left(), screen.left(), screen.right() + 1 - place.width()));
    list->setGeometry(place);
}

void Picker::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void Picker::paintEvent(QPaintEvent*)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(room.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(currentText(), Qt::ElideMiddle, room.width() - 2));
}

} // namespace velisto

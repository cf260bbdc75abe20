/*
 * Writes a menu bar out as plain text by walking it depth first. A visible action becomes one
 * line, and its submenu follows directly below, indented two more spaces. Hidden actions are left
 * out together with their submenus.
 */
#include "snapshot/MenuListing.h"

#include <QMenu>
#include <QMenuBar>

namespace velisto::Snapshot {

namespace {

QString keyText(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Left:
        return "←";
    case Qt::Key_Right:
        return "→";
    case Qt::Key_Backspace:
        return "⌫";
    default:
        // Qt gives letter keys the code of their capital, so Key_S yields "s". Special keys have
        // codes far beyond the characters and need a case above.
        return QChar(key).toLower();
    }
}

QString keysText(QKeyCombination keys)
{
    // The order here is the order in the text: Shift and Control with S read "⇧⌘s".
    constexpr std::pair<Qt::KeyboardModifier, const char*> signs[] = {
        {Qt::MetaModifier, "⌃"}, {Qt::AltModifier, "⌥"}, {Qt::ShiftModifier, "⇧"}, {Qt::ControlModifier, "⌘"}};
    QString text;
    for (const auto& [modifier, sign] : signs) {
        if (keys.keyboardModifiers().testFlag(modifier))
            text += sign;
    }
    return text + keyText(keys.key());
}

QString lineOf(const QAction& item)
{
    if (item.isSeparator())
        return "---";
    QString line = item.iconText(); // As it reads: without the marks of mnemonics, "&&" as "&".
    if (!item.shortcut().isEmpty())
        line += '\t' + keysText(item.shortcut()[0]);
    if (!item.objectName().isEmpty())
        line += '\t' + item.objectName();
    return line;
}

QString walk(const QWidget& menu, int depth)
{
    QString text;
    for (const QAction* item : menu.actions()) {
        if (!item->isVisible())
            continue;
        text += QString(2 * depth, ' ') + lineOf(*item) + '\n';
        if (QMenu* submenu = QMenu::menuInAction(item)) {
            // Has to come before the walk, which would otherwise find such a menu empty.
            emit submenu->aboutToShow(); // Some get their entries only then.
            text += walk(*submenu, depth + 1);
        }
    }
    return text;
}

} // namespace

QString menuListing(const QMenuBar& bar)
{
    return walk(bar, 0);
}

} // namespace velisto::Snapshot

/*
 * Turns a `Command` into a menu action that follows the model. `add` gives each action a
 * `refresh`, which runs when the model changes and after each trigger, and asks the command's
 * functions for visibility, state, tick and title. Submenus differ: only their enabled state
 * follows the model, and their entries are made anew on opening, usually through `addChoice`.
 */
#include "prompter/menus/MenuState.h"

#include "model/PrompterModel.h"
#include "widgets/AccessibleQt.h"
#include "widgets/PlainText.h"

#include <QMenu>

namespace velisto {

// The handlers refer to `property`, which must outlive the action.
Command Command::toggle(const QString& name, const QString& title, Property<bool>& property,
                        std::function<bool()> enabled)
{
    return {.name = name,
            .title = title,
            .run = [&property] { property.toggle(); },
            .enabled = std::move(enabled),
            .ticked = [&property] { return property(); }};
}

MenuState::MenuState(const PrompterModel& model, QMenu* menu)
    : m_model(model)
    , m_menu(menu)
{
    // QMenu does not show the tooltips of its actions unless told to.
    menu->setToolTipsVisible(true);
    describeCheckableMenuItems();
}

QAction* MenuState::add(Command command) const
{
    QAction* action = m_menu->addAction(command.title);
    action->setObjectName(command.name);
    action->setShortcut(command.keys);
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setAutoRepeat(false); // A held key must not flip a switch or restart a take thirty times a second.
    action->setCheckable(bool(command.ticked));

    // Has its own copy of the command, so the move further down leaves it intact. `shown` and
    // `enabled` are called unchecked and must hold a function; `ticked` and `titleOfNow` may be
    // empty.
    const auto refresh = [action, command] {
        action->setVisible(command.shown());
        action->setEnabled(command.enabled());
        if (command.ticked)
            action->setChecked(command.ticked());
        if (command.titleOfNow)
            action->setText(command.titleOfNow());
    };
    observe({&m_model}, action, refresh);
    QObject::connect(action, &QAction::triggered, action, [refresh, command = std::move(command)] {
        // A key may arrive before the item has caught up with the model, and Qt has already flipped the tick.
        if (command.enabled())
            command.run();
        // Also puts back the tick of a refused trigger: a switch that is off gets ticked by Qt,
        // `run` is skipped, and this unticks it.
        refresh();
    });
    return action;
}

void MenuState::addDivider() const
{
    m_menu->addSeparator();
}

QMenu* MenuState::addSubmenu(const QString& title, std::function<bool()> enabled,
                             std::function<void(QMenu&)> fill) const
{
    QMenu* submenu = m_menu->addMenu(title);
    observe({&m_model}, submenu, [submenu, enabled = std::move(enabled)] { submenu->setEnabled(enabled()); });
    QObject::connect(submenu, &QMenu::aboutToShow, submenu, [submenu, fill = std::move(fill)] {
        // `clear` deletes the entries of the last opening, which belong to the submenu. Without it
        // they would pile up, and old ticks would stay.
        submenu->clear();
        fill(*submenu);
    });
    return submenu;
}

void MenuState::addChoice(QMenu& submenu, const QString& title, bool chosen, std::function<void()> choose)
{
    QAction* action = submenu.addAction(withoutMnemonics(title), &submenu, std::move(choose));
    action->setCheckable(true);
    action->setChecked(chosen);
}

} // namespace velisto

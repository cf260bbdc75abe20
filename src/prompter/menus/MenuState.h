#pragma once

#include "base/Observable.h"

#include <QKeySequence>

class QAction;
class QMenu;

namespace velisto {

class PrompterModel;

/// One menu item. Its functions are asked again whenever the model has changed.
struct Command {
    QString name; ///< Identifies it in the listing of the menus.
    QString title;
    QKeySequence keys;
    std::function<void()> run;
    std::function<bool()> enabled = [] { return true; };
    std::function<bool()> ticked;        ///< Makes it a toggle.
    std::function<QString()> titleOfNow; ///< For a title that changes.
    std::function<bool()> shown = [] { return true; };

    /// A toggle for a property.
    static Command toggle(
        const QString& name, const QString& title, Property<bool>& property,
        std::function<bool()> enabled = [] { return true; });
};

/// Makes menu items and keeps them in step with the model. Their keys act in every window of the program.
class MenuState {
public:
    MenuState(const PrompterModel& model, QMenu* menu);

    QAction* add(Command command) const;
    void addDivider() const;

    /// Its entries are made anew by `fill` each time it opens.
    QMenu* addSubmenu(const QString& title, std::function<bool()> enabled, std::function<void(QMenu&)> fill) const;

    /// An entry of such a submenu that is one of several choices.
    static void addChoice(QMenu& submenu, const QString& title, bool chosen, std::function<void()> choose);

private:
    const PrompterModel& m_model;
    QMenu* m_menu;
};

} // namespace velisto

/*
 * Fills a menu with the display settings and the item for the timeline. Each item reads and
 * changes the model directly, and `MenuState` keeps it up to date, so nothing here has to be
 * called again when a setting changes. The two submenus get their entries anew through
 * `addPercentages` each time they open. The model must outlive the menu, as the handlers hold
 * references to it.
 */
#include "prompter/menus/DisplayItems.h"

#include "model/DisplayChoices.h"
#include "model/PrompterModel.h"
#include "platform/desktop/WindowHints.h"
#include "prompter/menus/MenuState.h"
#include "widgets/PlainText.h"

#include <QMenu>

namespace velisto::DisplayItems {

namespace {

using namespace DisplayChoices;

// The keys apply to the whole application. If two menus gave the same keys to their items, Qt
// would find them ambiguous and trigger neither.
QKeySequence keysIf(bool wanted, QKeyCombination keys)
{
    return wanted ? keys : QKeySequence();
}

// The tick needs an exact match, so `chosen` must be one of `shares` for any entry to have one.
// `setting` is held by reference and `share` by value, since the loop variable is gone when an
// entry is clicked.
void addPercentages(QMenu& submenu, std::span<const double> shares, double chosen, Property<double>& setting)
{
    for (const double share : shares)
        MenuState::addChoice(submenu, percent(share), share == chosen, [&setting, share] { setting = share; });
}

} // namespace

void addTo(QMenu* menu, PrompterModel& model, bool shortcuts)
{
    const MenuState items(model, menu);
    // `MenuState` turns auto-repeat off. The two font items turn it on again, so a held key goes
    // on stepping the size.
    items
        .add({"largerFont", "Schrift größer", keysIf(shortcuts, Qt::CTRL | Qt::Key_Plus),
              [&model] { model.stepFontSize(1); }})
        ->setAutoRepeat(true);
    items
        .add({"smallerFont", "Schrift kleiner", keysIf(shortcuts, Qt::CTRL | Qt::Key_Minus),
              [&model] { model.stepFontSize(-1); }})
        ->setAutoRepeat(true);
    items.add(Command::toggle("mirror", "Spiegeln", model.mirror));
    items.add(Command::toggle("videoInStage", "Video in der Bühne", model.videoInStage));
    items.addSubmenu(
        "Tempo der eigenen Uhr", [&model] { return model.recorder.isOff(); },
        [&model](QMenu& submenu) { addPercentages(submenu, rates, model.rate(), model.rate); });
    items.addDivider();
    items.add(Command::toggle("floating", "Schwebend über allen Fenstern", model.floating, windowsCanFloat))
        ->setToolTip(windowsCanFloat() ? QString() : plainToolTip(whyNotFloating));
    items
        .addSubmenu("Deckkraft", windowsCanBeTranslucent,
                    [&model](QMenu& submenu) {
                        // The opacity may lie between the choices. With choices of 0.8 and 0.9,
                        // say, a value of 0.83 ticks 0.8; compared directly, it would tick none.
                        addPercentages(submenu, opacities, nearestOpacity(model.opacity()), model.opacity);
                    })
        ->menuAction()
        ->setToolTip(windowsCanBeTranslucent() ? QString() : plainToolTip(whyNotTranslucent));
    // Never enabled: the item stays visible but dimmed, and its tooltip gives the reason.
    items
        .add(Command::toggle("hideFromCapture", "Bei Bildschirmaufnahme ausblenden", model.hideFromCapture,
                             [] { return false; }))
        ->setToolTip(plainToolTip(whyNotHiddenFromCapture));
}

// The title names what a click will do, so the item has no tick.
void addTimelineTo(QMenu* menu, PrompterModel& model, bool shortcuts)
{
    MenuState(model, menu)
        .add({.name = "toggleTimeline",
              .keys = keysIf(shortcuts, Qt::CTRL | Qt::Key_B),
              .run = [&model] { model.showBar.toggle(); },
              .titleOfNow = [&model] { return model.showBar() ? "Zeitleiste ausblenden" : "Zeitleiste einblenden"; }});
}

} // namespace velisto::DisplayItems

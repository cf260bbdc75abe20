/*
 * Shows one of several scrolling forms below a tab bar and fits the window's height to it. Changes
 * of the model and layout requests from a form both lead to refresh(), which sizes the tab on
 * show; the page layout then passes that size on to the window. Where windows cannot be moved,
 * showEvent() first makes room for the tallest tab, and the first expose event fixes that height
 * as the limit until the window is shown again.
 */
#include "settings/SettingsView.h"

#include "base/RawValue.h"
#include "model/PrompterModel.h"
#include "platform/desktop/WindowHints.h"
#include "settings/AISettingsView.h"
#include "settings/GeneralSettings.h"
#include "settings/OBSSettings.h"
#include "settings/RecordingSettings.h"
#include "settings/StageSettings.h"
#include "widgets/Bindings.h"
#include "widgets/ControlKeys.h"
#include "widgets/Layouts.h"
#include "widgets/Shapes.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QWindow>

namespace velisto {

namespace {

constexpr int windowWidth = 500;
constexpr int highestTab = 640;
constexpr int lowestTab = 240;
/// For the bars of a desktop that Qt does not know of.
constexpr int commonPanels = 48;

// Wrapped text gets higher as it gets narrower, so the height is asked for at the width that the
// tab will really have.
int contentHeight(const QScrollArea* tab)
{
    return tab->widget()->layout()->totalHeightForWidth(windowWidth);
}

} // namespace

SettingsView::SettingsView(PrompterModel& model, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_model(model)
{
    setObjectName("Settings");
    setWindowTitle("Einstellungen");
    setFocusPolicy(Qt::ClickFocus);
    // If endEditing() returns true, the key press is used up and the window stays open.
    new QShortcut(Qt::Key_Escape, this, [this] {
        if (!endEditing(*this))
            close();
    });

    // Shift+Tab reaches Qt as Backtab, with or without Shift.
    const QList<std::pair<QList<QKeySequence>, int>> turns{
        {{Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_Tab}, 1},
        {{Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::Key_Backtab,
          Qt::CTRL | Qt::SHIFT | Qt::Key_Tab},
         -1}};
    for (const auto& [keys, step] : turns) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        connect(shortcut, &QShortcut::activated, this, [this, step] { turnTab(step); });
        // Qt sends this signal instead of the other when a second shortcut claims the same keys,
        // so the tab turns in either case.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, step] { turnTab(step); });
    }

    auto* tabBar = new SegmentedControl("Einstellungen", {{"Allgemein", Icon::settings},
                                                          {"Bühne", Icon::textSize},
                                                          {"Aufnahme", Icon::microphone},
                                                          {"OBS", Icon::camera},
                                                          {"KI", Icon::sparkles}});
    m_header = new Surface(padded(row({bound(tabBar, model.settingsTab)}), Space::m), Palette::bar);
    QBoxLayout* page = column({m_header, new Hairline}, 0);
    // Ties the window to the size hint of its layout, so the fixed size set in refresh() reaches
    // the window, and the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(page);

    // The forms stand in the same order as the titles in the tab bar, as a tab is found by its
    // position.
    for (Form* form : std::initializer_list<Form*>{new GeneralSettings(model), new StageSettings(model),
                                                   new RecordingSettings(model), new OBSSettings(model),
                                                   new AISettingsView(model)}) {
        m_tabs.append(scrolling(form));
        page->addWidget(m_tabs.last());
        // A form whose rows appear, vanish or wrap anew gets a layout request; without the filter
        // its tab would keep the old height.
        form->installEventFilter(this);
    }
    observe({&model}, this, [this] { refresh(); });
}

void SettingsView::refresh()
{
    QScrollArea* shown = m_tabs[static_cast<qsizetype>(m_model.settingsTab())];
    // The others are hidden before the new tab is shown, or the window would briefly have to hold
    // two tabs.
    for (QScrollArea* tab : std::as_const(m_tabs)) {
        if (tab != shown)
            tab->hide();
    }
    int height = contentHeight(shown);
    if (!windowsCanBeMoved() && !m_placedHeight)
        height = contentHeight(*std::ranges::max_element(m_tabs, {}, contentHeight));
    // The smallest limit wins: content of 700 pixels with room for 560 gets 560 and scrolls, and
    // once a height of 500 is placed, it gets 500.
    shown->setFixedSize(windowWidth, std::min({height, highestTab, room(), m_placedHeight.value_or(highestTab)}));
    shown->show();
}

void SettingsView::turnTab(int step)
{
    const QList<SettingsTab> tabs = allCases<SettingsTab>();
    const auto count = static_cast<int>(tabs.size());
    // Adding the count keeps the sum from going negative: with five tabs, one step back from the
    // first gives (0 - 1 + 5) % 5 = 4, the last.
    m_model.settingsTab = tabs[(static_cast<int>(tabs.indexOf(m_model.settingsTab())) + step + count) % count];
}

int SettingsView::room() const
{
    if (!screen())
        return highestTab;
    const int panels = windowsCanBeMoved() ? 0 : commonPanels;
    const int tabBar = m_header->sizeHint().height() + 1;
    // With 600 pixels on a screen where windows cannot be moved and a header of 60, a tab gets 600
    // - 48 - 61 = 491. The lower bound holds even if less is left.
    return std::max(lowestTab, roomOnScreen(*this) - panels - tabBar);
}

void SettingsView::keepOnScreen()
{
    if (!isVisible() || !windowsCanBeMoved() || !screen())
        return;
    const QRect screen = this->screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // QRect's bottom is the last row inside, hence the + 1: on a screen with rows 0 to 1079, a
    // frame 700 high moves to 1080 - 700 = 380. A frame higher than the screen starts at its top,
    // so that the title bar stays in reach.
    if (frame.bottom() > screen.bottom())
        move(frame.left(), std::max(screen.top(), screen.bottom() + 1 - frame.height()));
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        refresh();
    // After its first picture the desktop has placed the window, as high as it is now.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_placedHeight
        && windowHandle()->isExposed()) {
        // Still the height set for the tallest tab, so it must be read before the refresh below
        // shrinks the tab to its own content.
        m_placedHeight = m_tabs[static_cast<qsizetype>(m_model.settingsTab())]->height();
        // Queued, so that the window is not resized in the middle of its expose event.
        QMetaObject::invokeMethod(this, &SettingsView::refresh, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsView::showEvent(QShowEvent* event)
{
    // Such an event comes from the window system, for example after minimising; the window keeps
    // its place then.
    if (event->spontaneous())
        return;
    // The window takes the keyboard itself, so that it never opens with a field being edited.
    setFocus();
    if (!windowsCanBeMoved()) {
        // Shown again, it is placed anew.
        m_placedHeight.reset();
        // Installing the same filter again on the same window does not double it, so repeated
        // showing does no harm.
        windowHandle()->installEventFilter(this);
        refresh();
        layout()->activate(); // Before the window appears, which follows this event.
    }
}

void SettingsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only as it grows: where the user moves it is theirs.
    keepOnScreen();
}

} // namespace velisto

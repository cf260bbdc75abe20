/*
 * Ties the model to the windows, the desktop and the ways to quit, then runs either the
 * screenshots or the event loop. `Snapshot::folder` is read during construction, so the screenshot
 * options must be configured before an object is made. Closing the main window and choosing quit
 * in the menu both end through the window's `closed` signal, while a quit request from outside
 * asks the model first.
 */
#include "app/VelistoApp.h"

#include "app/PrompterHotKeys.h"
#include "core/Snapshot.h"
#include "prompter/menus/PrompterCommands.h"
#include "settings/SettingsView.h"
#include "snapshot/SnapshotRun.h"
#include "widgets/Theme.h"
#include "widgets/WindowFront.h"

#include <QApplication>

namespace velisto {
namespace {

SettingsStore::Access settingsAccess()
{
    const bool leavesNoTrace = Snapshot::folder() || PrompterModel::underTests();
    return leavesNoTrace ? SettingsStore::Access::readOnly : SettingsStore::Access::readWrite;
}

/// Unlike `QApplication::quit`, this also ends the wait for an open panel.
void quit()
{
    QApplication::exit();
}

} // namespace

VelistoApp::VelistoApp()
    : m_quitRequests([this] {
        // The model is constructed after `m_quitRequests`, so this may run only once construction
        // is over.
        if (m_model.readyToQuit(quit))
            quit();
    })
    , m_store(SettingsStore::userFile(), settingsAccess())
{
    // The screenshot run chooses the scheme itself.
    if (!Snapshot::folder())
        observe({&m_appearance}, &m_appearance,
                [this] { setScheme(m_appearance.dark() ? Scheme::dark : Scheme::light); });
    observe({&m_appearance}, &m_appearance, [this] { motionPreference().reduced = m_appearance.reduceMotion(); });
    QObject::connect(&m_prompter, &PrompterView::closed, quit);
    // The menu's quit closes the window instead of calling `quit`, so it takes the same way as
    // closing the window by hand.
    m_prompter.setMenuBar(new PrompterCommands(m_model, {.openPrompter = WindowFront::bringPrompterFront,
                                                         .openVideo = [this] { m_video.open(); },
                                                         .openSettings = [this] { openSettings(); },
                                                         .quit = [this] { m_prompter.close(); }}));
}

int VelistoApp::run()
{
    m_prompter.show();
    // Returns before hot keys are requested or `autoConnect` is called, so a screenshot run does
    // neither.
    if (Snapshot::folder())
        return Snapshot::run(m_model, m_prompter, [this]() -> QWidget& { return openSettings(); });
    const QList<HotKey> keys = prompterHotKeys(m_model);
    // `hotKeys` lives until the event loop ends. The callback holds its own copy of `keys`, and
    // only the reason `desktop` makes it add the shortcuts to the window.
    const HotKeys hotKeys(keys, [this, keys](HotKeysMissing why) {
        const bool reachUs = why == HotKeysMissing::desktop;
        m_model.hotKeysMissing = reachUs ? PrompterModel::hotKeysOnlyInFront : PrompterModel::hotKeysTaken;
        if (reachUs)
            actWhileInFront(m_prompter, keys);
    });
    m_model.autoConnect();
    return QApplication::exec();
}

QWidget& VelistoApp::openSettings()
{
    // Later calls show the same window again; its parent deletes it.
    if (!m_settings)
        m_settings = new SettingsView(m_model, &m_prompter);
    m_settings->show();
    // `show` alone does nothing for a window that is already open behind another.
    m_settings->raise();
    m_settings->activateWindow();
    return *m_settings;
}

} // namespace velisto

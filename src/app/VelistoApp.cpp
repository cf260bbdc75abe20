#include "app/VelistoApp.h"

#include "app/PrompterHotKeys.h"
#include "core/Snapshot.h"
#include "widgets/Theme.h"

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
    : m_quitRequests(quit)
    , m_store(SettingsStore::userFile(), settingsAccess())
{
    // The screenshot run chooses the scheme itself.
    if (!Snapshot::folder())
        observe({&m_appearance}, &m_appearance,
                [this] { setScheme(m_appearance.dark() ? Scheme::dark : Scheme::light); });
    observe({&m_appearance}, &m_appearance, [this] { motionPreference().reduced = m_appearance.reduceMotion(); });
    QObject::connect(&m_prompter, &PrompterView::closed, quit);
}

int VelistoApp::run()
{
    m_prompter.show();
    const HotKeys hotKeys(Snapshot::folder() ? QList<HotKey>() : prompterHotKeys(m_model));
    return QApplication::exec();
}

} // namespace velisto

/*
 * Brings the central model to life and answers small questions about it, such as the window title
 * and whether there is anything to play. The constructor first connects the parts, then reopens
 * the last project, and starts the timer last, so the first tick finds the state restored.
 */
#include "model/PrompterModel.h"

#include "base/Numbers.h"
#include "base/Paths.h"
#include "core/Snapshot.h"
#include "model/DisplayChoices.h"

#include <QFileInfo>

namespace velisto {

namespace {

constexpr std::chrono::milliseconds tickInterval(16);
constexpr auto sampleFilmTitle = "Ein Tag am Hafen";

QStringList existing(QStringList paths)
{
    // Folders that are gone drop out of the recent list at the start, so restoreLastProject takes
    // the newest one that still exists.
    paths.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
    return paths;
}

} // namespace

PrompterModel::PrompterModel(SettingsStore& store, const Platform& platform)
    : store(store)
    , platform(platform)
    , recent(this, existing(store.read<QStringList>("recentProjects")))
    , m_lastTick(platform.hostClock.now())
{
    connect(&obs, &Observable::changed, this, &Observable::changed);
    connectRecorder();
    connectCamera();
    observe({this, &fassung}, this, [this] { keepFassungCurrent(); });
    // Earlier versions took the first name that a server listed, whatever it was: such a name is no model's.
    if (ollamaModel().size() > OllamaClient::longestName)
        ollamaModel = QString();

    if (!Snapshot::folder() && !underTests())
        restoreLastProject();
    // Reached when no project was reopened, also when the last one was refused. With a project
    // open, switchProject has already loaded the book and recovered the takes.
    if (!Snapshot::folder() && projectFolder().isEmpty()) {
        loadBook();
        recorder.recoverTakes();
    }

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.callOnTimeout(this, &PrompterModel::tick);
    m_timer.start(tickInterval);
}

bool PrompterModel::underTests()
{
    return qEnvironmentVariableIsSet("XCTestConfigurationFilePath");
}

void PrompterModel::stepFontSize(int direction)
{
    using namespace DisplayChoices;
    // At either end of the range a further step changes nothing.
    fontSize = clamped(fontSize() + direction * fontStep, smallestFont, largestFont);
}

QString PrompterModel::windowTitle() const
{
    // The project's name comes first. Without a project, a snapshot run shows a fixed title, and
    // otherwise the script's file name does, without its ending.
    if (!projectFolder().isEmpty())
        return fileNameOf(projectFolder());
    if (Snapshot::folder())
        return hasContent() ? sampleFilmTitle : "Velisto";
    return fileURL().isEmpty() ? "Velisto" : stemOf(fileURL());
}

bool PrompterModel::hasContent() const
{
    return !projectFolder().isEmpty() || !segments().isEmpty() || !book().takes.isEmpty();
}

bool PrompterModel::canPlay() const
{
    // In free mode the film time may run with nothing loaded, since the takes are only just being
    // made.
    return hasContent() || mode() == PrompterMode::frei || listening();
}

bool PrompterModel::busy() const
{
    return editing() || lektorat();
}

} // namespace velisto

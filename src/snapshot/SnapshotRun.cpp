/*
 * Drives the program through its pages and settings tabs, saves a picture of each in both colour
 * schemes and writes the menus as text. Staging, waiting and capturing follow one another in an
 * event loop of their own, so that the window can lay itself out and paint in between. Failures
 * and an early quit are remembered in the Run object, and run() turns them into the exit code at
 * the end.
 */
#include "snapshot/SnapshotRun.h"

#include "base/Files.h"
#include "core/Snapshot.h"
#include "model/PrompterModel.h"
#include "snapshot/MenuListing.h"
#include "snapshot/SnapshotSeed.h"
#include "widgets/Theme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMainWindow>

#include <iostream>

namespace velisto::Snapshot {

namespace {

using namespace std::chrono_literals;

constexpr QSize pageSize(880, 540);

// Layout, animations and a film's first picture take their time.
constexpr auto afterOpening = 1000ms;
constexpr auto afterStaging = 900ms;
constexpr auto afterChoosingTab = 800ms;

constexpr std::pair<Scheme, const char*> appearances[] = {{Scheme::light, "hell"}, {Scheme::dark, "dunkel"}};

// Without a selection everything counts as selected.
bool isSelected(const QString& name)
{
    return !only() || only()->contains(name);
}

class Run {
public:
    explicit Run(PrompterModel& model)
        : m_model(model)
    {}

    void photographPages(QWidget& window)
    {
        wait(afterOpening);
        for (const auto& [scheme, appearance] : appearances) {
            setScheme(scheme);
            for (const Page page : allCases<Page>()) {
                if (!isSelected(rawValue(page)))
                    continue;
                // Asked for again before each page, so that a change of size during one page does
                // not carry over to the next.
                window.resize(pageSize);
                SnapshotSeed::apply(page, m_model);
                wait(afterStaging);
                // For example "lesen-video-hell.png".
                capture(window, rawValue(page) + '-' + appearance + ".png");
            }
        }
        // Leaves the model on a known page, whichever pages were selected, before the settings and
        // the menus follow.
        SnapshotSeed::apply(Page::lesen, m_model);
        QCoreApplication::processEvents();
    }

    void photographSettings(QWidget& window)
    {
        wait(afterOpening);
        for (const auto& [scheme, appearance] : appearances) {
            setScheme(scheme);
            for (const SettingsTab tab : allCases<SettingsTab>()) {
                m_model.settingsTab = tab;
                wait(afterChoosingTab);
                capture(window, "einstellungen-" + rawValue(tab) + '-' + appearance + ".png");
            }
        }
    }

    /// Whether the file was written.
    bool write(const QString& name, const Result<QByteArray>& bytes)
    {
        // The steps run only as long as the one before succeeded, so a failed picture, folder or
        // file ends up as one error in the same place.
        const Result<void> written = bytes.and_then([&](const QByteArray& whole) {
            return makeFolder(OwnFolders{}, *folder()).and_then([&] {
                return writeFile(OwnFolders{}, pathOf(name), whole);
            });
        });
        if (!written) {
            const QString failure = "„" + pathOf(name) + "“ ließ sich nicht schreiben: " + written.error().description;
            std::cerr << failure.toStdString() << std::endl;
            // The run goes on after a failure, so one unwritable file does not cost the remaining
            // pictures.
            m_hasFailed = true;
        }
        return written.has_value();
    }

    bool isComplete() const { return !m_hasFailed && !m_wasQuit; }

private:
    static QString pathOf(const QString& name) { return *folder() + '/' + name; }

    void wait(std::chrono::milliseconds duration)
    {
        constexpr int timeIsUp = 1;
        QEventLoop loop;
        QTimer::singleShot(duration, &loop, [&loop] { loop.exit(timeIsUp); });
        // Quitting the program ends the loop with a code other than timeIsUp, which tells it apart
        // from the timer. Once that has happened, exec() is skipped and later waits return at
        // once.
        m_wasQuit = m_wasQuit || loop.exec() != timeIsUp;
    }

    void capture(QWidget& window, const QString& name)
    {
        QBuffer png;
        const Result<QByteArray> image = window.grab().save(&png, "PNG")
                                             ? Result<QByteArray>(png.data())
                                             : fail("Das Bild des Fensters ließ sich nicht erzeugen.");
        // After a quit the wait was cut short, so the picture may show an unfinished page and is
        // not written.
        if (!m_wasQuit && write(name, image))
            std::cout << "SNAPSHOT " << pathOf(name).toStdString() << std::endl;
    }

    PrompterModel& m_model;
    bool m_hasFailed = false;
    bool m_wasQuit = false;
};

} // namespace

int run(PrompterModel& model, QMainWindow& mainWindow, const std::function<QWidget&()>& openSettings)
{
    Run run(model);
    // The user's opacity would otherwise show in the window.
    model.opacity = 1;
    run.photographPages(mainWindow);
    // openSettings() is called only if the settings are selected, so the window is not opened for
    // nothing.
    if (isSelected("einstellungen"))
        run.photographSettings(openSettings());
    // The result can be ignored, as a failure is kept for isComplete().
    run.write("menues.txt", menuListing(*mainWindow.menuBar()).toUtf8());
    if (!run.isComplete())
        return EXIT_FAILURE;
    std::cout << "SNAPSHOT fertig " << folder()->toStdString() << std::endl;
    return EXIT_SUCCESS;
}

} // namespace velisto::Snapshot

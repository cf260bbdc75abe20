/*
 * Drives the prompter's main window, and a VideoWindow beside it, through one shared model. Tests
 * act by clicking controls by name or by setting model properties, then check the other side: what
 * the widgets show or what the model now holds. The fixture shows the view before a test body
 * starts, and openScript() and attachFilm() bring the model into the state a test needs. Where a
 * change may arrive late, settle() or waitUntil() comes before the check.
 */
#include "prompter/PrompterView.h"

#include "prompter/editor/EditorView.h"
#include "prompter/video/StageSplit.h"
#include "prompter/video/VideoWindow.h"
#include "support/ModelFixture.h"
#include "support/TestMedia.h"
#include "support/Views.h"
#include "widgets/Slider.h"

#include <QMimeData>
#include <QSplitter>
#include <QTest>

namespace velisto {
namespace {

class PrompterViewTest : public ModelFixture {
public:
    PrompterViewTest() { showView(view); }

    void openScript()
    {
        openProjectWith(sampleScript());
        model.withoutVideo = true;
    }

    void attachFilm(const QString& name = "film.mp4")
    {
        model.attachVideo(media::writeFilm(folder / name));
        // The duration may not be known yet when attachVideo() returns. A failed ASSERT leaves
        // just this helper, so the calling test still goes on after a timeout.
        ASSERT_TRUE(waitUntil([this] { return model.videoDuration() > 0; }));
    }

    bool isEnabled(const QString& name) const { return named(view, name).isEnabled(); }

    // Built after the model in the base class and destroyed before it, so the view can refer to
    // the model throughout.
    PrompterView view{model};
};

/// Whether the window took them.
bool drop(QWidget& window, const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QMimeData data;
    data.setUrls(urls);
    // Qt creates both events as ignored. The drop is sent only once the enter was accepted, as in
    // a real drag, so a refused enter leaves the drop ignored and the result false.
    QDragEnterEvent enter({}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QDropEvent event({}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    if (enter.isAccepted())
        QApplication::sendEvent(&window, &event);
    settle();
    return event.isAccepted();
}

TEST_F(PrompterViewTest, TheToolbarAndTheTimelineDriveTheFilm)
{
    openScript();
    click(view, "Start");
    advance(2.5);
    click(view, "Pause");
    click(view, "5 s vor");
    // 2.5 s played plus the jump of 5 s make 7.5 s of 30 s.
    EXPECT_THAT(shownTexts(view), testing::Contains("0:07.5 / 0:30"));
    EXPECT_EQ(named(view, "Zeitquelle Eigene Uhr").accessibleDescription(), "Nicht verbunden");

    auto& slider = named<Slider>(view, "Filmzeit");
    // Without a position the press lands in the middle of the slider, at half of 30 s. The
    // tolerance takes up pixel rounding.
    QTest::mousePress(&slider, Qt::LeftButton);
    EXPECT_NEAR(model.clock.time(), 15, 0.1);
    QTest::mouseRelease(&slider, Qt::LeftButton);

    click(view, "Auf Anfang");
    EXPECT_EQ(model.clock.time(), 0);
}

TEST_F(PrompterViewTest, TheToolbarOffersOnlyWhatCanBeDoneNow)
{
    EXPECT_FALSE(isEnabled("Start") || isEnabled("Modus") || isEnabled("Takeliste"));
    EXPECT_EQ(findNamed(view, "Filmzeit"), nullptr);

    openScript();
    click(view, "Frei sprechen");
    click(view, "Take starten");
    EXPECT_TRUE(waitUntil([&] { return findNamed(view, "Take beenden") != nullptr; }));
    model.mode = PrompterMode::lesen;

    click(view, "Sprechertext bearbeiten");
    EXPECT_TRUE(isEnabled("Auf Anfang"));
    EXPECT_FALSE(isEnabled("Modus") || isEnabled("Takeliste") || isEnabled("Sprechertext bearbeiten"));
}

TEST_F(PrompterViewTest, EveryToolbarControlHasItsRoomInTheSmallestWindow)
{
    openScript();
    model.toggleRecording();
    ASSERT_TRUE(waitUntil([&] { return model.recorder.isOn(); }));
    const QWidget* toolbar = named(view, "Modus").parentWidget();
    // The recording runs during the sweep, so the toolbar is measured with what it shows then,
    // from the smallest width upwards in steps of 20.
    for (int width = view.minimumWidth(); width < 900; width += 20) {
        view.resize(width, view.minimumHeight());
        settle();
        EXPECT_LE(toolbar->minimumSizeHint().width(), width);
    }
}

TEST_F(PrompterViewTest, TheEditorIsOpaqueShowsTheMessageAndBorrowsTheTakeListsRoom)
{
    openScript();
    model.opacity = 0.5;
    model.takesWidth = 320;
    model.showTakes = true;
    // The angle brackets look like markup, yet the message has to turn up once and unaltered.
    model.message = "Die Platte ist <voll>.";
    const QWidget* takeList = view.findChild<QSplitter*>()->widget(1);
    EXPECT_EQ(shownTexts(view).count(model.message()), 1);
    EXPECT_NEAR(view.windowOpacity(), 0.5, 0.01);
    EXPECT_EQ(takeList->width(), 320);

    model.beginEditing();
    model.message = "Nicht gespeichert.";
    EXPECT_THAT(shownTexts(view), testing::Contains(model.message()));
    // The model still asks for 0.5; the open editor overrides it.
    EXPECT_EQ(view.windowOpacity(), 1);
    EXPECT_FALSE(takeList->isVisible());

    model.endEditing();
    settle();
    EXPECT_TRUE(takeList->isVisible());
}

TEST_F(PrompterViewTest, ClosingAsksBeforeAnEditedScriptIsLost)
{
    int closings = 0;
    QObject::connect(&view, &PrompterView::closed, [&closings] { ++closings; });
    openScript();
    model.beginEditing();
    // The editor is looked up and dereferenced without a check on the next line, so it has to
    // exist by then.
    settle();
    view.findChild<EditorView*>()->draft().insert(0);

    // Answers for the two attempts to close, in order: the first is refused and keeps the editor
    // open, the second lets the window go.
    panels.confirmations = {false, true};
    EXPECT_FALSE(view.close());
    EXPECT_TRUE(model.editing());
    EXPECT_EQ(closings, 0);

    EXPECT_TRUE(view.close());
    EXPECT_EQ(closings, 1);
}

TEST_F(PrompterViewTest, BothWindowsOpenTheFirstDroppedFileButNothingUnderAnOpenEditor)
{
    const QString first = openProjectWith(sampleScript(), "Eins");
    const QString second = openProjectWith(sampleScript(), "Zwei");
    VideoWindow video(model);
    for (QWidget* window : std::initializer_list<QWidget*>{&view, &video}) {
        // Starts both rounds from the second project, because the round before ended with the
        // first one open.
        model.openProject(second);
        model.beginEditing();
        EXPECT_FALSE(drop(*window, {first}));
        EXPECT_FALSE(named(video, "Video wählen …").isEnabled());
        EXPECT_EQ(model.projectFolder(), second);

        model.endEditing();
        EXPECT_FALSE(drop(*window, {}));
        // Two files are dropped and the title has to be that of the first.
        EXPECT_TRUE(drop(*window, {first, second}));
        EXPECT_EQ(view.windowTitle(), "Eins");
    }
}

TEST_F(PrompterViewTest, TheVideoPanelShowsTheFrameAtTheFilmTimeAndMirrorsWithTheStage)
{
    openScript();
    attachFilm();
    model.seek(1);
    QWidget& picture = named(view, "Video");
    EXPECT_TRUE(waitUntil([&] { return media::frameNumberOf(pictureOf(picture)) == 30; }));

    click(view, "Videoton aus");
    EXPECT_TRUE(model.videoMuted());
    EXPECT_LT(named(view, "Videoton an").x(), picture.geometry().center().x());

    model.mirror = true;
    // Flipping the grabbed picture back makes its frame number readable again, which shows that
    // the film itself was mirrored.
    EXPECT_EQ(media::frameNumberOf(pictureOf(picture).mirrored(true, false)), 30);
    EXPECT_GT(named(view, "Videoton an").x(), picture.geometry().center().x());
}

TEST_F(PrompterViewTest, TheVideoWindowComesAndGoesWithTheFilmsPlace)
{
    VideoWindow video(model);
    const auto isOpen = [&] {
        settle();
        return video.isVisible();
    };
    model.videoInStage = false;
    EXPECT_FALSE(isOpen());
    attachFilm();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(video.windowTitle(), "film.mp4");
    EXPECT_EQ(findNamed(view, "Video"), nullptr);

    // A window closed by hand stays closed through an unrelated change such as mirroring; another
    // film opens it again.
    video.close();
    model.mirror = true;
    EXPECT_FALSE(isOpen());
    attachFilm("anderer.mp4");
    EXPECT_TRUE(isOpen());

    model.videoInStage = true;
    EXPECT_FALSE(isOpen());
    model.videoInStage = false;
    EXPECT_TRUE(isOpen());
    model.detachVideo();
    EXPECT_TRUE(isOpen());
    EXPECT_THAT(shownTexts(video), testing::ElementsAre("Kein Video geladen"));
}

TEST(StageSplit, TheVideoIsAsTallAsItsProportionsAskButNeverTheLargerPart)
{
    // The width would ask for 760 / (16 / 9) = 427.5, but the result is held at 45 percent of the
    // height: 0.45 * 420 = 189. Next, 600 / 3 = 200 fits under 450, while 600 / 0.5 = 1200 is cut
    // to 450. A ratio of -1 still gives a usable height.
    EXPECT_EQ(StageSplit::videoHeight({760, 420}, 16.0 / 9), 189);
    EXPECT_EQ(StageSplit::videoHeight({600, 1000}, 3), 200);
    EXPECT_EQ(StageSplit::videoHeight({600, 1000}, 0.5), 450);
    EXPECT_EQ(StageSplit::videoHeight({20, 1000}, -1), 200);
}

} // namespace
} // namespace velisto

/*
 * Checks the program as one window among others on an X11 desktop: its hot keys, its window hints
 * and its remembered size. The tests drive it with key presses and read the outcome from outside,
 * through xdotool and xprop or from the stored settings.
 */
#include "support/RunningProgram.h"

namespace velisto {
namespace {

TEST(OnTheDesktop, HotKeysActWhileAnotherProgramHasTheKeyboard)
{
    const RunningProgram program({.settings = {{"fontSize", 104}}});
    Service otherProgram;
    otherProgram.launch("xev", {"-event", "keyboard"});
    runTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Event Tester", "windowactivate", "--sync"});

    // From 104 the first step adds 4. The second stops at 110 instead of 112, so it meets the
    // upper limit, and the step down from there gives 106.
    for (const auto& [keys, size] : {std::pair{"ctrl+alt+Up", 108}, {"ctrl+alt+Up", 110}, {"ctrl+alt+Down", 106}}) {
        program.press(keys);
        ASSERT_TRUE(waitUntil([size = size] { return RunningProgram::setting("fontSize").toInt() == size; })) << size;
    }
    EXPECT_EQ(program.activeTitle(), "Event Tester");
}

TEST(OnTheDesktop, TheWindowFloatsOnAllDesktopsAndIsTranslucent)
{
    const RunningProgram program({.settings = {{"floatOnTop", true}, {"windowOpacity", 0.5}}});
    const QString window = runTool("xdotool", {"getactivewindow"}).trimmed();
    const auto has = [&](const QByteArray& hint) { return runTool("xprop", {"-id", window}).contains(hint); };

    EXPECT_TRUE(waitUntil([&] { return has("_NET_WM_STATE_ABOVE") && has("_NET_WM_DESKTOP(CARDINAL) = 4294967295"); }));
    // Half of 4294967295 is about 2147483647. Comparing the leading digits alone leaves room for
    // rounding.
    EXPECT_TRUE(has("_NET_WM_WINDOW_OPACITY(CARDINAL) = 21"));
}

TEST(OnTheDesktop, TheWindowComesBackAtTheSizeItWasLeftAt)
{
    const QSize size(1000, 640);
    {
        RunningProgram program;
        program.resize(size);
        program.press("ctrl+q");
        ASSERT_EQ(program.awaitExit(), 0);
    }
    const RunningProgram again;
    const QString geometry = runTool("xdotool", {"getactivewindow", "getwindowgeometry"});
    EXPECT_TRUE(geometry.contains(QString("Geometry: %1x%2").arg(size.width()).arg(size.height()))) << geometry;
}

} // namespace
} // namespace velisto

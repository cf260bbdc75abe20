/*
 * Checks through a screen reader what the program offers on Wayland and on X11, where the two
 * differ in window control, hot keys and window placement. The parameterised tests take the
 * desktop as a flag and turn most differences into comparisons with it, so one body covers both.
 * `named` filters what the screen reader finds, while `changedPart` and `steadyScreen` locate a
 * window by pixels where its position cannot be asked for. Elements may appear late, so lists are
 * read again until they are complete.
 */
#include "model/PrompterModel.h"
#include "platform/desktop/HotKeys.h"
#include "support/RunningProgram.h"

#include <QRegularExpression>

namespace velisto {
namespace {

using testing::Field;

/// A Wayland desktop and an X11 one.
class OnBothDesktops : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(, OnBothDesktops, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wayland" : "X11"; });

// `name` is a wildcard that must match the whole name, so "Deckkraft" does not find a longer name
// that contains it. In Qt's conversion `*` stops at a slash, so names with a slash are not found
// by "*". `window` keeps apart controls that bear the same name in the settings and in the main
// window.
QList<ScreenReader::Element> named(const QList<ScreenReader::Element>& elements, const QString& name,
                                   const QString& window)
{
    QList<ScreenReader::Element> found;
    std::ranges::copy_if(elements, std::back_inserter(found), [&](const ScreenReader::Element& element) {
        return QRegularExpression::fromWildcard(name).match(element.name).hasMatch() && element.window == window;
    });
    return found;
}

TEST_P(OnBothDesktops, FloatingAndOpacityAreOutOfReachWithTheReasonOnlyOnWayland)
{
    const bool onWayland = GetParam();
    // Both settings start away from being plain defaults to the test: the end of it checks that
    // the program has left exactly these values alone.
    RunningProgram program(
        {.settings = {{"floatOnTop", true}, {"windowOpacity", 0.5}}, .wayland = GetParam(), .screen = {1280, 720}});
    program.choose("Einstellungen …");
    program.choose("Bühne", "Einstellungen");
    program.awaitShown("Schriftgröße");

    // The rows of the tab and the entries of the menu, which a screen reader may meet a moment later.
    QList<ScreenReader::Element> elements;
    // All six pairs of name and window must be present in the same reading, because `elements` is
    // used for the checks below.
    ASSERT_TRUE(waitUntil([&] {
        elements = program.read();
        bool complete = true;
        for (const QString name : {"Schwebend über allen Fenstern", "Deckkraft", "Bei Bildschirmaufnahme*ausblenden"}) {
            for (const QString window : {"Einstellungen", "Velisto"})
                complete = complete && !named(elements, name, window).isEmpty();
        }
        return complete;
    }));
    for (const QString name : {"Schwebend über allen Fenstern", "Deckkraft"}) {
        for (const QString window : {"Einstellungen", "Velisto"}) {
            const QList<ScreenReader::Element> controls = named(elements, name, window);
            // Needed because `Each` also holds for an empty list.
            ASSERT_FALSE(controls.isEmpty()) << name << " in " << window;
            EXPECT_THAT(controls, testing::Each(Field(&ScreenReader::Element::enabled, !onWayland)))
                << name << " in " << window;
        }
    }
    // The reason is help on the control, and a text below the rows, which needs no pointer.
    QStringList help;
    QStringList texts;
    for (const ScreenReader::Element& element : named(elements, "*", "Einstellungen")) {
        help.append(element.description);
        texts.append(element.name);
    }
    for (const QString reason : {"nicht selbst über allen anderen halten", "die Deckkraft seines Fensters nicht"}) {
        // Compares for equality with the flag, so on X11 the reason must be absent and not merely
        // go unchecked.
        EXPECT_EQ(help.join('\n').contains(reason), onWayland) << reason;
        EXPECT_EQ(texts.join('\n').contains(reason), onWayland) << reason;
    }
    // Expected on both desktops, unlike the two reasons above.
    EXPECT_TRUE(texts.join('\n').contains("nicht vor Bildschirmaufnahmen verbergen"));

    program.choose("Beenden");
    EXPECT_EQ(program.awaitExit(), 0) << program.output();
    // Qt prints a warning with this word when a platform cannot set a window's opacity, so its
    // absence shows that the program did not try.
    EXPECT_FALSE(program.output().contains("opacity")) << program.output();
    // Values that cannot take effect on Wayland must still survive a session there.
    EXPECT_EQ(RunningProgram::setting("floatOnTop").toBool(), true);
    EXPECT_EQ(RunningProgram::setting("windowOpacity").toDouble(), 0.5);
}

TEST_P(OnBothDesktops, HotKeysThatCannotBeHeldAreExplainedOnceAndTheListStays)
{
    const bool onWayland = GetParam();
    // On X11 another program holds them all first; a Wayland desktop without the portal holds none for anyone.
    std::optional<HotKeys> theirs;
    const auto takeAll = [&] {
        QList<HotKey> all;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_R, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                  Qt::Key_B, Qt::Key_A, Qt::Key_Backspace})
            all.append({"", "", key, [] {}});
        theirs.emplace(all);
    };
    const RunningProgram program({.settings = {{"fontSize", 44}},
                                  .wayland = onWayland,
                                  .keyboard = true,
                                  .beforeStart = onWayland ? std::function<void()>() : takeAll});
    const QString why = onWayland ? PrompterModel::hotKeysOnlyInFront : PrompterModel::hotKeysTaken;
    // Escaped because `awaitShown` takes a pattern, and the sentence may contain characters with a
    // meaning in one.
    program.awaitShown(QRegularExpression::escape(why));
    if (onWayland) {
        // The main window is in front.
        program.press("ctrl+alt+Up");
        // One press takes the size from 44 to 48, so the key still works while the window is in
        // front.
        EXPECT_TRUE(waitUntil([] { return RunningProgram::setting("fontSize").toInt() == 48; }));
    }

    program.choose("Einstellungen …");
    program.choose("Bühne", "Einstellungen");
    program.awaitShown("Schriftgröße");
    program.choose("Allgemein", "Einstellungen");
    program.awaitShown("Projekt");
    const QStringList rows{"Start oder Pause",        "Auf Anfang",
                           "5 s zurück oder vor",     "Schrift größer oder kleiner",
                           "Zeitleiste aus oder ein", "Tonaufnahme an oder aus"};
    QStringList texts;
    // A screen reader may meet the rows of the tab a moment after the tab.
    EXPECT_TRUE(waitUntil([&] {
        // Each attempt starts empty, or the count below would add up the readings of several
        // attempts.
        texts.clear();
        for (const ScreenReader::Element& element : named(program.read(), "*", "Einstellungen"))
            texts.append(element.name);
        return std::ranges::all_of(rows, [&](const QString& row) { return texts.contains(row); });
    })) << texts.join('\n');
    EXPECT_EQ(texts.count(why), 1) << texts.join('\n');
}

TEST(OnTheDesktopWithItsKeys, NothingSaysTheyAreMissing)
{
    const RunningProgram program;
    program.choose("Einstellungen …");
    // The absence of the sentence proves something only once the hot key rows are there.
    program.awaitShown("Tonaufnahme an oder aus");
    const QList<ScreenReader::Element> elements = program.read();
    EXPECT_TRUE(std::ranges::none_of(
        elements, [](const ScreenReader::Element& element) { return element.name.contains("Kürzel mit Strg+Alt"); }));
}

/// Where `shot` differs from `before`.
QRect changedPart(const QImage& before, const QImage& shot)
{
    // Starts as a null rectangle, which a union ignores, and stays null if nothing differs.
    // Changes at (3, 4) and (10, 6) give a rectangle at (3, 4), 8 wide and 3 high. Both images
    // must have 32 bits per pixel, and `before` must be at least as large as `shot`, since its
    // rows are read at the same positions.
    QRect part;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* old = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (old[x] != now[x])
                part |= QRect(x, y, 1, 1);
        }
    }
    return part;
}

/// The screen once it has come to rest.
QImage steadyScreen(const RunningProgram& program)
{
    QImage shot = program.screenshot();
    // `exchange` stores the new image and returns the previous one, so the wait ends when two
    // successive screenshots are equal.
    EXPECT_TRUE(waitUntil([&] { return std::exchange(shot, program.screenshot()) == shot; }));
    return shot;
}

using Desktop = std::tuple<bool, QSize>;

class SettingsOnTheScreen : public testing::TestWithParam<Desktop> {};

std::string nameOf(const testing::TestParamInfo<Desktop>& info)
{
    // Gives names such as Wayland1000 and X11720. The height alone tells the screens apart, so a
    // further size needs a height of its own.
    return QString("%1%2")
        .arg(std::get<0>(info.param) ? "Wayland" : "X11")
        .arg(std::get<1>(info.param).height())
        .toStdString();
}

INSTANTIATE_TEST_SUITE_P(, SettingsOnTheScreen,
                         testing::Combine(testing::Values(true, false),
                                          testing::Values(QSize(1600, 1000), QSize(1280, 720))),
                         nameOf);

TEST_P(SettingsOnTheScreen, EveryTabIsWhollyOnTheScreenAndAsHighAsItsContentWhereThereIsRoom)
{
    const auto& [wayland, screen] = GetParam();
    const RunningProgram program({.wayland = wayland, .screen = screen});
    // Taken before the settings open, so that whatever differs later belongs to their window.
    const QImage desktop = wayland ? steadyScreen(program) : QImage();
    program.choose("Einstellungen …");

    QMap<QString, int> heights;
    // "Aufnahme" comes first and last, so the window is also checked when it returns to a tab
    // after showing others. The second visit overwrites the first height.
    for (const auto& [tab, control] : {std::pair{"Aufnahme", "Mikrofon"},
                                       {"Allgemein", "Projekt"},
                                       {"KI", "Adresse"},
                                       {"Bühne", "Schriftgröße"},
                                       {"OBS", "Port"},
                                       {"Aufnahme", "Mikrofon"}}) {
        program.choose(tab, "Einstellungen");
        program.awaitShown(control);
        // Once the window has come to rest.
        QRect inside;
        ASSERT_TRUE(waitUntil([&] {
            const QList<ScreenReader::Element> frames = named(program.read(), "Einstellungen", "Einstellungen");
            // `inside` starts out null, so at least two equal readings in a row are needed.
            return !frames.isEmpty() && std::exchange(inside, frames.first().place) == frames.first().place;
        }));
        if (wayland) {
            // Where it is shows only on the screen. Without its title bar, or cut off at the edge, it would be lower
            // than its inside.
            const QRect window = changedPart(desktop, steadyScreen(program));
            // The changed part includes the title bar, which the screen reader's frame does not.
            EXPECT_GT(window.height(), inside.height()) << tab;
            // The last row of a 720 high screen is 719, so the window must end at 718 or above.
            EXPECT_LT(window.bottom(), screen.height() - 1) << tab;
        } else {
            // Here the position comes from the screen reader; a top above 0 leaves a gap over the
            // content.
            EXPECT_GT(inside.top(), 0) << tab;
            EXPECT_LT(inside.bottom(), screen.height()) << tab;
        }
        heights[tab] = inside.height();
    }
    // The heights must differ between tabs; a window of one fixed height would fail here.
    EXPECT_LT(heights["Allgemein"], heights["KI"]);
    EXPECT_LT(heights["OBS"], heights["Aufnahme"]);
}

} // namespace
} // namespace velisto

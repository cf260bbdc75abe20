#include "support/RunningProgram.h"

#include <QRegularExpression>

namespace velisto {
namespace {

using testing::Field;

/// A Wayland desktop and an X11 one, of the same size.
class OnBothDesktops : public testing::TestWithParam<bool> {
public:
    static std::optional<QSize> wayland(QSize screen) { return GetParam() ? std::optional(screen) : std::nullopt; }
};

INSTANTIATE_TEST_SUITE_P(, OnBothDesktops, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wayland" : "X11"; });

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
    RunningProgram program(
        {.settings = {{"floatOnTop", true}, {"windowOpacity", 0.5}}, .wayland = wayland({1280, 720})});
    program.act("Einstellungen …");
    program.act("Bühne", "Einstellungen");
    program.awaitShown("Schriftgröße");

    // The last row of the tab, and the last entry of the menu, which may come a moment later.
    QList<ScreenReader::Element> elements;
    ASSERT_TRUE(waitUntil([&] {
        elements = program.read();
        return !named(elements, "Bei Bildschirmaufnahme*ausblenden", "Einstellungen").isEmpty()
               && !named(elements, "Bei Bildschirmaufnahme*ausblenden", "Velisto").isEmpty();
    }));
    for (const QString name : {"Schwebend über allen Fenstern", "Deckkraft"}) {
        for (const QString window : {"Einstellungen", "Velisto"}) {
            const QList<ScreenReader::Element> controls = named(elements, name, window);
            ASSERT_FALSE(controls.isEmpty()) << name << " in " << window;
            EXPECT_THAT(controls, testing::Each(Field(&ScreenReader::Element::enabled, !onWayland)))
                << name << " in " << window;
        }
    }
    QStringList help;
    for (const ScreenReader::Element& element : named(elements, "*", "Einstellungen"))
        help.append(element.description);
    for (const QString reason : {"nicht selbst über allen anderen halten", "die Deckkraft seines Fensters nicht"})
        EXPECT_EQ(help.join('\n').contains(reason), onWayland) << reason;

    program.act("Beenden");
    EXPECT_EQ(program.awaitExit(), 0);
    EXPECT_FALSE(program.output().contains("opacity")) << program.output();
    EXPECT_EQ(RunningProgram::setting("floatOnTop").toBool(), true);
    EXPECT_EQ(RunningProgram::setting("windowOpacity").toDouble(), 0.5);
}

} // namespace
} // namespace velisto

#include "base/Json.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"

#include <QRegularExpression>

namespace velisto {
namespace {

// A screen reader's actions and values do what the pointer does, and the controls then show what the program holds.
class ScreenReaderTest : public testing::Test {
public:
    ScreenReaderTest()
    {
        folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript())));
        folder.write("Hafen/velisto.json", R"({"ohneVideo": true})");
    }

    QString storedMode() const
    {
        return readJson(project + "/velisto.json").value_or(QJsonValue()).toObject().value("modus").toString();
    }

    const TestFolder folder;
    const QString project = folder / "Hafen";
};

class OnEitherDesktop : public ScreenReaderTest, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(, OnEitherDesktop, testing::Bool(),
                         [](const auto& info) { return info.param ? "Wayland" : "X11"; });

TEST_P(OnEitherDesktop, TheToolbarAndTheTimelineActOnTheProject)
{
    const bool wayland = GetParam();
    RunningProgram program({.project = project, .wayland = wayland});
    // Under Wayland no other program can size the window.
    if (!wayland)
        program.resize({1000, 700});

    program.act("Takeliste", "Toggle");
    program.awaitShown("Noch keine Takes");
    EXPECT_TRUE(RunningProgram::setting("showTakes").toBool());
    EXPECT_TRUE(program.awaitElement("Takeliste").checked);
    program.act("Takeliste", "Toggle");
    program.awaitGone("Noch keine Takes");

    program.act("Frei sprechen", "Toggle");
    program.awaitShown("Bühne, Frei sprechen");
    EXPECT_TRUE(waitUntil([&] { return storedMode() == "frei"; }));
    EXPECT_TRUE(program.awaitElement("Frei sprechen").checked);
    EXPECT_FALSE(program.awaitElement("Vom Skript lesen").checked);
    program.act("Vom Skript lesen", "Toggle");
    program.awaitShown("Bühne");
    EXPECT_TRUE(waitUntil([&] { return storedMode() == "lesen"; }));

    program.setValue("Filmzeit", 9.5);
    program.awaitShown("Filmzeit 0:09 von .*");

    program.act("Abhören", "Toggle");
    program.awaitShown("Bühne, Abhören");
    EXPECT_TRUE(program.awaitElement("Abhören").checked);
    program.act("Abhören", "Toggle");
    program.awaitGone("Bühne, Abhören");
    EXPECT_FALSE(program.awaitElement("Abhören").checked);
}

TEST_P(OnEitherDesktop, TheSettingsTabsTurnThePageAndEveryRowNamesItsControl)
{
    RunningProgram program({.project = project, .wayland = GetParam()});
    program.choose("Einstellungen …");
    program.awaitShown("Anderen Sprechertext wählen …");

    // A drop-down is named by its entry, and found by the title of its row.
    struct Row {
        QString title;
        QString entry;
    };
    // Under Wayland the opacity is out of reach, and so disabled.
    const QList<Row> stage =
        GetParam() ? QList<Row>{{"Tempo", "100 %"}} : QList<Row>{{"Tempo", "100 %"}, {"Deckkraft", "100 %"}};
    const QList<std::pair<QString, QList<Row>>> tabs{
        {"Bühne", stage},
        {"Aufnahme", {{"Mikrofon", ".*"}, {"Kamera", "Standardkamera"}, {"Form", "Kreis"}, {"Stelle", "Unten rechts"}}},
        {"KI", {{"Modell", ".*"}}}};
    for (const auto& [tab, rows] : tabs) {
        program.act(tab, "Toggle");
        for (const Row& row : rows) {
            const ScreenReader::Element control = program.awaitElement(row.title);
            EXPECT_EQ(control.title, row.title);
            EXPECT_EQ(control.role, "combo box") << row.title.toStdString();
            const QRegularExpression entry(QRegularExpression::anchoredPattern(row.entry));
            EXPECT_TRUE(entry.match(control.name).hasMatch()) << row.title.toStdString();
        }
    }
    program.awaitGone("Anderen Sprechertext wählen …");
    EXPECT_TRUE(waitUntil([] { return RunningProgram::setting("settingsTab") == "ki"; }));
}

TEST_P(OnEitherDesktop, ControlsHaveTheRolesNamesAndStatesOfWhatTheyAre)
{
    RunningProgram program({.project = project, .wayland = GetParam()});
    EXPECT_EQ(program.awaitElement("Pegel").role, "progress bar");

    // A switch in a menu is one whether it is on or off, and shows which: Qt's bridge passes on no checkable state, so
    // it is a check box.
    const auto mirrorIs = [&](bool on) {
        return waitUntil([&] {
            const QList<ScreenReader::Element> elements = program.read();
            const auto mirror = std::ranges::find(elements, QString("Spiegeln"), &ScreenReader::Element::name);
            return mirror != elements.end() && mirror->role == "check box" && mirror->checked == on && !mirror->shown;
        });
    };
    EXPECT_TRUE(mirrorIs(false));
    program.choose("Spiegeln");
    EXPECT_TRUE(waitUntil([] { return RunningProgram::setting("mirror").toBool(); }));
    EXPECT_TRUE(mirrorIs(true));

    // The divider before the take list says what it is.
    program.act("Takeliste", "Toggle");
    EXPECT_EQ(program.awaitElement("Breite der Takeliste").role, "separator");

    program.choose("Einstellungen …");
    program.awaitShown("Anderen Sprechertext wählen …");
    QList<ScreenReader::Element> elements = program.read();
    const auto window = std::ranges::find(elements, QString("Einstellungen"), &ScreenReader::Element::name);
    ASSERT_NE(window, elements.end());
    EXPECT_EQ(window->role, "dialog");
    // The path itself is named, not only its row.
    EXPECT_TRUE(std::ranges::any_of(elements, [](const ScreenReader::Element& element) {
        return element.name == "Projekt" && element.role == "text";
    }));
    // A text that is only shown refuses a write, and says so.
    EXPECT_FALSE(program.write("Projekt", "/anderswo"));
}

TEST_F(ScreenReaderTest, AWriteIntoAFieldOfTheEditorIsTaken)
{
    RunningProgram program({.project = project});
    program.choose("Sprechertext bearbeiten");
    program.awaitShown("Speichern");
    // The first section begins at 1 s; the write reaches the script, so a refusal elsewhere is no broken helper.
    EXPECT_TRUE(program.write("Ab", "2"));
    program.choose("Speichern");
    EXPECT_TRUE(waitUntil([&] {
        const auto script = Segment::load(project + "/sprechertext.json");
        return script && !script->isEmpty() && script->first().start == 2;
    })) << contentsOf(project + "/sprechertext.json").toStdString();
}

} // namespace
} // namespace velisto

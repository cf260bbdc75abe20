#include "base/Json.h"
#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"
#include "support/RunningProgram.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace velisto {
namespace {

// A user with the keyboard alone, on either desktop: what the keys press, and where Tab goes.
class KeyboardTest : public testing::TestWithParam<bool> {
public:
    KeyboardTest()
    {
        folder.write("Hafen/sprechertext.json", compactJson(listToJson(sampleScript())));
        folder.write("Hafen/velisto.json", R"({"ohneVideo": true})");
    }

    RunningProgram start() const
    {
        return RunningProgram({.project = folder / "Hafen", .wayland = GetParam(), .keyboard = true});
    }

    /// Asks the screen reader every tenth of a second until `condition` holds, since every question makes the program
    /// describe all its windows; in between it answers what the program asks of the screen reader.
    static bool askUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
    {
        const QDeadlineTimer deadline(limit);
        do {
            const QDeadlineTimer pace(std::chrono::milliseconds(100));
            static_cast<void>(waitUntil([&] { return pace.hasExpired(); }));
            if (condition())
                return true;
        } while (!deadline.hasExpired());
        return false;
    }

    /// The name of the control that has the keyboard, once the screen reader has heard of it; empty for none.
    static QString focused(const RunningProgram& program)
    {
        const QList<ScreenReader::Element> elements = program.read();
        // The window that holds the keyboard counts as focused too.
        const auto found = std::ranges::find_if(elements, [](const ScreenReader::Element& element) {
            return element.focused && element.role != "frame" && element.role != "dialog";
        });
        return found == elements.end() ? QString() : found->name;
    }

    /// Presses `key` until `name` has the keyboard. Returns what had it on the way, `name` last, each as `noted` tells.
    static QStringList pressUntil(const RunningProgram& program, const QString& key, const QString& name,
                                  const std::function<QString(const QString&)>& noted = {})
    {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(name));
        QStringList passed;
        QString before = focused(program);
        for (int presses = 0; presses < 150; ++presses) {
            program.press(key);
            QString now;
            // The screen reader hears of the new focus a moment later; two controls of one name may follow each other,
            // so after a second the same name counts as the next control. Some control always has the keyboard, so
            // none yet means that the program has not said which.
            const auto moved = [&] {
                now = focused(program);
                return !now.isEmpty() && now != before;
            };
            if (!askUntil(moved, std::chrono::seconds(1)) && now.isEmpty())
                static_cast<void>(askUntil(
                    [&] {
                        now = focused(program);
                        return !now.isEmpty();
                    },
                    std::chrono::seconds(10)));
            passed.append(noted ? noted(now) : now);
            if (pattern.match(now).hasMatch())
                return passed;
            before = now;
        }
        ADD_FAILURE() << "Never reached " << name.toStdString() << " on the way " << passed.join(" | ").toStdString();
        return passed;
    }

    /// `count` sections, more than a list makes at a time.
    void writeSections(int count) const
    {
        Script sections;
        for (int number = 1; number <= count; ++number)
            sections.append({"Teil " + QString::number(number), 5.0 * number, 5.0 * number + 4, "Satz."});
        folder.write("Hafen/sprechertext.json", compactJson(listToJson(sections)));
    }

    static ScreenReader::Element elementOf(const RunningProgram& program, const QString& name)
    {
        const QList<ScreenReader::Element> elements = program.read();
        const auto found = std::ranges::find(elements, name, &ScreenReader::Element::name);
        return found == elements.end() ? ScreenReader::Element() : *found;
    }

    /// The top of the control that has the keyboard, where a text box has its caret, lies in the list `list`.
    static bool isInView(const RunningProgram& program, const QString& list)
    {
        const QList<ScreenReader::Element> elements = program.read();
        const auto focus = std::ranges::find_if(elements, [](const auto& element) {
            return element.focused && element.role != "frame" && element.role != "dialog";
        });
        if (focus == elements.end())
            return false;
        constexpr int firstLine = 16;
        const QRect top(focus->place.topLeft(),
                        QSize(focus->place.width(), std::min(firstLine, focus->place.height())));
        return elementOf(program, list).place.contains(top);
    }

    const TestFolder folder;
};

// On Weston the screen reader hears of no focus, so Tab cannot be followed there.
INSTANTIATE_TEST_SUITE_P(, KeyboardTest, testing::Values(false), [](const auto&) { return "X11"; });

TEST_P(KeyboardTest, SpacePressesTheControlReachedWithTabAndElseRunsTheFilm)
{
    RunningProgram program = start();
    program.awaitShown("Start");
    pressUntil(program, "Tab", "Takeliste");
    program.press("space");
    program.awaitShown("Noch keine Takes");
    EXPECT_TRUE(RunningProgram::setting("showTakes").toBool());
    program.press("Return");
    program.awaitGone("Noch keine Takes");
    program.awaitShown("Start"); // The film stood still all the while.

    program.press("Escape");
    program.press("space");
    program.awaitShown("Pause");
    program.press("space");
    program.awaitShown("Start");
}

TEST_P(KeyboardTest, TheSettingsTabsTurnWithTheKeysAndTheirControlsTakeSpaceAndReturn)
{
    RunningProgram program = start();
    program.awaitShown("Start");
    program.press("ctrl+comma");
    program.awaitShown("Anderen Sprechertext wählen …");
    const QList<ScreenReader::Element> elements = program.read();
    const auto window = std::ranges::find(elements, QString("Einstellungen"), &ScreenReader::Element::name);
    ASSERT_NE(window, elements.end());
    EXPECT_EQ(window->role, "dialog");

    // Tab stops at the shown tab, the arrows choose another, and Tab goes on into it.
    EXPECT_EQ(pressUntil(program, "Tab", "Allgemein").size(), 1);
    program.press("Right");
    EXPECT_TRUE(waitUntil([] { return RunningProgram::setting("settingsTab") == "buehne"; }));
    EXPECT_EQ(focused(program), "Bühne");
    const QStringList way = pressUntil(program, "Tab", "Text spiegeln.*");
    EXPECT_FALSE(way.contains("Allgemein"));
    program.press("space");
    EXPECT_TRUE(waitUntil([] { return RunningProgram::setting("mirror").toBool(); }));
    program.press("Return");
    EXPECT_TRUE(waitUntil([] { return !RunningProgram::setting("mirror").toBool(); }));

    const QList<std::pair<QString, QString>> turns{
        {"ctrl+Next", "aufnahme"}, {"ctrl+Tab", "obs"}, {"ctrl+shift+Tab", "aufnahme"}, {"ctrl+Prior", "buehne"}};
    for (const auto& [keys, tab] : turns) {
        program.press(keys);
        EXPECT_TRUE(waitUntil([&] { return RunningProgram::setting("settingsTab") == tab; })) << keys.toStdString();
    }
    program.press("Escape");
    program.awaitGone("Anderen Sprechertext wählen …");
    program.awaitShown("Start");
}

TEST_P(KeyboardTest, FTenAndAltWithALetterOpenTheMenus)
{
    RunningProgram program = start();
    program.awaitShown("Start");
    program.press("F10");
    program.awaitShown("Neues Projekt …");
    program.press("Escape");
    program.awaitGone("Neues Projekt …");
    program.press("alt+f");
    program.awaitShown("Alle nach vorne bringen");
    // A letter chooses the item that it marks, and that closes the menu.
    program.press("a");
    program.awaitGone("Alle nach vorne bringen");
}

TEST_P(KeyboardTest, TabReachesEveryControlOfAListeningRowBeforeTheFilmTime)
{
    RunningProgram program = start();
    program.press("ctrl+3");
    program.awaitShown("Bühne, Abhören");
    const QStringList way = pressUntil(program, "Tab", "Filmzeit");
    const auto at = [&](const QString& name) { return way.indexOf(name); };
    EXPECT_GE(at("Text ändern"), 0) << way.join(" | ").toStdString();
    EXPECT_GE(at("Neu aufnehmen"), 0) << way.join(" | ").toStdString();
    EXPECT_LT(at("Text ändern"), at("Neu aufnehmen"));
    EXPECT_LT(at("Neu aufnehmen"), at("Filmzeit"));
}

TEST_P(KeyboardTest, TheListeningRowsScrollToTheControlThatTheKeyboardEnters)
{
    writeSections(12);
    RunningProgram program = start();
    program.press("ctrl+3");
    program.awaitShown("Bühne, Abhören");
    // Through every row, so that the list rests at its end; then into it again from above, at its first row.
    pressUntil(program, "Tab", "Filmzeit");
    pressUntil(program, "Tab", "Text ändern");
    EXPECT_TRUE(waitUntil([&] { return isInView(program, "Abschnitte"); }));
    // From below, with the list at its top, at the last row.
    pressUntil(program, "shift+Tab", "Filmzeit");
    pressUntil(program, "shift+Tab", "Neu aufnehmen");
    EXPECT_TRUE(waitUntil([&] { return isInView(program, "Abschnitte"); }));
}

TEST_P(KeyboardTest, TabReachesTheFieldsOfEverySectionOfTheEditorInEveryRoundInOrder)
{
    constexpr int count = 5;
    writeSections(count);
    RunningProgram program = start();
    program.awaitShown("Start");
    program.press("ctrl+e");
    program.awaitShown("Speichern");
    pressUntil(program, "Tab", "Speichern");

    // The keyboard in a text box selects its section.
    const auto section = [&](const QString& focusedName) {
        if (focusedName != "Text")
            return focusedName;
        // The section hears of the keyboard a moment after the screen reader does.
        QString name = "?";
        static_cast<void>(askUntil(
            [&] {
                const QList<ScreenReader::Element> elements = program.read();
                const auto selected =
                    std::ranges::find(elements, QString("ausgewählt"), &ScreenReader::Element::description);
                if (selected != elements.end())
                    name = selected->name.section(',', 0, 0);
                return selected != elements.end();
            },
            std::chrono::seconds(5)));
        return name;
    };
    const auto sectionsOf = [](QStringList way) {
        way.removeIf([](const QString& stop) { return !stop.startsWith("Abschnitt Teil"); });
        return way;
    };
    QStringList inOrder;
    for (int number = 1; number <= count; ++number)
        inOrder.append("Abschnitt Teil " + QString::number(number));
    QStringList backwards = inOrder;
    std::ranges::reverse(backwards);
    // A round after Tab has gone through the list once, with the last cards in view; and one back.
    const QStringList round = pressUntil(program, "Tab", "Speichern", section);
    EXPECT_EQ(sectionsOf(round), inOrder) << round.join(" | ").toStdString();
    // The list's own stop before its cards has its name.
    EXPECT_EQ(round.indexOf("Abschnitte") + 1, round.indexOf("Szene")) << round.join(" | ").toStdString();
    const QStringList way = pressUntil(program, "shift+Tab", "Speichern", section);
    EXPECT_EQ(sectionsOf(way), backwards) << way.join(" | ").toStdString();
}

TEST_P(KeyboardTest, TheKeyboardStaysWithTheLektoratsCardsAndTheirEditAreaIsInViewAndInOrder)
{
    writeSections(5);
    const LoopbackOllama ollama;
    RunningProgram program(
        {.project = folder / "Hafen",
         .settings = {{"ai.ollamaURL", ollama.url().toString()}, {"ai.ollamaModel", LoopbackOllama::model}},
         .keyboard = true});
    program.awaitShown("Start");
    program.press("ctrl+l");
    program.awaitShown(".* 5 Vorschläge");

    // Accepting moves on to the next card; rejecting stays on the card.
    pressUntil(program, "Tab", "Übernehmen");
    program.press("space");
    EXPECT_TRUE(waitUntil([&] { return focused(program) == "Von Hand anpassen"; })) << focused(program).toStdString();
    program.press("Tab");
    EXPECT_TRUE(waitUntil([&] { return focused(program) == "Verwerfen"; })) << focused(program).toStdString();
    program.press("space");
    EXPECT_TRUE(waitUntil([&] { return focused(program) == "Übernehmen"; })) << focused(program).toStdString();
    EXPECT_TRUE(isInView(program, "Abschnitte"));

    // The edit area opens in view, and Tab goes through it before it leaves the card.
    pressUntil(program, "Tab", "Von Hand anpassen");
    program.press("Return");
    EXPECT_TRUE(waitUntil([&] { return focused(program).startsWith("Neuer Text für"); }))
        << focused(program).toStdString();
    EXPECT_TRUE(waitUntil([&] { return isInView(program, "Abschnitte"); }));
    const QStringList way = pressUntil(program, "Tab", "Von Hand anpassen");
    ASSERT_GE(way.size(), 3);
    EXPECT_EQ(way.mid(0, 2), QStringList({"Abbrechen", "Übernehmen"})) << way.join(" | ").toStdString();
    // Escape closes the edit area, and the keyboard is back on its button.
    program.press("shift+Tab");
    program.press("Escape");
    EXPECT_TRUE(waitUntil([&] { return focused(program) == "Von Hand anpassen"; })) << focused(program).toStdString();
}

TEST_P(KeyboardTest, AfterADialogTheKeyboardIsBackOnTheControlThatOpenedIt)
{
    RunningProgram program = start();
    program.awaitShown("Start");
    program.press("ctrl+comma");
    program.awaitShown("Anderen Sprechertext wählen …");
    pressUntil(program, "Tab", "Anderen Sprechertext wählen …");
    for (int round = 0; round < 2; ++round) {
        program.press("space");
        program.awaitShown("Öffnen");
        program.press("Escape");
        program.awaitGone("Öffnen");
        EXPECT_TRUE(waitUntil([&] { return focused(program) == "Anderen Sprechertext wählen …"; }))
            << focused(program).toStdString();
        EXPECT_EQ(program.activeTitle(), "Einstellungen");
    }
    program.press("Escape");
    program.awaitGone("Anderen Sprechertext wählen …");
    program.awaitShown("Start"); // Neither Space started the film.
}

/// On both desktops: what the keys do in an open menu or list, seen in the film that must not move.
class KeysOfOpenPopups : public KeyboardTest {};

INSTANTIATE_TEST_SUITE_P(, KeysOfOpenPopups, testing::Bool(),
                         [](const auto& info) { return info.param ? "Wayland" : "X11"; });

TEST_P(KeysOfOpenPopups, TheArrowsWalkTheOpenMenusAndLeaveTheFilmWhereItIs)
{
    RunningProgram program = start();
    // On Weston the screen reader sees no menu open, only the film.
    const bool seesMenus = !GetParam();
    const auto awaitShown = [&](const QString& name) {
        if (seesMenus)
            program.awaitShown(name);
    };
    const auto awaitGone = [&](const QString& name) {
        if (seesMenus)
            program.awaitGone(name);
    };
    program.awaitShown("Filmzeit 0:00 von .*");
    program.press("F10");
    awaitShown("Neues Projekt …");
    // To "Bearbeiten", onto an item and on to "Darstellung", then back to "Bearbeiten" and to "Datei".
    program.press("Right");
    program.press("Down");
    program.press("Right");
    awaitShown("Takeliste einblenden");
    program.press("Left");
    awaitGone("Takeliste einblenden");
    program.press("Left");
    awaitShown("Neues Projekt …");
    program.press("Escape");
    program.press("Escape");
    awaitGone("Neues Projekt …");
    program.press("alt+w");
    awaitShown("Auf Anfang");
    program.press("Left");
    awaitShown("Takeliste einblenden");
    program.press("Escape");
    program.press("Escape");
    awaitGone("Takeliste einblenden");

    // Only now does → move the film, by 5 s.
    program.awaitShown("Filmzeit 0:00 von .*");
    program.press("Right");
    program.awaitShown("Filmzeit 0:05 von .*");
}

TEST_P(KeysOfOpenPopups, SpaceInAnOpenDropDownIsTheListsAndStartsNoFilm)
{
    RunningProgram program = start();
    program.awaitShown("Start");
    program.press("ctrl+comma");
    program.awaitShown("Anderen Sprechertext wählen …");
    program.press("Tab");
    program.press("Right");
    EXPECT_TRUE(waitUntil([] { return RunningProgram::setting("settingsTab") == "buehne"; }));
    // From the tab to the tempo: the font size and the mirroring come first.
    constexpr int toTempo = 3;
    for (int press = 0; press < toTempo; ++press)
        program.press("Tab");
    if (!GetParam()) {
        EXPECT_TRUE(waitUntil([&] { return focused(program) == "100 %"; })) << focused(program).toStdString();
    }
    program.press("space");
    program.awaitShown("120 %");
    // Space again stays in the list; Return chooses the entry that ↓ went to.
    program.press("space");
    program.press("Down");
    program.press("Return");
    EXPECT_TRUE(waitUntil([] { return RunningProgram::setting("rate").toDouble() > 1; }));
    program.press("Escape");
    program.awaitGone("Anderen Sprechertext wählen …");
    program.awaitShown("Start");
    EXPECT_FALSE(std::ranges::any_of(program.read(), [](const auto& element) { return element.name == "Pause"; }));
}

} // namespace
} // namespace velisto

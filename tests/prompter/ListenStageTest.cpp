/*
 * Tries out the stage on which the assembled recording is heard, section by section. The fixture
 * writes takes to disk and lets the model assemble them before the stage is shown, and after a
 * change the tests wait for finished() before they read the result. Rows are found by section name
 * and start time, and what is done in them is checked in the model, the player or the recorder.
 */
#include "prompter/listen/ListenStage.h"

#include "prompter/listen/FassungRow.h"
#include "support/ListeningFixture.h"
#include "support/Views.h"
#include "widgets/LazyList.h"
#include "widgets/Picker.h"
#include "widgets/TextFields.h"

#include <QTest>

namespace velisto {
namespace {

using namespace testing;

class ListeningStage : public ListeningFixture {
protected:
    void SetUp() override
    {
        // The takes must be on disk before listening starts, as the assembly is made from them.
        writeTakes();
        ASSERT_TRUE(listen());
        showView(stage);
    }

    QWidget& row(const QString& name) const { return named<FassungRow>(stage, name); }

    ListenStage stage{model};
};

TEST_F(ListeningStage, ShowsAndChoosesTheTakeOfEachSection)
{
    QWidget& first = row("Anfang, 0:01");
    EXPECT_EQ(named<Picker>(first, "Aufnahme").currentText(), "Neueste (14.03. 10:00:00)");
    EXPECT_THAT(shownTexts(row("Schluss, 0:12")), Contains("Keine Aufnahme"));
    EXPECT_TRUE(named(stage, "Ton exportieren …").isEnabled());
    EXPECT_FALSE(named(stage, "Film exportieren …").isEnabled());
    EXPECT_FALSE(named(stage, "Videoton leise darunter").isEnabled());
    EXPECT_FALSE(findNamed(stage, "Mit Kopfbild"));

    choose(first, "Aufnahme", "14.03. 09:26:50");
    // Until the voice has it, the row keeps the choice, also when it becomes the row that is heard, and says so.
    fassung.seek(1);
    // Second 1 is the start of the first section, so its row is now the one being heard.
    ASSERT_EQ(fassung.playingRow(), 0);
    EXPECT_EQ(named<Picker>(first, "Aufnahme").currentText(), "14.03. 09:26:50");
    EXPECT_THAT(shownTexts(first), Contains("Kommt gleich in die Fassung …"));
    ASSERT_TRUE(finished());
    // The pick changes only with the finished assembly; until then the row alone holds the choice.
    EXPECT_EQ(fassung.rows()[0].pick, olderTake);
    EXPECT_EQ(named<Picker>(first, "Aufnahme").currentText(), "14.03. 09:26:50");
    EXPECT_THAT(shownTexts(first), Not(Contains("Kommt gleich in die Fassung …")));
    choose(first, "Aufnahme", "Neueste (14.03. 10:00:00)");
    ASSERT_TRUE(finished());
    EXPECT_EQ(fassung.rows()[0].pick, newerTake);
}

TEST_F(ListeningStage, PlaysAndRetakesFromARow)
{
    click(stage, "0:12.0");
    EXPECT_TRUE(fassung.player.isPlaying());
    // Playing begins half a second ahead of the section: 12.0 - 0.5.
    EXPECT_EQ(fassung.time(), 11.5);

    click(row("Mitte, 0:06"), "Neu aufnehmen");
    EXPECT_TRUE(model.recorder.isOn());
    EXPECT_EQ(model.retakeName, "Mitte");
}

TEST_F(ListeningStage, ATextIsKeptByReturnOrLeavingAndDroppedByEscape)
{
    // Opens the editor and replaces the whole text, but leaves the editor open, so that the caller
    // decides how it ends.
    const auto type = [this](const char* text) -> QWidget& {
        click(row("Mitte, 0:06"), "Text ändern");
        auto& editor = named<TextArea>(stage, "Text von Mitte");
        editor.selectAll();
        QTest::keyClicks(&editor, text);
        EXPECT_TRUE(model.typing());
        return editor;
    };
    QTest::keyClick(&type("Eins"), Qt::Key_Return);
    EXPECT_EQ(model.segments()[1].text, "Eins");
    QTest::keyClick(&type("Zwei"), Qt::Key_Escape);
    EXPECT_EQ(model.segments()[1].text, "Eins");
    EXPECT_FALSE(model.typing());

    type("Drei");
    // A new assembly in the middle of typing must not take the editor or its text away.
    fassung.refresh(model);
    ASSERT_TRUE(finished());
    // Hiding the stage counts as leaving the field, which keeps the text just as Return does.
    stage.hide();
    EXPECT_EQ(model.segments()[1].text, "Drei");
    EXPECT_FALSE(model.typing());
}

TEST_F(ListeningStage, ExplainsAnEmptyListAndARefusedRetake)
{
    model.editing = true;
    // The row gives the model's own reason, so the two cannot drift apart.
    EXPECT_THAT(shownTexts(stage), Contains("Neu aufnehmen geht gerade nicht: " + model.retakeBlocker()));
    EXPECT_FALSE(named(stage, "Neu aufnehmen").isEnabled());

    model.mode = PrompterMode::frei;
    ASSERT_TRUE(finished());
    EXPECT_THAT(shownTexts(stage), Contains("Noch nichts zum Abhören"));
    EXPECT_THAT(shownTexts(stage).filter("Neu aufnehmen"), IsEmpty());
}

TEST_F(ListeningStage, BuildsOnlyTheRowsInViewAndFollowsTheOneThatIsHeard)
{
    Script script;
    // Sections begin every 0.1 s, so the one with index 305 starts at 30.5 and is named "Abschnitt
    // 306".
    for (int i = 0; i < 1000; ++i)
        script.append({"", i * 0.1, i * 0.1 + 0.09, "Text"});
    model.segments = script;
    ASSERT_TRUE(finished());
    // A row for each of the 1000 sections would be far too many widgets; only those near the view
    // may exist.
    EXPECT_LT(stage.findChildren<FassungRow*>().size(), 20);

    click(row("Abschnitt 1, 0:00"), "Text ändern");
    QTest::keyClicks(&named(stage, "Text von Abschnitt 1"), " mehr");
    model.seek(30.5);
    const QWidget* view = named<LazyList>(stage, "Abschnitte").viewport();
    EXPECT_TRUE(waitUntil([&] {
        // The row may not be built yet, hence the check for null. Once there, its middle must lie
        // within a pixel of the middle of the view.
        const QWidget* heard = findNamed(stage, "Abschnitt 306, 0:30");
        return heard && std::abs(heard->geometry().center().y() - view->rect().center().y()) <= 1;
    }));
    // The draft in the first row outlasts the jump of some 300 rows.
    EXPECT_EQ(named<TextArea>(stage, "Text von Abschnitt 1").text(), "Text mehr");
}

} // namespace
} // namespace velisto

/*
 * Follows the review of a script in its view, from the running request through accepting,
 * discarding and rewriting suggestions to writing them into the script. The server behind the
 * fixture answers or hangs, the model runs the review, and the tests find the cards by accessible
 * name. The tests with long scripts check that drafts, keyboard focus and text heights survive the
 * scrolling of the list. The last one puts the view into the whole window.
 */
#include "prompter/lektorat/LektoratView.h"

#include "prompter/PrompterView.h"
#include "prompter/lektorat/DiffText.h"
#include "support/LektoratFixture.h"
#include "support/Views.h"
#include "widgets/Button.h"
#include "widgets/LazyList.h"
#include "widgets/TextFields.h"

#include <QScrollBar>
#include <QTest>

namespace velisto {
namespace {

using testing::Contains;
using testing::IsSupersetOf;

class LektoratViewTest : public LektoratFixture {
protected:
    void SetUp() override { showView(view, {760, 800}); }

    // The name holds the times and, once decided, the state as well, so a lookup needs the wording
    // of that moment.
    QWidget& card(const QString& title) { return named(view, "Abschnitt " + title); }

    LektoratView view{model};
};

TEST_F(LektoratViewTest, ShowsTheProgressAndTheRunsOwnProviderUntilItIsCancelled)
{
    // Without an answer the run stays open, so progress and waiting cards can be read at leisure.
    server.on("/api/chat", LoopbackServer::Reply::hang());
    model.startLektorat();
    // The provider changes in mid-run, yet the view must go on naming the one the run began with.
    model.aiProvider = AIProvider::claude;
    // The limit of 64 is the length of the section times the tempo: 4 s at 16 characters a second.
    EXPECT_THAT(shownTexts(view), IsSupersetOf({"Sprechertext", "Lokal über Ollama · lektor:7b", "0 von 3 Abschnitten",
                                                "ANFANG", "0:01.0–0:05.0", "39/64 Zeichen, passt", "wartet …"}));
    EXPECT_FALSE(named(view, "Alle übernehmen").isEnabled() || named(view, "Übernehmen").isEnabled());

    click(view, "Abbrechen");
    EXPECT_THAT(shownTexts(view), IsSupersetOf({"Tempo 16.0 Zeichen/s · 0 Vorschläge", "kein Vorschlag"}));

    click(view, "Schließen ohne Änderungen");
    model.startLektorat();
    // The same the other way round: this run began with Claude, and without a key it ends by
    // itself.
    model.aiProvider = AIProvider::ollama;
    ASSERT_TRUE(waitUntil([&] { return !model.lektoratRunning(); }));
    EXPECT_THAT(shownTexts(view), Contains("Text und Standbilder gehen an Anthropic (USA)."));
    // The error stands once for the run and once for each of the three sections.
    EXPECT_EQ(shownTexts(view).count(AIError::noKey().description), 1 + 3);
}

TEST_F(LektoratViewTest, WritesBackWhatWasAcceptedOrWrittenByHand)
{
    runLektorat();
    EXPECT_FALSE(named(view, "0 in den Sprechertext schreiben").isEnabled());
    click(card("Anfang, 0:01 bis 0:05"), "Verwerfen");
    // Accepting the lot passes over a section that was already discarded, which leaves two to
    // write.
    click(view, "Alle übernehmen");
    EXPECT_FALSE(named(card("Anfang, 0:01 bis 0:05, verworfen"), "Verwerfen").isEnabled());
    // The description reads the new text, then a label and the inserted words. The suggestion
    // itself begins with "Neu:", which is why the word comes twice at the end.
    EXPECT_EQ(named(card("Schluss, 0:12 bis 0:16, übernommen"), "Neu").accessibleDescription(),
              "Neu: Am Abend wird das Wasser wieder still. Neu: Neu:");

    QWidget& middle = card("Mitte, 0:06 bis 0:10, übernommen");
    click(middle, "Von Hand anpassen");
    QTest::keyClicks(QApplication::focusWidget(), " Nein.");
    // Escape drops the words typed so far; they are missing from the text that is written below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(findNamed(view, "Neuer Text für Mitte"));

    click(middle, "Von Hand anpassen");
    QTest::keyClicks(&named(view, "Neuer Text für Mitte"), " <b>Und & Oder</b>");
    // Tags count as the plain characters they are. The section also lasts 4 s, so its limit is 64
    // again, and 3 over it is still called tight.
    EXPECT_TRUE(findNamed(middle, "Länge 67 von 64 Zeichen, knapp"));
    click(middle, "Übernehmen");
    const QString written = "Neu: Die Kräne heben, was die Nacht gebracht hat. <b>Und & Oder</b>";
    EXPECT_EQ(named<QTextEdit>(middle, "Neu").toPlainText(), written);
    // This text has no full stop of its own, so one is put between it and the list of insertions.
    EXPECT_EQ(named(middle, "Neu").accessibleDescription(), written + ". Neu: Neu:, <b>Und & Oder</b>");

    click(view, "2 in den Sprechertext schreiben");
    // The discarded section keeps its old text, while the one adapted by hand gets exactly what
    // was typed.
    EXPECT_EQ(model.segments()[0], sampleScript()[0]);
    EXPECT_EQ(model.segments()[1].text, written);
}

TEST_F(LektoratViewTest, ADraftOutlastsArrivingBatchesAndScrollingToTheEndOfALongScript)
{
    ASSERT_TRUE(model.commit(numberedScript(60), model.fileURL()));
    model.startLektorat();
    // Not the first card, which the list always keeps.
    click(card("s2, 0:10 bis 0:19"), "Von Hand anpassen");
    QTest::keyClicks(QApplication::focusWidget(), " Entwurf");
    const QString draft = named<TextArea>(view, "Neuer Text für s2").text();
    ASSERT_TRUE(draft.endsWith("hat. Entwurf"));
    // The batches arrive while the editor is open, and none may overwrite the draft.
    ASSERT_TRUE(waitUntil([&] { return !model.lektoratRunning(); }));

    auto& list = named<LazyList>(view, "Abschnitte");
    // The focus leaves the editor before the list scrolls, and the draft's card can no longer be
    // found at the far end.
    list.setFocus();
    list.verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    EXPECT_TRUE(list.viewport()->rect().contains(card("s60, 9:50 bis 9:59").geometry()));
    EXPECT_FALSE(findNamed(view, "Abschnitt s2, 0:10 bis 0:19"));

    list.verticalScrollBar()->triggerAction(QScrollBar::SliderToMinimum);
    EXPECT_EQ(named<TextArea>(view, "Neuer Text für s2").text(), draft);
}

TEST_F(LektoratViewTest, TheTabKeyWalksThroughEveryCardAndKeepsItInView)
{
    ASSERT_TRUE(model.commit(numberedScript(12), model.fileURL()));
    // A window this low shows only a small part of the list, so moving the focus has to scroll.
    view.resize(520, 260);
    runLektorat();
    const QWidget* viewport = named<LazyList>(view, "Abschnitte").viewport();

    // Three stops to a card make 36 presses for 12 cards, and the last one must land on the final
    // button.
    for (int presses = 0; presses < 12 * 3; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        ASSERT_TRUE(viewport->isAncestorOf(QApplication::focusWidget())) << presses;
        // Lying inside the list is not enough: a widget scrolled out of view would have an empty
        // visible region.
        ASSERT_FALSE(QApplication::focusWidget()->visibleRegion().isEmpty()) << presses;
    }
    EXPECT_TRUE(named(card("s12, 1:50 bis 1:59"), "Übernehmen").hasFocus());
}

TEST_F(LektoratViewTest, CardsThatShowAnotherSectionShowItsWholeTextAtEveryWidth)
{
    ASSERT_TRUE(model.commit(numberedScript(40), model.fileURL()));
    runLektorat();
    auto& list = named<LazyList>(view, "Abschnitte");
    const auto expectWholeTexts = [&](int width) {
        // The maximum is read anew in each round, since it can change as cards are laid out.
        for (QScrollBar* bar = list.verticalScrollBar(); bar->value() < bar->maximum();) {
            bar->setValue(bar->value() + 300);
            settle();
            for (const DiffText* text : list.viewport()->findChildren<DiffText*>()) {
                if (!text->isVisible())
                    continue;
                // Three signs that a text is complete: it is broken at the width it is shown in,
                // its height fits that width, and nothing is left to scroll.
                ASSERT_EQ(text->document()->pageSize().width(), text->viewport()->width()) << width;
                ASSERT_EQ(text->heightForWidth(text->width()), text->height()) << width;
                ASSERT_EQ(text->verticalScrollBar()->maximum(), 0) << width;
            }
        }
    };
    expectWholeTexts(view.width());
    view.resize(520, 800);
    // Without the way back to the top the loop would find the bar at its end and check nothing.
    list.verticalScrollBar()->setValue(0);
    expectWholeTexts(view.width());
}

TEST(LektoratInTheWindow, TakesThePlaceOfTheStageAndHoldsTheKeyboardWhileItIsOpen)
{
    LektoratRig rig;
    PrompterView window(rig.model);
    showView(window);

    rig.runLektorat();
    EXPECT_TRUE(named(window, "Abschnitte").hasFocus());
    // While the review is open the model counts as being typed into, and closing it must take that
    // back.
    EXPECT_TRUE(rig.model.typing());

    click(window, "Schließen ohne Änderungen");
    EXPECT_FALSE(findNamed(window, "Lektorat"));
    EXPECT_FALSE(rig.model.typing());
}

} // namespace
} // namespace velisto

/*
 * Works the section editor as a user would, with keys, clicks and focus, and looks up its widgets
 * by name. The view edits a draft; the tests compare that draft, the film time in the model and,
 * after saving, the file. Each test of the fixture calls open() before anything else, because the
 * view does not exist until then. The last test needs only a TimeField and its accessibility
 * interface.
 */
#include "prompter/editor/EditorView.h"

#include "prompter/editor/SectionCard.h"
#include "prompter/editor/SectionList.h"
#include "prompter/editor/TimeField.h"
#include "support/ModelFixture.h"
#include "support/Views.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

namespace velisto {
namespace {

// A card is named after its title and times, so these names stop matching as soon as a test
// changes the times of the section.
const QString firstCard = "Abschnitt Anfang, 0:01 bis 0:05";
const QString secondCard = "Abschnitt Mitte, 0:06 bis 0:10";

/// Section n runs from 10 n to 10 n + 5 s, and the texts differ in height.
Script longScript(int count)
{
    Script script;
    for (int n = 0; n < count; ++n) {
        // The text has n % 7 lines before the last one, so from one to seven lines in all.
        script.append({.szene = "S" + QString::number(n),
                       .start = 10.0 * n,
                       .ende = 10.0 * n + 5,
                       .text = QString("Zeile\n").repeated(n % 7) + "Ende"});
    }
    return script;
}

class Editor : public ModelFixture {
protected:
    void open(const Script& script, double filmTime = 0, QSize size = {900, 700})
    {
        openProjectWith(script);
        // The film is moved before the view is created, so that the editor opens at this time.
        model.seek(filmTime);
        model.beginEditing();
        showView(view.emplace(model), size);
    }

    template <typename Widget = QWidget>
    Widget& inCard(const QString& card, const QString& name)
    {
        // Every card has fields of the same names, so the search starts at the card and not at the
        // view.
        return named<Widget>(named(*view, card), name);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Sent to the window, so the key goes the way a real one does, through shortcuts and to
        // the widget with the focus.
        QTest::keyClick(view->windowHandle(), key, modifiers);
        settle();
    }

    void enter(TimeField& field, const QString& text)
    {
        field.setFocus();
        // Selecting first makes the typed text replace the old one. Nothing is committed here; a
        // test that wants that presses Return itself.
        field.selectAll();
        QTest::keyClicks(&field, text);
    }

    const Script& sections() { return view->draft().sections(); }
    SectionList& list() { return *view->findChild<SectionList*>(); }
    static bool isWhollyInView(const QWidget* widget)
    {
        // The visible region equals the whole rectangle only if no edge is scrolled out of sight.
        // A widget that was not found counts as not in view.
        return widget && widget->visibleRegion().boundingRect() == widget->rect();
    }

    // Optional, so that it can be made after the project is open and closed in the middle of a
    // test while the model lives on.
    std::optional<EditorView> view;
};

TEST_F(Editor, CtrlSSavesATimeThatIsStillBeingTyped)
{
    open(sampleScript());
    enter(inCard<TimeField>(secondCard, "Bis"), "11,5");

    press(Qt::Key_S, Qt::ControlModifier);

    EXPECT_FALSE(model.editing());
    // Read back from the file: saving has to take in "11,5" although Return was never pressed.
    EXPECT_EQ(Segment::load(model.fileURL())->at(1).ende, 11.5);
}

TEST_F(Editor, TimeFieldsTakeCommaOrPointAndDropWhatIsNoNumber)
{
    open({{.szene = "A", .start = 1.25, .ende = 5, .text = "a"}});
    auto& field = named<TimeField>(*view, "Ab");
    field.setFocus();
    // The field shows fewer decimals than the section has, so committing what it shows would turn
    // 1.25 into a rounded time.
    press(Qt::Key_Return);
    EXPECT_EQ(sections()[0].start, 1.25) << "an untouched time is not rounded";

    // The cases share one field and build on each other: "3,04" is rounded to 3, and each entry
    // after it is refused and leaves that 3 in place.
    const std::tuple<const char*, double, const char*> cases[] = {{"2,5", 2.5, "2,5"}, {"1.5", 1.5, "1,5"},
                                                                  {"3,04", 3, "3"},    {"bald", 3, "3"},
                                                                  {"nan", 3, "3"},     {"1e308", 3, "3"}};
    for (const auto& [typed, seconds, shown] : cases) {
        enter(field, typed);
        press(Qt::Key_Return);
        EXPECT_EQ(sections()[0].start, seconds) << typed;
        EXPECT_EQ(field.text(), shown);
    }
}

TEST_F(Editor, ATextBoxSelectsItsSectionAndHoldsTheKeyboardUntilTheEditorCloses)
{
    open(sampleScript());
    EXPECT_FALSE(model.typing());

    inCard(secondCard, "Text").setFocus();
    EXPECT_TRUE(model.typing());
    // Focus alone selects the second section and takes the film to its start at 6 s.
    EXPECT_EQ(model.clock.time(), 6);

    model.seek(7.5);
    // The shortcut sets the start of the selected section to the film time, and does so while the
    // text box has the focus.
    press(Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(sections()[1].start, 7.5);

    // The box still has the focus when the view goes away, so closing must give the keyboard back.
    view.reset();
    EXPECT_FALSE(model.typing());
}

TEST_F(Editor, UndoTakesBackTypingAndEditsInTheOrderInWhichTheyWereMade)
{
    open(sampleScript());
    auto& text = inCard<TextArea>(firstCard, "Text");
    text.setFocus();
    QTest::keyClicks(&text, "a");
    // A copy, because sections() refers to the draft, which changes with the next step.
    const Script typed = sections();
    click(inCard(secondCard, "Abschnitt löschen"));
    const Script shortened = sections();
    QTest::keyClicks(&text, "b");

    // The three steps go back in turn: first "b", then the deletion, and "a" stays. Redo then
    // deletes the section again.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sections(), shortened);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sections(), typed);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sections(), shortened);
}

TEST_F(Editor, AnUncommittedTimeMovesWithItsSection)
{
    open(sampleScript());
    enter(inCard<TimeField>(secondCard, "Bis"), "11");

    click(inCard(secondCard, "Nach oben"));

    // The card is found under its new end time, so the move has taken in the typed 11 and not
    // thrown it away.
    EXPECT_EQ(inCard<TimeField>("Abschnitt Mitte, 0:06 bis 0:11", "Bis").text(), "11");
    EXPECT_EQ(sections()[1], sampleScript()[0]);
}

TEST_F(Editor, DeletingTheLastCardWhileTypingInItSelectsNothingAndLeavesTheFilm)
{
    open(sampleScript().first(2));
    inCard(secondCard, "Text").setFocus();

    click(inCard(secondCard, "Abschnitt löschen"));

    EXPECT_FALSE(named(*view, "Ab hier").isEnabled());
    // One section has to remain, so the only card left cannot be deleted. "Ab hier" needs a
    // selection, and there is none now.
    EXPECT_FALSE(inCard(firstCard, "Abschnitt löschen").isEnabled());
    EXPECT_FALSE(model.typing());
    EXPECT_EQ(model.clock.time(), 6);
}

TEST_F(Editor, ALongScriptOpensAtTheFilmTimeWithOnlyAFewCards)
{
    open(longScript(1000), 6001);
    // Section 600 runs from 6000 to 6005 s, so 6001 lies within it, and 6000 s reads as 100:00.
    EXPECT_TRUE(isWhollyInView(findNamed(*view, "Abschnitt S600, 100:00 bis 100:05")));

    view->draft().select(6);
    EXPECT_TRUE(waitUntil([&] { return isWhollyInView(findNamed(*view, "Abschnitt S6, 1:00 bis 1:05")); }));
    // Of 1000 sections only those near the visible part may have a visible card. Hidden ones are
    // not counted.
    EXPECT_LT(std::ranges::count_if(view->findChildren<SectionCard*>(), &QWidget::isVisible), 10);
}

TEST_F(Editor, CardsMoveEvenlyWhileScrollingUpThroughUnseenOnes)
{
    open(longScript(100), 900);
    constexpr int step = 60;
    for (int i = 0; i < 40; ++i) {
        const auto cards = view->findChildren<SectionCard*>();
        // Takes a card whose top is in the upper 400 pixels, so that it is still in the window
        // after moving down by 60.
        const QWidget* card =
            *std::ranges::find_if(cards, [](auto* c) { return c->isVisible() && c->y() >= 0 && c->y() < 400; });
        const int before = card->y();
        list().verticalScrollBar()->setValue(list().verticalScrollBar()->value() - step);
        settle();
        // Cards above come into view for the first time and may be taller or shorter than assumed.
        // Putting that right must not shift the visible ones: each step moves them by exactly 60
        // pixels.
        ASSERT_EQ(card->y(), before + step) << i;
    }
}

TEST_F(Editor, TabGoesThroughAllCardsInOrderAndKeepsTheKeyboardInView)
{
    open(longScript(8), 0, {520, 260});
    QList<qsizetype> visited;
    // The window is too small for all cards, so the focus has to pull the list along. The limit of
    // 100 ends the loop if the last button is never reached.
    for (int presses = 0; presses < 100 && view->focusWidget()->accessibleName() != "Abschnitt anhängen"; ++presses) {
        press(Qt::Key_Tab);
        EXPECT_FALSE(view->focusWidget()->visibleRegion().isEmpty()) << presses;
        // Typing is true only in a text box, so each section is noted once, however many other
        // stops its card has.
        if (model.typing())
            visited.append(*view->draft().selected());
    }
    EXPECT_THAT(visited, testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

TEST(TimeFieldTest, WhatAScreenReaderWritesCountsAtOnceAndWhatIsNoNumberIsRefused)
{
    TimeField field("Ab");
    field.showSeconds(5);
    QList<double> committed;
    QObject::connect(&field, &TimeField::committed, [&](double seconds) { committed.append(seconds); });
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&field);
    ASSERT_TRUE(reader && reader->editableTextInterface());

    // Text set this way comes without any key press or Return, so the field has to commit it
    // straight away.
    reader->editableTextInterface()->replaceText(0, static_cast<int>(field.text().size()), "8");
    EXPECT_EQ(committed, QList<double>{8});
    // No number, so the field goes back to 8, and the last committed value is still 8.
    reader->setText(QAccessible::Value, "zwölf");
    EXPECT_EQ(field.text(), "8");
    EXPECT_EQ(committed.last(), 8);
}

} // namespace
} // namespace velisto

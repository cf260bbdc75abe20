/*
 * Exercises the list of takes beside the prompter: selection, editing in place, keys, menus,
 * accessibility and following the film. Takes go into the model's book, by addTake() or by a
 * direct edit, and the sidebar shows them in order of time. The selection lives in the model as
 * the ID of a take, not as a row, which is why it can outlast changes to the book and even the
 * sidebar. Mouse tests work on the list's viewport, whose coordinates the row rectangles use.
 */
#include "prompter/takes/TakesSidebar.h"

#include "prompter/takes/TakeList.h"
#include "support/FreeTakes.h"
#include "support/Views.h"
#include "widgets/TextFields.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>

namespace velisto {

namespace {

using testing::Contains;
using testing::ElementsAre;

class TakesSidebarTest : public FreeTakesFixture {
protected:
    TakesSidebarTest() { showView(sidebar, {300, 500}); }

    TakeList& list() const { return named<TakeList>(sidebar, "Takes"); }
    QPoint middleOf(int row) const { return list().visualRect(list().model()->index(row, 0)).center(); }
    void clickRow(int row) const { QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, middleOf(row)); }

    /// The entries of a row's context menu, disabled ones in brackets.
    QStringList menuOf(int row) const
    {
        // Sent to the viewport, as Qt does for a scrolling view. The menu is read as soon as
        // sendEvent() returns, so the list must open it without blocking.
        QContextMenuEvent event(QContextMenuEvent::Mouse, middleOf(row), {});
        QApplication::sendEvent(list().viewport(), &event);
        return openMenu();
    }

    /// The entries of the menu that the list has opened, which then goes.
    QStringList openMenu() const
    {
        // Taking ownership deletes the menu on return. Otherwise the next search could find this
        // old menu instead of a new one. Separators have no text and come out as empty entries.
        const std::unique_ptr<QMenu> menu(list().findChild<QMenu*>());
        if (!menu)
            return {};
        QStringList entries;
        // As the entries read: without the marks of their mnemonics.
        for (const QAction* action : menu->actions())
            entries.append(action->isEnabled() ? action->iconText() : '[' + action->iconText() + ']');
        return entries;
    }

    void playAt(double time)
    {
        // The seek comes first, so that the tick passes the new time on, and settle() then lets
        // the list react to it.
        model.seek(time);
        model.tick();
        settle();
    }

    TakesSidebar sidebar{model};
};

} // namespace

TEST_F(TakesSidebarTest, WithoutTakesThereIsOnlyThePlaceholder)
{
    EXPECT_THAT(shownTexts(sidebar), testing::IsSupersetOf({"Noch keine Takes", "0 Takes"}));
    EXPECT_FALSE(named(sidebar, "Als Sprechertext übernehmen …").isEnabled());
    EXPECT_FALSE(named(sidebar, "Weitere Aktionen").isEnabled());

    addTake(0, 1, "eins");
    // With a take present the placeholder is gone, and the count, now in the singular, is the one
    // text left.
    EXPECT_THAT(shownTexts(sidebar), ElementsAre("1 Take"));
    click(sidebar, "Als Sprechertext übernehmen …");
    EXPECT_EQ(panels.requests.size(), 1);
}

TEST_F(TakesSidebarTest, TheSelectedTakesTextIsEditedInPlace)
{
    addTake(0, 1, "eins");
    const QUuid second = addTake(1, 2, "zwei");
    clickRow(1);
    EXPECT_EQ(model.selectedTakeID(), second);

    // A copy of the recognised words with their times, taken before typing so it can be compared
    // at the end.
    const QList<TimedWord> heard = take(second).woerter;
    ASSERT_FALSE(heard.isEmpty());
    auto& field = named<TextArea>(sidebar, "Text des Takes");
    field.setFocus();
    EXPECT_TRUE(model.typing());
    QTest::keyClick(&field, Qt::Key_End);
    for (const char letter : {'!', '?'}) {
        QTest::keyClick(&field, letter);
        settle();
    }
    // Storing takes a while, so the file is waited for. The words are dropped once the text
    // differs from what was heard, and come back when the two letters are deleted again.
    EXPECT_TRUE(waitUntil([&] { return stored().takes[1].text == "zwei!?"; }));
    EXPECT_TRUE(take(second).woerter.isEmpty());
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_TRUE(waitUntil([&] { return stored().takes[1].woerter == heard; })) << "typed back as it was heard";

    sidebar.hide();
    EXPECT_FALSE(model.typing());
}

TEST_F(TakesSidebarTest, TheSelectionStaysWithItsTakeWhileTheBookChanges)
{
    const QUuid first = addTake(1, 2, "eins");
    const QUuid second = addTake(2, 3, "zwei");
    clickRow(1);
    // This take starts earliest and goes to the top, which moves the selected one from row 1 to
    // row 2.
    addTake(0, 1, "null");
    EXPECT_EQ(list().currentIndex().row(), 2);
    EXPECT_EQ(model.selectedTakeID(), second);

    QTest::keyClick(&list(), Qt::Key_Up);
    EXPECT_EQ(model.selectedTakeID(), first);

    // A second sidebar on the same model must take over the selection, not reset it.
    const TakesSidebar reopened(model);
    EXPECT_EQ(model.selectedTakeID(), first);
}

TEST_F(TakesSidebarTest, KeysPlayAndDeleteOnlyASelectedTake)
{
    addTake(0, 1, "eins");
    addTake(1, 2, "zwei");
    // Key events start out accepted, so without a selection the list has to ignore this one
    // actively for it to reach others. The cast is needed to call event() directly, which QObject
    // declares public.
    QKeyEvent unused(QEvent::KeyPress, Qt::Key_Return, {});
    static_cast<QObject&>(list()).event(&unused);
    EXPECT_FALSE(unused.isAccepted());
    QTest::keyClick(&list(), Qt::Key_Backspace);
    EXPECT_EQ(model.book().takes.size(), 2);

    clickRow(0);
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return model.clipPlayer.isPlaying(); }));
    // Two keys delete two takes after a single click, so the first deletion has to select the take
    // that remains. Each of them leaves its own step to undo.
    QTest::keyClick(&list(), Qt::Key_Backspace);
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_TRUE(model.book().takes.isEmpty());
    EXPECT_EQ(model.takeUndo.count(), 2);
}

TEST_F(TakesSidebarTest, TheRowUnderThePointerOffersItsButtonsAndItsMenu)
{
    addTake(0, 1, "eins");
    const QUuid second = addTake(1, 2, "zwei");
    EXPECT_THAT(menuOf(0), ElementsAre("Anhören", "Film an diese Stelle", "", "Neu aufnehmen",
                                       "Mit dem nächsten Take zusammenführen", "Text neu erkennen", "", "Löschen"));
    // The last take has no successor to merge with, so the entry is there but disabled.
    EXPECT_THAT(menuOf(1), Contains("[Mit dem nächsten Take zusammenführen]"));

    // The move goes to the window, so that the list notices the pointer as it would a real one.
    // The position is therefore converted from the viewport to the sidebar.
    QTest::mouseMove(sidebar.windowHandle(), list().viewport()->mapTo(&sidebar, middleOf(1)));
    click(sidebar, "Take löschen (Rücktaste)");
    EXPECT_FALSE(model.book().find(second));
    EXPECT_FALSE(findNamed(sidebar, "Take anhören (Return)"));
}

TEST_F(TakesSidebarTest, AScreenReaderMeetsEachTakeWithItsActions)
{
    addTake(65, 72, "Guten");
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&list())->child(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QAccessible::Name), "Take 1, 1:05 bis 1:12, Guten, 1 Wort");
    // Merging is missing here because there is just one take, and separators are not listed as
    // actions.
    EXPECT_THAT(row->actionInterface()->actionNames(),
                ElementsAre("Anhören", "Film an diese Stelle", "Neu aufnehmen", "Text neu erkennen", "Löschen"));
    row->actionInterface()->doAction("Film an diese Stelle");
    EXPECT_EQ(model.clock.time(), 65);
}

TEST_F(TakesSidebarTest, FollowsTheFilmOnlyWhileItPlaysAndNobodyTypes)
{
    model.book.edit([](TakeBook& book) {
        for (int second = 0; second < 100; ++second)
            book.takes.append({.start = 1.0 * second, .ende = second + 1.0, .text = "Text"});
    });
    const auto isScrolling = [this] {
        const auto animations = list().findChildren<QPropertyAnimation*>();
        // A running property animation under the list is taken as the sign that it scrolls.
        return std::ranges::count(animations, QAbstractAnimation::Running, &QAbstractAnimation::state) > 0;
    };
    playAt(30.5);
    EXPECT_FALSE(isScrolling());

    model.togglePlay();
    playAt(50.5);
    // Take 50 lasts from 50 s to 51 s, so 50.5 s must bring its row to the centre. The animation
    // has to be over too, or the position read next would still change.
    ASSERT_TRUE(waitUntil([&] { return middleOf(50) == list().viewport()->rect().center() && !isScrolling(); }));

    const int position = list().verticalScrollBar()->value();
    model.selectedTakeID = model.book().takes[0].id;
    // The book changes as well, far below the visible rows. Neither that nor the film's progress
    // may move the list while the text field has the focus.
    model.deleteTake(model.book().takes.last().id);
    named(sidebar, "Text des Takes").setFocus();
    playAt(80.5);
    EXPECT_FALSE(isScrolling());
    EXPECT_EQ(list().verticalScrollBar()->value(), position);
}

TEST_F(TakesSidebarTest, ALongBookFollowsTheFilmToItsLastTakeOnceThatIsLaidOut)
{
    constexpr int count = 1000;
    model.book.edit([](TakeBook& book) {
        for (int second = 0; second < count; ++second)
            book.takes.append({.start = 1.0 * second, .ende = second + 1.0, .text = "Text"});
        // Neither a word without end nor a long text costs more than the three lines that show of it.
        book.takes[count - 2].text = QString(199'999, 'w');
        book.takes[count - 1].text = QString("Ein langer Text. ").repeated(2000);
    });
    model.togglePlay();
    // 999.5 s lies in the middle of the last take, which runs from 999 s to 1000 s.
    playAt(count - 0.5);
    const auto rowOf = [&](int row) { return list().visualRect(list().model()->index(row, 0)); };
    // The whole row must be inside the viewport, not just its upper edge. This is waited for
    // because the rows may not all be laid out yet.
    ASSERT_TRUE(waitUntil([&] { return list().viewport()->rect().contains(rowOf(count - 1)); }));
    // Three lines each.
    EXPECT_EQ(rowOf(count - 1).height(), rowOf(count - 2).height());
    EXPECT_GT(rowOf(count - 1).height(), rowOf(count - 3).height());
}

TEST_F(TakesSidebarTest, ShiftFTenOpensTheMenuOfTheSelectedTake)
{
    addTake(0, 1, "eins");
    addTake(1, 2, "zwei");
    clickRow(1);
    // menuOf() has deleted its menu by the time the key is pressed, so openMenu() below can find
    // only the one that the keyboard opened.
    const QStringList byMouse = menuOf(1);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(openMenu(), byMouse);
}

} // namespace velisto

/*
 * Presses the shortcuts and triggers the entries of the menu bar, then reads the model to see what
 * came of it. The fixture joins the main window and its commands to one model and opens a project
 * without video. Keys can be sent to a second window too, which shows who gets them: the focused
 * field, slider or list, or else the film. Pending events are settled before an entry is read or a
 * key is sent.
 */
#include "prompter/PrompterView.h"
#include "prompter/menus/PrompterCommands.h"
#include "support/ModelFixture.h"
#include "support/Views.h"
#include "widgets/Button.h"
#include "widgets/Layouts.h"
#include "widgets/Slider.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace velisto {

using testing::ElementsAre;

class MenuBar : public ModelFixture {
public:
    MenuBar()
    {
        view.setMenuBar(new PrompterCommands(model, {}));
        openProjectWith(sampleScript(), "Hafen & Kai");
        model.withoutVideo = true;
        showView(view);
    }

    // Looks an entry up by its object name, not its text, because the text changes with the state.
    // The name must exist, as the result is used unchecked.
    QAction& item(const QString& name) const
    {
        settle();
        return *view.menuBar()->findChild<QAction*>(name);
    }

    QList<QAction*> entriesOf(const QString& title) const
    {
        const QList<QMenu*> menus = view.menuBar()->findChildren<QMenu*>();
        QMenu* submenu = *std::ranges::find(menus, title, &QMenu::title);
        // Announces the menu as if it were being opened, so that entries made or ticked at that
        // moment are up to date.
        emit submenu->aboutToShow();
        return submenu->actions();
    }

    // The keys go to the native window and not to a widget, so they pass through the shortcut
    // handling as real ones do.
    static void press(QWidget& window, const QKeySequence& keys)
    {
        settle();
        QTest::keySequence(window.windowHandle(), keys);
    }

    PrompterView view{model};
};

TEST_F(MenuBar, KeysActInEveryWindowButATextFieldKeepsItsOwn)
{
    QWidget other;
    auto* field = new QLineEdit(&other);
    showView(other);

    field->setFocus();
    press(other, Qt::Key_Space);
    press(other, Qt::Key_Right);
    press(other, Qt::CTRL | Qt::Key_Plus);
    // The blank was typed into the field, and neither the film nor the font size has moved.
    EXPECT_EQ(field->text(), " ");
    EXPECT_EQ(model.clock.time(), 0);
    EXPECT_EQ(model.fontSize(), 48);

    // With no field in focus the same keys reach the film: Right moves it on by 5 s and Space
    // starts it.
    field->clearFocus();
    press(other, Qt::Key_Right);
    press(other, Qt::Key_Space);
    EXPECT_EQ(model.clock.time(), 5);
    EXPECT_EQ(item("spaceBar").text(), "Pause");
}

TEST_F(MenuBar, TheArrowKeysMoveTheFocusedSliderOrListAndOtherwiseTheFilm)
{
    QWidget other;
    auto* slider = new Slider("Pegel", 0, 1, 0.1);
    auto* list = new QListWidget;
    list->addItems({"eins", "zwei", "drei"});
    auto* button = new Button("Knopf");
    other.setLayout(column({slider, list, button}));
    showView(other);
    QSignalSpy commits(slider, &Slider::committed);

    QTest::mouseClick(slider, Qt::LeftButton, {}, slider->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), slider);
    slider->setNumber(0.5);
    // The click and the setup may have committed values already; only those of the keys are to be
    // counted.
    commits.clear();
    // Each key starts from the value the last one left: 0.5 + 0.1 = 0.6, then the end at 1.0, one
    // step back to 0.9, and the start at 0.
    for (const auto& [key, expected] :
         {std::pair{Qt::Key_Right, 0.6}, {Qt::Key_End, 1.0}, {Qt::Key_PageDown, 0.9}, {Qt::Key_Home, 0.0}}) {
        press(other, key);
        EXPECT_NEAR(slider->number(), expected, 1e-9) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(commits.size(), 4); // Each is saved as the end of a drag is.
    EXPECT_EQ(model.clock.time(), 0);
    press(other, Qt::CTRL | Qt::Key_Plus);
    EXPECT_EQ(model.fontSize(), 48);

    list->setFocus();
    list->setCurrentRow(0);
    press(other, Qt::Key_Down);
    press(other, Qt::Key_Right);
    // Down has moved the row by one, while Right changed neither the row nor the film.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(model.clock.time(), 0);

    button->setFocus();
    // A button has no use for the arrow keys, so they fall through to the film.
    press(other, Qt::Key_Right);
    EXPECT_EQ(model.clock.time(), 5);
}

TEST_F(MenuBar, ThereIsAlwaysOneModeOrListening)
{
    // Reading, free takes and listening, in this order; exactly one of them may be ticked.
    const auto ticks = [&] {
        return std::array{item("lesen").isChecked(), item("frei").isChecked(), item("listening").isChecked()};
    };
    item("lesen").trigger();
    EXPECT_THAT(ticks(), ElementsAre(true, false, false));
    // Listening takes the tick from the mode, and choosing a mode takes it back.
    press(view, Qt::CTRL | Qt::Key_3);
    EXPECT_THAT(ticks(), ElementsAre(false, false, true));
    press(view, Qt::CTRL | Qt::Key_2);
    EXPECT_THAT(ticks(), ElementsAre(false, true, false));
    EXPECT_EQ(item("spaceBar").text(), "Take starten");
}

TEST_F(MenuBar, NothingThatChangesProjectOrScriptIsOfferedUnderTheEditor)
{
    model.book = {{{.start = 1, .ende = 2, .text = "Hallo"}}};
    press(view, Qt::CTRL | Qt::Key_E);
    ASSERT_TRUE(model.editing());
    for (const char* name : {"newProject", "open", "openVideo", "openScript", "importText", "reload", "adoptAsScript",
                             "frei", "listening", "retakeSection", "startLektorat"})
        EXPECT_FALSE(item(name).isEnabled()) << name;
    // Exporting only reads the text, so it stays on offer while the editor is open.
    EXPECT_TRUE(item("exportText").isEnabled());
}

TEST_F(MenuBar, UndoBringsBackADeletedTake)
{
    model.book = {{{.start = 1, .ende = 2, .text = "Hallo", .status = FreeTake::Status::fertig}}};
    // The ID is taken from the book, as the take was built without naming one.
    model.deleteTakeUndoably(model.book().takes.first().id);
    press(view, Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(model.book().takes.size(), 1);
}

TEST_F(MenuBar, SubmenusShowTheStateOfTheMoment)
{
    model.opacity = 0.75;
    // The third entry stands for 0.75, and its tick must follow the value just set.
    EXPECT_TRUE(entriesOf("Deckkraft")[2]->isChecked());
    entriesOf("Tempo der eigenen Uhr").first()->trigger();
    EXPECT_EQ(model.rate(), 0.8);

    // Opening another project turns the first one into an entry among the recent ones.
    openProjectWith({}, "Anderes");
    QAction* earlier = entriesOf("Zuletzt benutzt").last();
    // A single ampersand in a menu text would mark a shortcut letter, so it is doubled there; the
    // window title shows it once.
    EXPECT_TRUE(earlier->text().startsWith("Hafen && Kai – "));
    earlier->trigger();
    EXPECT_EQ(model.windowTitle(), "Hafen & Kai");
}

} // namespace velisto

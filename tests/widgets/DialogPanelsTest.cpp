/*
 * Plays the user of modal dialogs. A panel's call returns only when its dialog closes, so each
 * test first queues its steps with `user` and then makes the call; the steps run from timers
 * inside the dialog's own event loop. A step can open a second dialog on top, such as the question
 * before replacing a file, and the next step then acts on that one.
 */
#include "widgets/DialogPanels.h"

#include "support/Views.h"

#include <QTest>

namespace velisto {
namespace {

using Step = std::function<void(QWidget& dialog)>;

/// Types a path over the proposed name and presses Return.
Step types(const QString& text)
{
    return [text](QWidget& dialog) {
        // The name that Qt's own file dialog gives its input field. A native dialog of the
        // platform would have no such child.
        auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        dialog.activateWindow();
        field->setFocus();
        field->selectAll();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

Step presses(Qt::Key key)
{
    // The key goes to whatever has the focus, so these steps also test where a dialog puts it.
    return [key](QWidget& dialog) { QTest::keyClick(dialog.focusWidget(), key); };
}

Step clicks(const QString& title)
{
    return [title](QWidget& dialog) {
        const auto buttons = dialog.findChildren<QPushButton*>();
        const auto button = std::ranges::find(buttons, title, &QPushButton::text);
        ASSERT_NE(button, buttons.end()) << title;
        click(**button);
    };
}

class DialogPanelsTest : public testing::Test {
protected:
    /// Each step runs on the topmost dialog, once the one before has returned or has opened another dialog.
    void user(QList<Step> steps, const QWidget* busyDialog = nullptr)
    {
        if (steps.isEmpty())
            return;
        // The timer belongs to `m_context`, so a step still waiting when the test ends is dropped
        // with it.
        QTimer::singleShot(0, &m_context, [=, this] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Tries again while no dialog is open, or while the step before is still at work on
            // this one, as when it waits for the window to become active. If that step has opened
            // another dialog, the next goes ahead there.
            if (!dialog || (dialog == busyDialog && m_stepsRunning > 0))
                return user(steps, busyDialog);
            // Queued before the step runs, because a step that opens a dialog returns only once
            // that is closed. A step queued afterwards would come too late to close it.
            user(steps.mid(1), dialog);
            ++m_stepsRunning;
            steps.first()(*dialog);
            --m_stepsRunning;
        });
    }

    const TestFolder folder;
    DialogPanels panels;

private:
    QObject m_context;
    int m_stepsRunning = 0;
};

TEST_F(DialogPanelsTest, OnePanelTakesAFileOrAFolderAndHandsTheKeyboardBackToThePrompter)
{
    QWidget prompter;
    prompter.setObjectName("prompter");
    showView(prompter);
    QWidget video;
    showView(video);
    const QString film = folder.write("Projekt/film.MOV", "");
    const PanelRequest request{.startFolder = folder.path(), .kinds = {FileKind::json, FileKind::audiovisual}};

    user({types(film)});
    EXPECT_EQ(panels.chooseFileOrFolder(request), film);
    user({types(folder / "Projekt")});
    EXPECT_EQ(panels.chooseFileOrFolder(request), folder / "Projekt");
    user({clicks("Diesen Ordner öffnen")});
    EXPECT_EQ(panels.chooseFileOrFolder(request), folder.path());
    // Two steps in one dialog: a folder is no answer when a file is wanted, so the first only goes
    // into it.
    user({types("Projekt"), types("film.MOV")});
    EXPECT_EQ(panels.chooseFile(request), film);
    user({clicks("Abbrechen")});
    EXPECT_EQ(panels.chooseFolder({}), std::nullopt);

    // The video window was shown last, yet the keyboard must go to the prompter.
    EXPECT_TRUE(waitUntil([&] { return prompter.isActiveWindow(); }));
}

TEST_F(DialogPanelsTest, TheSavePanelAddsTheExtensionAndAsksBeforeReplacing)
{
    const QString taken = folder.write("alt.json", "[]");
    const PanelRequest request{.proposedName = "neu.json", .startFolder = folder.path(), .kinds = {FileKind::json}};

    user({clicks("Speichern")});
    EXPECT_EQ(panels.chooseTarget(request), folder / "neu.json");
    // The ".2" must not pass for an extension, so ".json" is still added.
    user({types("Teil 1.2")});
    EXPECT_EQ(panels.chooseTarget(request), folder / "Teil 1.2.json");
    // "alt" becomes alt.json, which exists. Return on the question declines, and the panel stays
    // open for another name.
    user({types("alt"), presses(Qt::Key_Return), types("frei")});
    EXPECT_EQ(panels.chooseTarget(request), folder / "frei.json");
    user({types("alt"), clicks("Ersetzen")});
    EXPECT_EQ(panels.chooseTarget(request), taken);
}

TEST_F(DialogPanelsTest, ASavePanelWithoutKindsNamesAFolderThatMayExist)
{
    folder.write("Alt/notiz", "");
    const PanelRequest request{.confirmButton = "Anlegen", .proposedName = "Neu", .startFolder = folder.path()};

    user({clicks("Anlegen")});
    EXPECT_EQ(panels.chooseTarget(request), folder / "Neu");
    // An existing folder is accepted without a question, so one step is enough.
    user({types("Alt")});
    EXPECT_EQ(panels.chooseTarget(request), folder / "Alt");
    // With a slash at the end the folder is entered instead of chosen, and the next name lies
    // inside it.
    user({types("Alt/"), types("Innen")});
    EXPECT_EQ(panels.chooseTarget(request), folder / "Alt/Innen");
}

TEST_F(DialogPanelsTest, ReturnConfirmsAnAlertUnlessThatLosesWork)
{
    // Each case is whether the alert is destructive, the key, and the expected answer. Return
    // gives yes only in the first.
    const std::tuple<bool, Qt::Key, bool> cases[] = {
        {false, Qt::Key_Return, true}, {false, Qt::Key_Escape, false}, {true, Qt::Key_Return, false}};
    for (const auto& [destructive, key, confirmed] : cases) {
        user({presses(key)});
        EXPECT_EQ(panels.confirm({"Frage?", "Folge.", {"Ja", "Nein"}, destructive}), confirmed);
    }
}

TEST_F(DialogPanelsTest, AnAlertThatCameUpOnItsOwnTakesNoKeyUntilTheUserMovesToAButton)
{
    // Not destructive, so Return would confirm it at once if the last flag did not mark it as
    // unasked.
    const Alert unasked{"Frage?", "Folge.", {"Laden", "Später"}, false, true};
    // Space and Return meant for something else press nothing: the alert is still open for the click.
    user({presses(Qt::Key_Space), presses(Qt::Key_Return), clicks("Später")});
    EXPECT_FALSE(panels.confirm(unasked));
    user({presses(Qt::Key_Space), presses(Qt::Key_Return), clicks("Laden")});
    EXPECT_TRUE(panels.confirm(unasked));
    // Once Tab has reached a button, Return presses it.
    user({presses(Qt::Key_Space), presses(Qt::Key_Tab), presses(Qt::Key_Return)});
    // The Space before Tab does nothing, and the first Tab lands on "Laden", so the answer is yes.
    EXPECT_TRUE(panels.confirm(unasked));
}

} // namespace
} // namespace velisto

#include "settings/SettingsView.h"

#include "settings/PathLabel.h"

#include "support/LoopbackOBS.h"
#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"
#include "support/Views.h"
#include "widgets/Slider.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTest>

namespace velisto {

using testing::Contains;
using testing::Not;

class SettingsWindow : public ModelFixture {
public:
    SettingsWindow() { model.ollamaURL = ollama.url().toString(); }

    void open(const QString& tab)
    {
        showView(view);
        click(view, tab);
    }

    // Selecting everything first makes the typed text replace the old. Real key events are sent
    // because setText would not count as editing by the user: QLineEdit emits textEdited only for
    // the latter.
    void type(const QString& field, const QString& text)
    {
        auto& edit = named<QLineEdit>(view, field);
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    // Destroyed after the view but before the model, which belongs to the base class.
    LoopbackOllama ollama;
    SettingsView view{model};
};

TEST_F(SettingsWindow, FollowsTheHeightOfItsTabAndOpensWithoutAFocusedField)
{
    open("Bühne");
    settle();
    // Taken after settle(), and used twice below: the KI tab must be taller, and coming back must
    // restore exactly this size.
    const QSize stage = view.size();
    EXPECT_EQ(store.read<QString>("settingsTab"), "buehne");

    click(view, "KI");
    // Gives a field the focus on purpose, so that reopening the window has something to forget.
    named<QLineEdit>(view, "Adresse").setFocus();
    EXPECT_EQ(view.width(), 500);
    EXPECT_GT(view.height(), stage.height());

    view.close();
    view.show();
    // The window itself holding the focus means that none of its fields does.
    EXPECT_EQ(view.focusWidget(), &view);
    click(view, "Bühne");
    settle();
    EXPECT_EQ(view.size(), stage);
}

TEST_F(SettingsWindow, EscapeClosesTheOpenListThenTheEditedFieldThenTheWindow)
{
    open("Aufnahme");
    auto& camera = named<QComboBox>(view, "Kamera");
    camera.showPopup();
    ASSERT_TRUE(waitUntil([&] { return camera.view()->isVisible(); }));
    // Sent to the list of the popup, not to the window. The window must not react to the same key,
    // which the check after settle() confirms.
    QTest::keyClick(camera.view(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !camera.view()->isVisible(); }));
    settle();
    ASSERT_TRUE(view.isVisible());
    view.activateWindow(); // The screen of the tests gives it back to no window.
    // hasFocus() is true only in an active window, so the check of the address field below depends
    // on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    click(view, "KI");
    auto& address = named<QLineEdit>(view, "Adresse");
    address.setFocus();
    ASSERT_TRUE(address.hasFocus());
    // The first Escape only takes the focus from the field; the second one, sent to the window,
    // closes it.
    QTest::keyClick(&address, Qt::Key_Escape);
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(address.hasFocus());

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(SettingsWindow, ChoosingACornerDropsTheHeadsOwnPlace)
{
    // Coordinates of its own put the head in no corner, which the list shows as "Eigene Stelle".
    model.camera.head = {.shape = HeadShape::hochformat, .x = 0.3, .y = 0.6};
    open("Aufnahme");
    EXPECT_EQ(named<QComboBox>(view, "Stelle").currentText(), "Eigene Stelle");

    choose(view, "Stelle", "Oben links");
    QTest::keyClick(&named<Slider>(view, "Größe des Kopfbilds"), Qt::Key_End);
    // The expected layout names no x and y, so the comparison also proves that 0.3 and 0.6 are
    // gone. The End key has moved the slider to its upper limit, 0.9, shown as "90 %".
    EXPECT_EQ(model.camera.head(), (HeadLayout{HeadShape::hochformat, HeadCorner::obenLinks, 0.9}));
    EXPECT_THAT(shownTexts(view), Contains("90 %"));
}

TEST_F(SettingsWindow, NothingCanBeSwappedUnderAnOpenEditorOrLektorat)
{
    openProjectWith(sampleScript());
    model.beginEditing();
    open("Allgemein");
    EXPECT_FALSE(named(view, "Anderen Sprechertext wählen …").isEnabled());

    // Editing has to end first, so that the second check rests on the Lektorat alone.
    model.endEditing();
    model.lektorat = LektoratSession(LektoratSession::Source::script, {}, Segment::calmPace);
    click(view, "Aufnahme");
    EXPECT_FALSE(named(view, "Ordner wählen …").isEnabled());
}

TEST_F(SettingsWindow, ThePasswordIsWrittenOnlyWhenChangedAndConnectsEvenIfThatFails)
{
    LoopbackOBS obs;
    obs.wantsPassword = true;
    open("OBS");
    // An entry that the user never touches in the window. Connecting must leave it as it is, even
    // though the connection fails.
    secrets.secrets[Keychain::obsAccount] = "war nicht lesbar";
    type("Adresse", "127.0.0.1");
    type("Port", QString::number(obs.port()));

    click(view, "Verbinden");
    ASSERT_TRUE(waitUntil([&] { return model.obs.state().kind == OBSClient::State::failed; }));
    EXPECT_EQ(secrets.secrets[Keychain::obsAccount], "war nicht lesbar");

    // The keyring now refuses the typed password, but the connection must use it all the same, and
    // both messages have to be shown together.
    secrets.refusesChanges = true;
    type("Passwort", LoopbackOBS::password);
    click(view, "Verbinden");
    ASSERT_TRUE(waitUntil([&] { return !model.obs.inputs().isEmpty(); }));
    EXPECT_THAT(shownTexts(view), testing::IsSupersetOf({"Mit OBS verbunden", "Der Schlüsselbund ist gesperrt."}));
    EXPECT_EQ(named<QComboBox>(view, "Medienquelle").currentText(), "Film");

    // Nothing is typed again before the next click, so the password must still count as changed
    // after the refused attempt.
    secrets.refusesChanges = false;
    click(view, "Neu verbinden");
    EXPECT_EQ(secrets.secrets[Keychain::obsAccount], LoopbackOBS::password);
}

TEST_F(SettingsWindow, AKeyCountsAsSavedOnlyWhenTheKeyringHasIt)
{
    open("KI");
    // Lets the list of models arrive first, so that it can't come in between the steps below.
    ASSERT_TRUE(waitUntil([&] { return !model.ollamaModels().isEmpty(); }));
    choose(view, "KI", "Claude (Anthropic API)");

    secrets.refusesChanges = true;
    type("API-Schlüssel", "sk-geheim");
    click(view, "Im Schlüsselbund speichern");
    EXPECT_THAT(shownTexts(view),
                testing::AllOf(Contains("Der Schlüsselbund ist gesperrt."), Not(Contains("gespeichert"))));

    secrets.refusesChanges = false;
    // Plants the result of an earlier check, which saving a key has to clear.
    model.aiCheck = "✗ " + AIError::noKey().description;
    click(view, "Im Schlüsselbund speichern");
    EXPECT_THAT(shownTexts(view), Contains("gespeichert"));
    EXPECT_EQ(model.aiCheck(), ""); // It spoke of the key before.
    EXPECT_EQ(secrets.secrets[Keychain::anthropicAccount], "sk-geheim");
    EXPECT_EQ(named<QLineEdit>(view, "API-Schlüssel").text(), "");

    click(view, "Schlüssel löschen");
    // The key saved above was the only entry, so deleting it must leave the keyring empty.
    EXPECT_TRUE(secrets.secrets.isEmpty());
}

TEST_F(SettingsWindow, AStoredKeysHintIsShownWhole)
{
    for (const char* account : {Keychain::anthropicAccount, Keychain::falAccount, Keychain::elevenLabsAccount})
        secrets.secrets[account] = "sk-alt";
    // The keys are stored and the provider is chosen before the window opens, so the fields are
    // first shown in this state.
    model.aiProvider = AIProvider::claude;
    open("KI");
    for (const QString field : {"API-Schlüssel", "fal-Schlüssel", "ElevenLabs-Schlüssel"}) {
        const auto& key = named<QLineEdit>(view, field);
        EXPECT_TRUE(key.placeholderText().startsWith("gespeichert")) << field.toStdString();
        // QLineEdit keeps its initStyleOption protected, so the option is filled in by hand to ask
        // the style for the same rectangle.
        QStyleOptionFrame frame;
        frame.initFrom(&key);
        frame.lineWidth = key.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &key);
        // QLineEdit keeps a further 2 pixels free on either side of its text: contents 200 wide
        // leave 196 for the hint.
        const int room = key.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &key).width() - 2 * 2;
        EXPECT_LE(key.fontMetrics().horizontalAdvance(key.placeholderText()), room) << field.toStdString();
    }
}

TEST(PathLabelTest, IsNamedAndRefusesWhatAScreenReaderWrites)
{
    PathLabel path("Projekt");
    path.resize(400, 40);
    path.showPath("/Filme/Hafen");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->text(QAccessible::Name), "Projekt");
    // Offering no editable interface while still offering the readable one lets a screen reader
    // read the path but not edit it.
    EXPECT_FALSE(reader->editableTextInterface());
    ASSERT_TRUE(reader->textInterface());
    EXPECT_EQ(reader->textInterface()->text(0, reader->textInterface()->characterCount()), "/Filme/Hafen");
    // This call doesn't need the editable interface, so the label has to hold on to its path by
    // other means. The wait allows for the text being put back a moment later.
    reader->setText(QAccessible::Value, "/anderswo");
    EXPECT_TRUE(waitUntil([&] { return path.toPlainText() == "/Filme/Hafen"; }));
}

} // namespace velisto

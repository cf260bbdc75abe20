/*
 * Tests the controls in real windows by the ways a user has: pointer, keys and the accessibility
 * interface that a screen reader talks to. Bound controls are checked in both directions, from the
 * control to its property and back, including a property that refuses the change. Signal spies
 * tell what a user did from what the program merely showed. Popups open and close with a delay, so
 * those tests wait for them before they go on.
 */
#include "support/Views.h"
#include "widgets/Bindings.h"
#include "widgets/Form.h"
#include "widgets/Layouts.h"
#include "widgets/Picker.h"
#include "widgets/PlainText.h"
#include "widgets/Theme.h"
#include "widgets/Toggle.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>

namespace velisto {
namespace {

TEST(Controls, FollowTheirPropertiesAndWriteThem)
{
    enum class Side { left, right };
    Observable state;
    Property<bool> on{&state};
    Property<Side> side{&state};
    Property<QString> device{&state, "b"};
    Form form;
    FormSection* section = form.addSection("Kopf");
    section->addControl(bound(new Toggle("An"), on));
    section->addControl(bound(new SegmentedControl("Seite", {{"Links"}, {"Rechts"}}), side));
    Picker* picker = bound(new Picker("Gerät"), device);
    section->addControl(picker);
    showView(form);

    // The picker was bound to "b" while it had no entries. Once they arrive it must find B by its
    // value, behind a divider that takes up a row itself.
    picker->setEntries({{"A", "a"}, Picker::Entry::divider(), {"B", "b"}});
    EXPECT_EQ(picker->currentText(), "B");
    click(form, "An");
    click(form, "Rechts");
    choose(form, "Gerät", "A");
    EXPECT_TRUE(on());
    EXPECT_EQ(side(), Side::right);
    EXPECT_EQ(device(), "a");

    // Now the other way round: the properties change and the controls have to follow. Both calls
    // of `named` settle before they look.
    on = false;
    side = Side::left;
    EXPECT_FALSE(named<Toggle>(form, "An").isChecked());
    EXPECT_EQ(named<SegmentedControl>(form, "Seite").currentIndex(), 0);
}

// The widget must have an interface, as the result is not checked for null. Qt keeps the
// interface, so the caller must not delete it.
QAccessibleInterface& accessibleOf(QWidget& widget)
{
    return *QAccessible::queryAccessibleInterface(&widget);
}

TEST(Controls, DoThroughAScreenReaderWhatTheyDoByPointerAndShowWhatTheModelKept)
{
    enum class Side { left, right };
    Observable state;
    Property<bool> on{&state};
    Property<bool> pressed{&state};
    // Its callback sets it back to false, like a model that rejects a change. The toggle must then
    // show false again, although it has just been switched on.
    Property<bool> refused{&state, false, [&refused] { refused = false; }};
    Property<Side> side{&state};
    Property<QString> device{&state, "a"};
    Property<QString> address{&state};
    Form form;
    FormSection* section = form.addSection();
    section->addControl(bound(new TextField("Adresse"), address));
    section->addControl(bound(new Toggle("An"), on));
    section->addControl(bound(new Button("Gedrückt"), pressed));
    section->addControl(bound(new Toggle("Verweigert"), refused));
    section->addControl(bound(new SegmentedControl("Seite", {{"Links"}, {"Rechts"}}), side));
    auto* picker = bound(new Picker("Gerät", {{"A", "a"}, {"B", "b"}}), device);
    section->addControl(picker);
    showView(form);

    const QString toggle = QAccessibleActionInterface::toggleAction();
    // "Rechts" is one segment of a control, so each segment must be found by its own name and have
    // the toggle action, just like a whole toggle.
    for (const char* name : {"An", "Gedrückt", "Verweigert", "Rechts"}) {
        QAccessibleActionInterface* actions = accessibleOf(named(form, name)).actionInterface();
        ASSERT_TRUE(actions->actionNames().contains(toggle)) << name;
        actions->doAction(toggle);
    }
    EXPECT_TRUE(pressed());
    EXPECT_TRUE(on());
    EXPECT_FALSE(refused());
    EXPECT_EQ(side(), Side::right);
    // Sets the text without a single key press, and it must still reach the property.
    accessibleOf(named(form, "Adresse")).setText(QAccessible::Value, "http://localhost:11434");
    EXPECT_EQ(address(), "http://localhost:11434");
    // "Links" is unchecked without having been touched, because choosing "Rechts" released it.
    // "Verweigert" shows what its property kept, not what was asked of it.
    for (const auto& [name, checked] :
         {std::pair{"An", true}, {"Gedrückt", true}, {"Verweigert", false}, {"Links", false}, {"Rechts", true}})
        EXPECT_EQ(accessibleOf(named(form, name)).state().checked, checked) << name;

    // A drop-down that is changed by keys, and whose property keeps what it had.
    Property<QString> kept{&state, "a", [&kept] { kept = "a"; }};
    auto* keeping = bound(new Picker("Fest", {{"A", "a"}, {"B", "b"}}), kept);
    section->addControl(keeping);
    // The form is already on screen, so the new row must be laid out and shown before its picker
    // can take the focus.
    settle();
    // Down moves each from A to B. `device` takes the "b", while `kept` puts itself back to "a",
    // and its picker has to return to A with it.
    for (Picker* control : {picker, keeping}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Down);
    }
    EXPECT_EQ(device(), "b");
    EXPECT_EQ(keeping->currentText(), "A");
}

TEST(Form, NamesEachControlByTheTitleOfItsRowForAScreenReader)
{
    Form form;
    FormSection* section = form.addSection();
    auto* picker = new Picker("Kamera", {{"Standardkamera", QString()}});
    // The slider's own name differs from the title of its row, so the check below can only pass
    // through the row's label.
    auto* slider = new Slider("Größe des Kopfbilds", 0.15, 0.9);
    section->addControl(picker);
    section->addSlider("Größe", slider, new Label("40 %"));
    showView(form);

    for (const auto& [control, title] : {std::pair<QWidget*, QString>{picker, "Kamera"}, {slider, "Größe"}}) {
        const auto labels = accessibleOf(*control).relations(QAccessible::Label);
        // Stops the test here when there is no label, since `first` must not be called on an empty
        // list.
        ASSERT_EQ(labels.size(), 1) << title;
        EXPECT_EQ(labels.first().first->text(QAccessible::Name), title);
    }
}

TEST(Slider, IsReadAndSetByAScreenReaderInItsOwnNumbers)
{
    Slider slider("Filmzeit", 0, 120);
    showView(slider, {200, 20});
    const QSignalSpy moved(&slider, &Slider::moved);
    const QSignalSpy committed(&slider, &Slider::committed);
    // Set by the program, so it counts for neither spy: each is at 1 after the screen reader's
    // first change below.
    slider.setNumber(12);
    QAccessibleInterface& accessible = accessibleOf(slider);
    QAccessibleValueInterface* value = accessible.valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(accessible.role(), QAccessible::Slider);
    EXPECT_NEAR(value->currentValue().toDouble(), 12, 0.001);
    EXPECT_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_EQ(value->maximumValue().toDouble(), 120);
    // No step was given, and 2.4 is a fiftieth of the range from 0 to 120.
    EXPECT_NEAR(value->minimumStepSize().toDouble(), 2.4, 0.001);

    value->setCurrentValue(30.5);
    ASSERT_EQ(committed.size(), 1);
    EXPECT_NEAR(committed.last().first().toDouble(), 30.5, 0.001);
    EXPECT_EQ(moved.size(), 1);
    // 500 is cut to the end at 120 and committed. A text that is no number and a NaN must leave it
    // there.
    for (const QVariant& wrong : {QVariant(500), QVariant("viel"), QVariant(qQNaN())})
        value->setCurrentValue(wrong);
    EXPECT_EQ(slider.number(), 120); // Beyond the end is at the end; no number changes nothing.
    slider.setEnabled(false);
    value->setCurrentValue(10);
    // One commit for 30.5 and one for 500. The two wrong values and the disabled slider have added
    // none.
    EXPECT_EQ(committed.size(), 2);
}

TEST(Slider, CommitsOncePerDragAndAfterEveryKeyButNeverWhatItIsShown)
{
    Slider slider("Größe", 20, 110, 2);
    showView(slider, {200, 20});
    const QSignalSpy committed(&slider, &Slider::committed);
    slider.setNumber(44);
    EXPECT_EQ(committed.size(), 0);

    QTest::keyClick(&slider, Qt::Key_Right);
    ASSERT_EQ(committed.size(), 1);
    // One key press is one step of 2, from 44 to 46.
    EXPECT_EQ(committed.last().first().toDouble(), 46);

    QTest::mousePress(&slider, Qt::LeftButton, {}, {120, 10});
    QTest::mouseMove(&slider, {199, 10});
    // The model reports a value in the middle of the drag. It must not commit anything nor pull
    // the handle from under the pointer: the release at 199, the right end of a slider 200 wide,
    // still commits 110.
    slider.setNumber(20);
    EXPECT_EQ(committed.size(), 1);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, {199, 10});
    ASSERT_EQ(committed.size(), 2);
    EXPECT_EQ(committed.last().first().toDouble(), 110);
}

TEST(Picker, TheOpenListShowsEveryEntryWholeAndStaysOnTheScreen)
{
    const QString longest = "Ein viel längerer Eintrag, länger als der Knopf";
    QWidget window;
    auto* picker = new Picker("Modell", Picker::entriesOf(QStringList{"Kurz", "Mureka 9.5 Instrumental", longest}));
    // Much narrower than the longest entry, so the list has to become wider than its button.
    picker->setFixedWidth(120);
    window.setLayout(row({Stretch{}, picker}));
    showView(window, {300, 60});
    const QRect screen = window.screen()->availableGeometry();
    // The stretch puts the picker at the right end of the window, and the window now stands at the
    // right edge of the screen. A wide list that simply began at the button's left edge would run
    // off the screen.
    window.move(screen.right() - window.frameGeometry().width(), screen.top() + 100);

    picker->showPopup();
    const QWidget* list = picker->view()->window();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    // The text is drawn after the column of the check mark, and keeps a margin at the end.
    constexpr int checkMarkColumn = 26;
    const int text = picker->view()->fontMetrics().horizontalAdvance(longest);
    EXPECT_GE(picker->view()->viewport()->width(), checkMarkColumn + text + Space::m);
    EXPECT_TRUE(screen.contains(list->geometry())) << list->geometry().right() << " " << screen.right();
    picker->hidePopup();
}

TEST(Picker, AScreenReaderOpensItOnlyWhileEnabledAndChoosesAnEntryOfTheOpenList)
{
    QWidget window;
    auto* picker = new Picker("Medienquelle", Picker::entriesOf(QStringList{"Film", "Kamera", "Bühne"}));
    window.setLayout(row({picker}));
    showView(window, {300, 60});
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(picker);
    ASSERT_TRUE(reader && reader->actionInterface());
    // The action is asked for rather than written down, so the test does not depend on its name.
    const QString open = reader->actionInterface()->actionNames().value(0);

    picker->setEnabled(false);
    reader->actionInterface()->doAction(open);
    EXPECT_FALSE(picker->view()->window()->isVisible());

    picker->setEnabled(true);
    const QSignalSpy chosen(picker, &Picker::chosen);
    reader->actionInterface()->doAction(open);
    ASSERT_TRUE(waitUntil([&] { return picker->view()->window()->isVisible(); }));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(picker->view());
    ASSERT_TRUE(list && list->tableInterface());
    // Row 2 counts from 0, so this is the third entry, "Bühne".
    QAccessibleInterface* entry = list->tableInterface()->cellAt(2, 0);
    ASSERT_TRUE(entry && entry->actionInterface()) << list->childCount();
    const QStringList actions = entry->actionInterface()->actionNames();
    ASSERT_FALSE(actions.isEmpty());
    entry->actionInterface()->doAction(actions.first());
    EXPECT_TRUE(waitUntil([&] { return !picker->view()->window()->isVisible(); })) << actions.join(", ");
    EXPECT_EQ(picker->value(), "Bühne") << actions.join(", ");
    // Choosing an entry also closes the list, and the two together must report the choice just
    // once.
    EXPECT_EQ(chosen.size(), 1);
}

TEST(Menu, GetsMnemonicsThatDoNotCollideAndClosesWhenAScreenReaderPressesAnEntry)
{
    QMenu menu;
    int pressed = 0;
    // The doubled ampersand is Qt's way to write a plain one, so it must survive and not count as
    // a mnemonic.
    for (const QString title : {"Video wählen …", "Video entfernen", "Einstellungen …", "Hafen && Kai"})
        menu.addAction(title, [&] { ++pressed; });
    menu.addSeparator();
    menu.popup({100, 100});
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles.append(action->text());
    // The first entry takes V. The second finds it taken and moves on to the next word's e, which
    // leaves the i for "Einstellungen". The empty text at the end is the separator.
    EXPECT_EQ(titles, QStringList({"&Video wählen …", "Video &entfernen", "E&instellungen …", "&Hafen && Kai", ""}));

    // Child 1 is the second entry, whose name must be read without the ampersand of its mnemonic.
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(&menu)->child(1);
    ASSERT_TRUE(entry && entry->actionInterface());
    EXPECT_EQ(entry->text(QAccessible::Name), "Video entfernen");
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(waitUntil([&] { return !menu.isVisible(); }));
}

TEST(TextArea, GrowsWithItsTextUpToItsLimitAndKeepsEveryCharacter)
{
    TextArea area("Text", 1, 3);
    showView(area, {200, 30});
    const QSignalSpy edited(&area, &TextArea::edited);
    // Also checks that the text comes back unchanged. Qt's own toPlainText would turn the no-break
    // space in "5 km" into a plain one.
    const auto heightFor = [&](const QString& text) {
        area.showText(text);
        EXPECT_EQ(area.text(), text);
        return area.sizeHint().height();
    };
    EXPECT_LT(heightFor("5\u00A0km"), heightFor("a\nb\nc"));
    // The limit is 3 lines, so five lines ask for no more height than three.
    EXPECT_EQ(heightFor("a\nb\nc"), heightFor("a\nb\nc\nd\ne"));
    // Text shown by the program is not an edit by the user.
    EXPECT_EQ(edited.size(), 0);
}

TEST(Theme, LabelsFollowTheSchemeExceptOnTheStage)
{
    auto* outside = new Label("a", {.tone = Palette::warning});
    auto* inside = new Label("b", {.tone = Palette::warning});
    QWidget* stage = boxed(row({inside}));
    useStageScheme(stage);
    Surface window(row({outside, stage}));
    showView(window);
    // In the dark scheme both labels look the same. Only the light one shows that the outer label
    // follows while the one on the stage stays dark.
    for (const Scheme scheme : {Scheme::dark, Scheme::light}) {
        setScheme(scheme);
        settle();
        EXPECT_EQ(outside->palette().color(QPalette::WindowText), Palette::warning.in(scheme));
        EXPECT_EQ(inside->palette().color(QPalette::WindowText), Palette::warning.in(Scheme::dark));
    }
}

TEST(PlainText, MarkupInAToolTipIsShownAsItIs)
{
    const QString name = "<b>Film</b> & Ton.mp4";
    // Reads the tool tip as Qt would, as HTML. Without escaping, the tags would be taken as markup
    // and leave just "Film & Ton.mp4".
    EXPECT_EQ(QTextDocumentFragment::fromHtml(plainToolTip(name)).toPlainText(), name);
}

} // namespace
} // namespace velisto

#include "support/Views.h"
#include "widgets/Bindings.h"
#include "widgets/Form.h"
#include "widgets/Layouts.h"
#include "widgets/Picker.h"
#include "widgets/PlainText.h"
#include "widgets/Theme.h"
#include "widgets/Toggle.h"

#include <QAbstractItemView>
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

    picker->setEntries({{"A", "a"}, Picker::Entry::divider(), {"B", "b"}});
    EXPECT_EQ(picker->currentText(), "B");
    click(form, "An");
    click(form, "Rechts");
    choose(form, "Gerät", "A");
    EXPECT_TRUE(on());
    EXPECT_EQ(side(), Side::right);
    EXPECT_EQ(device(), "a");

    on = false;
    side = Side::left;
    EXPECT_FALSE(named<Toggle>(form, "An").isChecked());
    EXPECT_EQ(named<SegmentedControl>(form, "Seite").currentIndex(), 0);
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
    EXPECT_EQ(committed.last().first().toDouble(), 46);

    QTest::mousePress(&slider, Qt::LeftButton, {}, {120, 10});
    QTest::mouseMove(&slider, {199, 10});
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
    picker->setFixedWidth(120);
    window.setLayout(row({Stretch{}, picker}));
    showView(window, {300, 60});
    const QRect screen = window.screen()->availableGeometry();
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

TEST(TextArea, GrowsWithItsTextUpToItsLimitAndKeepsEveryCharacter)
{
    TextArea area("Text", 1, 3);
    showView(area, {200, 30});
    const QSignalSpy edited(&area, &TextArea::edited);
    const auto heightFor = [&](const QString& text) {
        area.showText(text);
        EXPECT_EQ(area.text(), text);
        return area.sizeHint().height();
    };
    EXPECT_LT(heightFor("5\u00A0km"), heightFor("a\nb\nc"));
    EXPECT_EQ(heightFor("a\nb\nc"), heightFor("a\nb\nc\nd\ne"));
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
    EXPECT_EQ(QTextDocumentFragment::fromHtml(plainToolTip(name)).toPlainText(), name);
}

} // namespace
} // namespace velisto

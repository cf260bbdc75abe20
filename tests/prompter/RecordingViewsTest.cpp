#include "prompter/recording/LevelMeter.h"
#include "prompter/recording/MicrophoneDeniedBar.h"
#include "prompter/recording/RecordButton.h"
#include "prompter/recording/RecordingOverlay.h"
#include "support/ModelFixture.h"
#include "support/Views.h"
#include "widgets/Design.h"
#include "widgets/MicrophonePicker.h"
#include "widgets/Theme.h"

#include <QAccessible>
#include <QVariantAnimation>

namespace velisto {
namespace {

using testing::Contains;

class RecordingViews : public ModelFixture {
protected:
    RecordingViews() { openProjectWith(sampleScript()); }

    // A short name for the model's own recorder, not a second one.
    Recorder& recorder = model.recorder;
};

TEST_F(RecordingViews, TheButtonsStartRepeatAndStopWithoutMoving)
{
    RecordButton controls(model);
    showView(controls);
    // Remembered because the stop button must later take exactly this place, so that the pointer
    // can stay where it is.
    const QRect start = named(controls, "Tonaufnahme starten").geometry();
    EXPECT_FALSE(findNamed(controls, "Abschnitt wiederholen"));

    click(controls, "Tonaufnahme starten");
    advance(8);
    click(controls, "Abschnitt wiederholen");
    // Repeating at 8 s goes back to 4 s and not to the start of the film.
    EXPECT_EQ(model.clock.time(), 4);
    EXPECT_EQ(named(controls, "Pegel").accessibleDescription(), "Pegel „Systemstandard“");
    const QWidget& stop = named(controls, "Tonaufnahme beenden");
    EXPECT_EQ(stop.geometry(), start);
    EXPECT_EQ(stop.accessibleDescription(), "Tonaufnahme beenden und Take speichern (Strg+Alt+A)");

    click(controls, "Tonaufnahme beenden");
    EXPECT_TRUE(recorder.isOff());
}

TEST_F(RecordingViews, TheOverlayFollowsARun)
{
    RecordingOverlay overlay(recorder);
    showView(overlay);
    recorder.onStarted = {}; // The film waits for the test.
    // With the permission still open, start() has to wait, and the overlay shows no level until
    // the answer comes.
    microphones.granted = Microphones::Access::notDetermined;
    recorder.start();
    EXPECT_TRUE(findNamed(overlay, "Tonaufnahme: Mikrofon-Freigabe …"));
    EXPECT_FALSE(findNamed(overlay, "Pegel"));

    microphones.answer(true);
    EXPECT_TRUE(findNamed(overlay, "Tonaufnahme: Bereit"));
    model.togglePlay();
    advance(2.9);
    // Seconds are cut off, not rounded: 2.9 s reads 0:02. The further 0.5 s pass while paused and
    // must not count, or the display would reach 0:03.
    EXPECT_TRUE(findNamed(overlay, "Tonaufnahme: Aufnahme 0:02"));
    model.togglePlay();
    advance(0.5);
    EXPECT_TRUE(findNamed(overlay, "Tonaufnahme: Pausiert 0:02"));
    EXPECT_TRUE(findNamed(overlay, "Pegel"));
}

TEST_F(RecordingViews, TheOverlayBlinksOnlyWhileItRecordsAndMotionIsWelcome)
{
    RecordingOverlay overlay(recorder);
    showView(overlay);
    const auto blinks = [&] {
        settle();
        return std::ranges::any_of(overlay.findChildren<QVariantAnimation*>(), [](const QVariantAnimation* animation) {
            // Qt marks an endless animation with a negative loop count, so a fade that runs once
            // is not taken for blinking.
            return animation->loopCount() < 0 && animation->state() == QAbstractAnimation::Running;
        });
    };
    model.toggleRecording();
    advance(0.1);
    EXPECT_TRUE(blinks());
    motionPreference().reduced = true;
    EXPECT_FALSE(blinks());
    // The preference is reached through a free function and not through the fixture, so it is set
    // back here. The check before it is an EXPECT, which lets the test get this far even if it
    // fails.
    motionPreference().reduced = false;
    EXPECT_TRUE(blinks());
    model.toggleRecording();
    EXPECT_FALSE(blinks());
}

TEST_F(RecordingViews, TheMeterShowsAndSaysTheLevel)
{
    LevelMeter meter(recorder, 100);
    const auto spoken = [&] { return QAccessible::queryAccessibleInterface(&meter)->text(QAccessible::Value); };
    recorder.meter.level = 0.637;
    EXPECT_EQ(spoken(), "Mikrofon aus");
    recorder.state = Recorder::State::on;
    // The percentage is cut off as well: 0.637 gives 63, not 64. Until the recorder is on, the
    // same level is read out as a microphone that is off.
    EXPECT_EQ(spoken(), "63 Prozent");

    // Both limits belong to the lower tone: 0.8 is still ok and 0.95 still caution, while 0.951 is
    // already too long.
    for (const auto& [level, tone] :
         {std::pair{0.8, Palette::ok}, {0.95, Palette::caution}, {0.951, Palette::tooLong}}) {
        recorder.meter.level = level;
        const QImage picture = pictureOf(meter);
        // On a meter of 100, pixel 76 lies inside the bar even at 0.8, and pixel 97 lies beyond it
        // even at 0.951, where the empty track shows.
        EXPECT_EQ(picture.pixelColor(76, 4), tone.on(&meter)) << level;
        EXPECT_EQ(picture.pixelColor(97, 4), Stage::line) << level;
    }
}

TEST_F(RecordingViews, TheBannerPutsARefusalBeforeSilence)
{
    MicrophoneDeniedBar bar(model);
    showView(bar);
    recorder.micSilent = true;
    EXPECT_THAT(shownTexts(bar), Contains("Das Mikrofon liefert nur Stille"));
    // micSilent stays set, so both reasons hold now and the refusal has to win.
    recorder.micDenied = true;
    EXPECT_THAT(shownTexts(bar), Contains("Kein Zugriff auf das Mikrofon"));

    click(bar, "Systemeinstellungen öffnen …");
    EXPECT_EQ(panels.soundSettingsOpened, 1);
    click(bar, "Ausblenden");
    EXPECT_FALSE(recorder.micSilent() || recorder.micDenied());
}

TEST_F(RecordingViews, ThePickerKeepsAnUnpluggedMicrophoneChosen)
{
    // Declared before the picker, so that the picker is destroyed first and leaves its parent. The
    // other way round, the form would delete an object that lives on the stack.
    QWidget form;
    MicrophonePicker picker(recorder);
    picker.setParent(&form);
    showView(form);
    const auto shown = [&] {
        settle();
        return picker.currentText();
    };
    EXPECT_EQ(shown(), "Systemstandard");
    choose(form, "Mikrofon", "USB-Mikrofon");
    const QList<AudioInput> plugged = microphones.inputs();
    // Keeps just the first input, which drops the chosen USB microphone. The choice has to survive
    // this, so that the recording below opens "usb" once it is back.
    microphones.inputs = plugged.first(1);
    EXPECT_EQ(shown(), "Nicht angeschlossen");
    microphones.inputs = plugged;

    model.toggleRecording();
    EXPECT_EQ(shown(), "USB-Mikrofon");
    EXPECT_EQ(microphones.opened, QStringList{"usb"});
    EXPECT_FALSE(picker.isEnabled());
}

} // namespace
} // namespace velisto

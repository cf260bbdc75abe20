/*
 * Runs a Recorder on fake microphones, a hand-moved clock and a film time kept by the fixture, and
 * reads the resulting wav files, notices and callbacks. A take grows with each tick of sound and
 * update, and ends with stop or, in free mode, at a pause of the film. Saving may go on after
 * that, so a test asks for Sync::yes or calls finishWrites before it looks at a file. The folders
 * that take over after a failed save lie in the test folder too, by way of HOME and TMPDIR.
 */
#include "recording/Recorder.h"

#include "base/Paths.h"
#include "core/FormatTime.h"
#include "support/FakeMicrophones.h"
#include "support/Services.h"
#include "support/Sound.h"

#include <QDir>
#include <QRegularExpression>

namespace velisto {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::Truly;

class RecorderTest : public testing::Test {
protected:
    RecorderTest()
    {
        recorder.folder = [this] { return folder / "Aufnahmen"; };
    }

    /// Ticks for some time, while the microphone hears a constant level.
    void pass(double seconds, bool playing, float level = 0.5) { pass(recorder, seconds, playing, level); }

    void pass(Recorder& ticked, double seconds, bool playing, float level = 0.5)
    {
        constexpr double tick = 0.02;
        for (long left = std::lround(seconds / tick); left > 0; --left) {
            // 960 samples are one tick at 48 kHz. The sound is handed in before the clock moves
            // on, so update finds the tick's sound already there.
            microphones.hear(sound::Samples(960, level), clock.now() + Seconds(1e-6));
            clock.advance(tick);
            film += playing ? tick : 0;
            ticked.update(film, playing);
        }
    }

    /// Like `pass`, on a disk that takes every write of the open take before the next tick.
    void passOnAQuickDisk(Recorder& ticked, double seconds)
    {
        constexpr double tick = 0.02;
        for (long left = std::lround(seconds / tick); left > 0; --left) {
            pass(ticked, tick, true);
            // Without this the writes may lag behind the ticks, and how much a killed recorder
            // leaves on disk would depend on the machine.
            ticked.finishWrites();
        }
    }

    void record(double seconds) { record(recorder, seconds); }

    void record(Recorder& recording, double seconds)
    {
        recording.start();
        // Sound from before the film runs: it is heard, but a take begins with the film.
        pass(recording, 0.1, false);
        pass(recording, seconds, true);
    }

    QStringList takes(const QString& subfolder = "Aufnahmen") const { return folder.entries(subfolder); }

    TestFolder folder;
    // HOME moves the default folder for takes into the test folder, and TMPDIR the last resort.
    // Both are declared before the recorder, so they hold for its whole life.
    ScopedVariable home{"HOME", QFile::encodeName(folder / "Heim")};
    ScopedVariable temporary{"TMPDIR", QFile::encodeName(folder.path())};
    SettingsStore settings{folder / "velisto.conf"};
    ManualClock clock;
    FakeMicrophones microphones;
    Recorder recorder{settings, clock, microphones};
    double film = 0;
};

TEST_F(RecorderTest, SavesAReadingTakeFromFilmTimeZeroUnderTheTimeOfItsFirstSample)
{
    // The film runs from 40 to 60.1, so the file is 60.1 s long: 40 s of silence, then the sound.
    film = 40;
    record(20.1);
    EXPECT_TRUE(recorder.writing());
    EXPECT_EQ(recorder.takeSeconds(), 20);
    // The manual clock does not move real time, so the name, which is in real time, has to be
    // counted back from now by the 20.1 s of the take.
    const QDateTime began = QDateTime::currentDateTime().addMSecs(-20100);
    recorder.stop();
    EXPECT_TRUE(recorder.isOff());
    EXPECT_FALSE(microphones.isCapturing());
    EXPECT_EQ(recorder.notice(), "");

    ASSERT_TRUE(waitUntil([&] { return !recorder.isSaving(); }));
    ASSERT_THAT(takes(), SizeIs(1));
    EXPECT_EQ(recorder.lastTakeURL(), folder / "Aufnahmen/" + takes()[0]);
    EXPECT_EQ(recorder.notice(), "Gespeichert: " + takes()[0] + " (1:00, Ton ab 0:40.0, davor Stille)");
    EXPECT_NEAR(QDateTime::fromString(takes()[0], "'Take 'yyyy-MM-dd HH-mm-ss'.wav'").secsTo(began), 0, 2);
    const sound::Samples samples = sound::read(recorder.lastTakeURL());
    EXPECT_EQ(sound::peak(sound::between(samples, 0, 39.999)), 0);
    EXPECT_DOUBLE_EQ(sound::rms(sound::between(samples, 40.001, 60.099)), 0.5);
}

TEST_F(RecorderTest, WhatAProgramThatWasKilledWasRecordingIsATakeWhenItsFolderIsOpenedAgain)
{
    for (const bool freeMode : {false, true}) {
        const QString takeFolder = freeMode ? "Aufnahmen/Frei" : "Aufnahmen";
        // An optional, so that reset can end this recorder in mid-take, without stop.
        std::optional<Recorder> killed(std::in_place, settings, clock, microphones);
        killed->folder = recorder.folder;
        killed->freeMode = freeMode;
        film = 40;
        killed->start();
        pass(*killed, 0.1, false);
        passOnAQuickDisk(*killed, 10.3);

        // Another program that opens the folder meanwhile leaves the take alone, and sees none.
        recorder.speakerActed();
        // The killed recorder is still alive here and holds its take. Waiting for the writes makes
        // sure that a recovery, had one begun, would show.
        recorder.recoverTakes();
        recorder.finishWrites();
        EXPECT_EQ(recorder.notice(), "");
        EXPECT_THAT(takes(takeFolder), Each(Truly([](const QString& name) { return name.endsWith(".laufend"); })));

        killed->finishWrites();
        killed.reset(); // What it had written stays as it was.
        QList<std::pair<QString, Take>> handedOver;
        recorder.onFreeTake = [&](const QString& file, const Take& take) {
            handedOver.append({file, take});
            return true;
        };
        recorder.onReadingTake = [&](const QString& file, const Take& take, const TakeFile::SpokenAgain&) {
            handedOver.append({file, take});
        };
        recorder.recoverTakes();
        recorder.finishWrites();

        const QStringList files = takes(takeFolder).filter(QRegularExpression("^Take .*\\.wav$"));
        ASSERT_THAT(files, SizeIs(1));
        EXPECT_THAT(takes(takeFolder), SizeIs(1));
        const QString file = folder / takeFolder + '/' + files[0];
        const sound::Samples samples = sound::read(file);
        const double length = static_cast<double>(samples.size()) / sound::defaultRate;
        // A free take's file begins with its first sound, at film 40; a reading take's file begins
        // at film 0. The positions below are moved by this.
        const double start = freeMode ? 40 : 0;
        // The film had reached 40 + 10.3 = 50.3, so these bounds let at most 0.9 s at the end go
        // missing.
        EXPECT_GE(start + length, 50.4 - 1);
        EXPECT_LE(start + length, 50.4);
        EXPECT_EQ(sound::peak(sound::between(samples, 0, 40 - start - 0.001)), 0);
        EXPECT_DOUBLE_EQ(sound::rms(sound::between(samples, 40.001 - start, length)), 0.5);
        // The silence in front of a reading take does not count as recorded: its span starts at
        // sample 40 * 48000 = 1,920,000.
        EXPECT_EQ(TakeFile::recordedSpans(file, std::ssize(samples)),
                  (QList<SampleSpan>{{freeMode ? 0 : 40 * 48000, std::ssize(samples)}}));

        ASSERT_THAT(handedOver, SizeIs(1));
        EXPECT_EQ(handedOver[0].first, file);
        EXPECT_EQ(handedOver[0].second.firstAudio, 40);
        EXPECT_EQ(handedOver[0].second.samples.size(), std::ssize(samples));
        const QString span = freeMode ? "0:40.0–" + formatTime(start + length, true)
                                      : formatTime(length) + ", Ton ab 0:40.0, davor Stille";
        EXPECT_EQ(recorder.notice(), stemOf(file) + " nach einem Absturz wiederhergestellt (" + span + ").");
        EXPECT_FALSE(recorder.noticeClearsItself());
    }
}

TEST_F(RecorderTest, TakesOfTheSameSecondAllGetAFile)
{
    // The three takes need hardly any real time, and a file name goes down to seconds only, so
    // names that would be equal have to be told apart.
    for (int round = 0; round < 3; ++round) {
        record(0.1);
        recorder.stop();
    }
    recorder.finishWrites();
    EXPECT_THAT(takes(), SizeIs(3));
}

TEST_F(RecorderTest, AFreeTakeIsHandedOverAtThePauseAndAnnouncedOnlyIfItIsKept)
{
    QStringList handedOver;
    recorder.onFreeTake = [&](const QString& file, const Take& take) {
        handedOver.append(folderOf(file));
        // The answer says whether the take is kept: the first, 0.2 s long, is refused, and the
        // second, 6.7 s long, is kept.
        return take.duration() > 0.3;
    };
    recorder.freeMode = true;
    film = 5.1;
    record(0.2);
    pass(0.1, false);
    recorder.finishWrites();
    EXPECT_EQ(recorder.notice(), "");

    pass(6.7, true);
    recorder.freeMode = false; // Already the mode of the next run.
    recorder.stop(Recorder::Sync::yes);
    EXPECT_THAT(handedOver, ElementsAre(folder / "Aufnahmen/Frei", folder / "Aufnahmen/Frei"));
    EXPECT_EQ(recorder.notice(), "Take 0:05.3–0:12.0 gespeichert, Text wird erkannt …");
}

TEST_F(RecorderTest, AFailureOfTheStopIsNotCoveredByASuccess)
{
    recorder.freeMode = true;
    film = 5.1;
    record(1);
    recorder.folder = [file = folder.write("Datei", "kein Ordner")] { return file; };
    // The first take is saved at this pause, while folder names a plain file, and so moves to the
    // default folder. The second then finds the right folder, and its success must not hide that
    // notice.
    pass(0.1, false);
    recorder.folder = [this] { return folder / "Aufnahmen"; };
    pass(1, true);
    recorder.stop(Recorder::Sync::yes);
    EXPECT_THAT(takes("Aufnahmen/Frei"), SizeIs(1));
    EXPECT_TRUE(recorder.notice().endsWith("Velisto/Aufnahmen/Frei“. Er beginnt bei 0:05.1.")) << recorder.notice();

    record(1);
    recorder.stop(Recorder::Sync::yes);
    EXPECT_TRUE(recorder.notice().contains("gespeichert")) << recorder.notice();
}

TEST_F(RecorderTest, DoesNotStartWithoutAFolderOrAMicrophone)
{
    int stops = 0;
    recorder.onStarted = [] { ADD_FAILURE(); };
    // Counts refused starts as well, though onStarted is not called for them.
    recorder.onStopped = [&] { ++stops; };

    microphones.refusal = MicCapture::Failure::noDevice();
    recorder.start();
    EXPECT_EQ(recorder.notice(), "Mikrofon ließ sich nicht starten: Kein Mikrofon gefunden.");

    microphones.refusal.reset();
    folder.makeReadOnly("Aufnahmen");
    recorder.start();
    EXPECT_EQ(recorder.notice(),
              "In den Ordner „" + folder / "Aufnahmen" + "“ ließ sich nicht schreiben: Die Zugriffsrechte fehlen.");
    EXPECT_TRUE(recorder.isOff());
    EXPECT_EQ(stops, 2);

    // A folder that cannot be made is not one that cannot be written.
    const QString file = folder.write("Datei", "");
    recorder.folder = [file] { return file + "/Aufnahmen"; };
    recorder.start();
    EXPECT_THAT(recorder.notice().toStdString(), testing::StartsWith("Ordner „" + file.toStdString()));
    EXPECT_THAT(recorder.notice().toStdString(), testing::HasSubstr("“ ließ sich nicht anlegen: "));
    EXPECT_EQ(stops, 3);
}

TEST_F(RecorderTest, ATakeThatItsFolderRefusesGoesToTheDefaultFolder)
{
    record(1);
    // Taken away only after a second of recording, so that start succeeds and the save fails.
    folder.makeReadOnly("Aufnahmen");
    recorder.stop(Recorder::Sync::yes);

    const QString refuge = folder / "Heim/Documents/Velisto/Aufnahmen";
    EXPECT_EQ(folderOf(recorder.lastTakeURL()), refuge);
    EXPECT_NEAR(sound::read(recorder.lastTakeURL()).size(), 48000, 2);
    EXPECT_EQ(recorder.notice(),
              "Take „" + fileNameOf(recorder.lastTakeURL())
                  + "“ ließ sich nicht speichern: Die Zugriffsrechte fehlen. Der Take liegt stattdessen in „" + refuge
                  + "“.");

    // The take was being written into the folder until it refused: what is left there is emptied, and no take when
    // the folder is opened again.
    EXPECT_THAT(takes(), Each(Truly([](const QString& name) { return name.endsWith(".laufend"); })));
    // With the rights back, recoverTakes can clear the leftover away.
    QFile::setPermissions(folder / "Aufnahmen", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    recorder.recoverTakes();
    recorder.finishWrites();
    EXPECT_THAT(takes(), IsEmpty());
}

TEST_F(RecorderTest, AFullDiskLosesNoTakeAndKeepsNoHalfOfOne)
{
    if (!SmallDisk::isAvailable())
        GTEST_SKIP() << "no user namespaces";
    const SmallDisk disk;
    recorder.folder = [&] { return disk.path(); };
    record(2);
    recorder.stop(Recorder::Sync::yes);

    EXPECT_TRUE(recorder.notice().contains("Auf dem Datenträger ist kein Platz mehr. Der Take liegt"))
        << recorder.notice();
    EXPECT_EQ(folderOf(recorder.lastTakeURL()), Recorder::defaultFolder());
    // All 2 s are there, 96,000 samples, also the part that the small disk could not take.
    EXPECT_NEAR(sound::read(recorder.lastTakeURL()).size(), 96000, 2);
    EXPECT_THAT(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), IsEmpty());
}

TEST_F(RecorderTest, AKillAfterTheDiskIsFullStillFindsWhatWasWritten)
{
    if (!SmallDisk::isAvailable())
        GTEST_SKIP() << "no user namespaces";
    const SmallDisk disk;
    std::optional<Recorder> killed(std::in_place, settings, clock, microphones);
    killed->folder = [&] { return disk.path(); };
    killed->start();
    pass(*killed, 0.1, false);
    // Each tick is written out, so the disk fills during the recording and not at its stop.
    passOnAQuickDisk(*killed, 2);
    EXPECT_EQ(killed->notice(), "Auf dem Datenträger ist kein Platz mehr. Der Take wird bis zum Ende der Aufnahme "
                                "nicht mehr laufend gesichert; was schon gesichert ist, bleibt erhalten.");
    killed.reset();

    recorder.folder = [&] { return disk.path(); };
    recorder.recoverTakes();
    recorder.finishWrites();
    const QStringList files = QDir(disk.path()).entryList({"Take *.wav"});
    ASSERT_THAT(files, SizeIs(1));
    const sound::Samples samples = sound::read(disk.path() + '/' + files[0]);
    EXPECT_GT(samples.size(), 4800U); // What fitted on the disk before it was full.
    // The mean over the whole file also shows that no stretch of zeros follows the sound.
    EXPECT_DOUBLE_EQ(sound::rms(samples), 0.5);
    EXPECT_TRUE(recorder.notice().contains("nach einem Absturz wiederhergestellt")) << recorder.notice();
}

TEST_F(RecorderTest, WhenTheDefaultFolderFailsTooTheTemporaryOneGetsTheTake)
{
    // A plain file stands where the default folder's parent should be, so this refuge fails as
    // well and TMPDIR is next.
    folder.write("Heim/Documents", "kein Ordner");
    record(1);
    folder.makeReadOnly("Aufnahmen");
    recorder.stop(Recorder::Sync::yes);
    EXPECT_TRUE(recorder.lastTakeURL().startsWith(folder / "Velisto Aufnahmen ")) << recorder.lastTakeURL();
    EXPECT_NEAR(sound::read(recorder.lastTakeURL()).size(), 48000, 2);
}

TEST_F(RecorderTest, AFailingMicrophoneSaysSavedOnlyOfWhatWasSaved)
{
    const QString ended = "Der Toneingang ist weg (Gerät getrennt?). Aufnahme beendet";
    const auto noticeAfterUnplugging = [&] {
        microphones.breakDown();
        EXPECT_TRUE(recorder.isOff());
        EXPECT_EQ(recorder.notice(), ended + ".");
        recorder.finishWrites();
        return recorder.notice();
    };
    // The film never moved, so there is no take and the notice says nothing of one.
    record(0);
    EXPECT_EQ(noticeAfterUnplugging(), ended + ".");

    record(1);
    EXPECT_EQ(noticeAfterUnplugging(), ended + ", bisheriger Ton ist gespeichert.");

    record(1);
    folder.makeReadOnly("Aufnahmen");
    // HOME lies in this folder and TMPDIR is this folder, so neither refuge can be made.
    folder.makeReadOnly();
    const QString notice = noticeAfterUnplugging();
    EXPECT_TRUE(notice.startsWith(ended + ". Take „") && notice.endsWith("Die Zugriffsrechte fehlen.")) << notice;
}

TEST_F(RecorderTest, ALostMicrophoneLetsTheFilmStopFirstAndItsNoticeWaitsForTheSpeaker)
{
    bool onWhenLost = false;
    // Called while the recorder is still on, so the film can be stopped before the recording ends.
    recorder.onLost = [&] { onWhenLost = recorder.isOn(); };
    record(1);
    microphones.breakDown();
    EXPECT_TRUE(onWhenLost);
    recorder.finishWrites();
    const QString lost = "Der Toneingang ist weg (Gerät getrennt?). Aufnahme beendet, bisheriger Ton ist gespeichert.";
    EXPECT_EQ(recorder.notice(), lost);
    EXPECT_FALSE(recorder.noticeClearsItself());
    recorder.show("Tempo für die Aufnahme auf 100 % gestellt, damit der Ton zum Film passt.");
    recorder.speakerActed(); // Only a notice that waits for the speaker goes at once.
    EXPECT_TRUE(recorder.noticeClearsItself());
    EXPECT_NE(recorder.notice(), "");

    for (const auto& act :
         std::initializer_list<std::function<void()>>{[&] { recorder.speakerActed(); }, [&] { recorder.start(); }}) {
        record(1);
        microphones.breakDown();
        recorder.finishWrites();
        EXPECT_EQ(recorder.notice(), lost);
        act();
        EXPECT_EQ(recorder.notice(), "");
        recorder.stop(Recorder::Sync::yes);
    }

    record(1);
    microphones.breakDown();
    recorder.speakerActed(); // Before the take is on the disk: its report does not bring the failure back.
    recorder.finishWrites();
    EXPECT_TRUE(recorder.notice().startsWith("Gespeichert: ")) << recorder.notice();
}

TEST_F(RecorderTest, AsksForAccessAndFollowsTheAnswer)
{
    const auto ask = [&] {
        microphones.granted = Microphones::Access::notDetermined;
        recorder.start();
        EXPECT_EQ(recorder.state(), Recorder::State::waitingForPermission);
    };
    ask();
    // Stopped while the question is open: the later yes must not start a recording.
    recorder.stop();
    microphones.answer(true);
    EXPECT_TRUE(recorder.isOff());

    ask();
    microphones.answer(false);
    EXPECT_TRUE(recorder.isOff());
    EXPECT_TRUE(recorder.micDenied());

    ask();
    microphones.answer(true);
    recorder.start();
    EXPECT_TRUE(recorder.isOn());
    EXPECT_FALSE(recorder.micDenied());
    // The yes and the start after it have opened one microphone together, not two.
    EXPECT_THAT(microphones.opened, SizeIs(1));
}

TEST_F(RecorderTest, CallsAMissingMicrophoneByItsLastNameOrItsId)
{
    recorder.deviceUID = QString("usb");
    EXPECT_EQ(recorder.deviceName(), "USB-Mikrofon");
    // The device goes from the list, but this recorder has seen its name and can still use it.
    microphones.inputs.edit([](QList<AudioInput>& inputs) { inputs.removeLast(); });
    recorder.start();
    EXPECT_TRUE(recorder.isOn());
    EXPECT_EQ(recorder.notice(), "„USB-Mikrofon“ ist nicht da, nehme mit dem Standard-Mikrofon auf.");

    // Shares the settings, which give it the id usb; the name was known to the first recorder
    // alone.
    Recorder nextLaunch(settings, clock, microphones);
    nextLaunch.start();
    EXPECT_EQ(nextLaunch.notice(), "„usb“ ist nicht da, nehme mit dem Standard-Mikrofon auf.");
}

TEST_F(RecorderTest, WarnsOnceOfSilenceWhileTheFilmRuns)
{
    microphones.serverAnswers = false; // Stopped: the notice comes all the same, a second later.
    recorder.start();
    // Silence while the film stands does not count. Of running film, 3.9 s are not enough yet, and
    // 4.1 s are.
    pass(5, false, 0);
    pass(3.9, true, 0);
    EXPECT_FALSE(recorder.micSilent());
    pass(0.2, true, 0);
    EXPECT_TRUE(recorder.micSilent());
    EXPECT_EQ(recorder.notice(),
              "„Systemstandard“ liefert nur Stille. Ist es in den Toneinstellungen stummgeschaltet?");

    // One tick of very faint sound withdraws the warning, and 5 s of zeros after it do not bring
    // it back.
    pass(0.02, true, 1e-6F);
    pass(5, true, 0);
    EXPECT_FALSE(recorder.micSilent());
}

TEST_F(RecorderTest, ZerosAfterSoundAreAPauseUnlessTheSoundServerHasTheInputMuted)
{
    const QString notMuted = "„Systemstandard“ liefert nur Stille, obwohl der Tonserver es nicht als "
                             "stummgeschaltet meldet. Ist das richtige Mikrofon gewählt und angeschlossen?";
    const QString silent = "„Systemstandard“ liefert nur Stille. Ist es in den Toneinstellungen stummgeschaltet?";
    const QString muted = "Der Tonserver meldet „Systemstandard“ als stummgeschaltet. Schalte es in den "
                          "Toneinstellungen wieder ein, sonst bleibt die Aufnahme still.";
    // No case has a muted input without an answer, as the server is the one that reports muting.
    const struct {
        bool heard, answers, muted;
        QString notice;
    } cases[] = {{false, true, false, notMuted}, {false, true, true, muted}, {false, false, false, silent},
                 {true, true, false, ""},        {true, true, true, muted},  {true, false, false, ""}};
    for (const auto& [heard, answers, isMuted, notice] : cases) {
        recorder.notice = "";
        microphones.muted = isMuted;
        microphones.serverAnswers = answers;
        recorder.start();
        pass(0.5, false, heard ? 0.001F : 0); // Sound before the film runs counts too.
        pass(10, true, 0);
        EXPECT_EQ(recorder.notice(), notice) << heard << answers << isMuted;
        EXPECT_EQ(recorder.micSilent(), !notice.isEmpty()) << heard << answers << isMuted;
        EXPECT_EQ(recorder.micUnmuted(), notice == notMuted) << heard << answers << isMuted;
        recorder.stop();
    }
}

TEST_F(RecorderTest, TheMeterRisesAtOnceFallsSlowlyAndHoldsTheClipMark)
{
    recorder.start();
    pass(0.02, false, 0.01F);
    // 0.01 is -40 dB, and on a scale that starts at -60 dB that is 1 - 40 / 60 = 1/3.
    EXPECT_NEAR(recorder.meter.level(), 1.0 / 3, 1e-6);
    pass(0.02, false, 0.989F);
    EXPECT_FALSE(recorder.meter.clipping());

    pass(0.04, false, 0);
    // The size counts and not the sign, so -2 clips and lifts the meter to its top at 1.
    pass(0.02, false, -2);
    // NaN acts like silence: the meter falls from 1 to 0.75 in 0.2 s and is not spoiled by the
    // value.
    pass(0.2, false, NAN);
    EXPECT_NEAR(recorder.meter.level(), 0.75, 1e-6);
    // 1.4 s after the clipping the mark still stands; at 1.6 s it is gone.
    pass(1.2, false, 0);
    EXPECT_TRUE(recorder.meter.clipping());
    pass(0.2, false, 0);
    EXPECT_FALSE(recorder.meter.clipping());
}

} // namespace
} // namespace velisto

/*
 * Follows the Fassung while the model is listening: what its status says, which rows it shows,
 * which take is heard and who drives the transport. Takes and script are put on disk or into the
 * model, a refresh or a change of the model starts an assembly, and finished() waits for it before
 * files and rows are checked. Time moves through advance(), so playing positions can be compared
 * to the millisecond. Several tests check the status straight after a call, because refusals and
 * failed saves are reported without waiting for an assembly.
 */
#include "base/Json.h"
#include "support/ListeningFixture.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

using namespace testing;
using Listening = ListeningFixture;

TEST_F(Listening, SaysWhatIsMissing)
{
    model.listening = true;
    EXPECT_EQ(fassung.status(), "Fassung wird zusammengestellt …");
    ASSERT_TRUE(finished());
    // The rows come from the script, so they are there before anything has been recorded.
    EXPECT_EQ(fassung.rows().size(), 3);
    EXPECT_FALSE(fassung.hasVoice());
    EXPECT_EQ(fassung.status(), "Noch keine Aufnahme. Starte die Tonaufnahme, dann erscheint sie hier.");

    writeTakes();
    fassung.refresh(model);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(fassung.hasVoice());
    // The takes written here cover two of the three rows, which leaves one silent.
    EXPECT_EQ(fassung.status(), "1 Abschnitte ohne Aufnahme, dort bleibt es still.");
}

TEST_F(Listening, SaysWhatWentWrongAndStillShowsTheRows)
{
    writeTakes();
    folder.write("Projekt/Aufnahmen/Musik/kaputt.mp3", "kein Ton");
    ASSERT_TRUE(succeeded(MusicBed{"kaputt.mp3"}.save(OwnFolders{}, recordings)));
    ASSERT_TRUE(listen());
    EXPECT_THAT(fassung.status().toStdString(),
                AllOf(StartsWith("Fassung ließ sich nicht zusammenstellen: "), HasSubstr("kaputt.mp3")));
    // A broken bed costs only the music. The voice is assembled separately and stays usable.
    EXPECT_TRUE(fassung.hasVoice());

    // Times are seconds, so this section ends after 600,000 seconds. Even at 8,000 two-byte
    // samples a second that makes 9.6 GB, while the 32-bit sizes in a WAV header end near 4.3 GB.
    model.segments.edit([](Script& script) { script.append({"Millisekunden", 590'000, 600'000}); });
    ASSERT_TRUE(finished());
    EXPECT_EQ(fassung.status(), "Stimme ließ sich nicht zusammenstellen: Der Ton ist zu lang für eine WAV-Datei.");
    EXPECT_EQ(fassung.rows().size(), 4);
}

TEST_F(Listening, TheLastChoiceWinsAndCanBeTakenBack)
{
    writeTakes();
    ASSERT_TRUE(listen());
    const auto heardAt = [this](double hertz) {
        return sound::amplitudeAt(sound::between(sound::read(Fassung::voiceFile(recordings)), 2, 3), hertz);
    };
    // No wait between the choices: each one comes while earlier assemblies may still run, and a
    // late result of the newer take must not replace the last choice.
    for (const char* take : {olderTake, newerTake, olderTake})
        fassung.choose(take, fassung.rows()[0], model);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(fassung.rows()[0].chosen);
    EXPECT_NEAR(heardAt(olderHertz), 0.25, 0.01);

    // An empty take withdraws the choice. The stored entry disappears and the newer take is heard
    // again by default.
    fassung.choose({}, fassung.rows()[0], model);
    ASSERT_TRUE(finished());
    EXPECT_THAT(Fassung::loadChoices(recordings), IsEmpty());
    EXPECT_NEAR(heardAt(newerHertz), 0.25, 0.01);

    folder.makeReadOnly("Projekt/Aufnahmen");
    fassung.choose(olderTake, fassung.rows()[0], model);
    EXPECT_EQ(fassung.status(), "Auswahl ließ sich nicht speichern: Die Zugriffsrechte fehlen.");
}

TEST_F(Listening, TakesTheTransportOverAtTheFilmTimeAndHandsItBack)
{
    writeTakes();
    model.seek(5.9);
    model.togglePlay();
    model.listening = true;
    // The film time is taken when listening begins, so this half second of waiting does not move
    // the position from 5.9.
    advance(0.5);
    ASSERT_TRUE(finished());
    EXPECT_FALSE(model.playing());
    EXPECT_NEAR(fassung.player.time(), 5.9, 0.001);
    EXPECT_EQ(fassung.playingRow(), 0);

    // From 5.9 to 5.96 the playing row changes from 0 to 1, and back at the very start no row
    // counts as playing.
    model.seek(5.96);
    EXPECT_EQ(fassung.playingRow(), 1);
    model.rewind();
    EXPECT_EQ(fassung.playingRow(), std::nullopt);

    fassung.playFrom(fassung.rows()[2]);
    advance(1);
    EXPECT_TRUE(model.playing());
    EXPECT_EQ(fassung.playingRow(), 2);

    model.listening = false;
    advance(1);
    EXPECT_FALSE(model.playing() || fassung.player.isPlaying());
    // One second after playFrom the clock stands at 12.5, so playing began at 11.5. The second
    // advanced after listening ended adds nothing.
    EXPECT_NEAR(model.clock.time(), 12.5, 0.001);
}

TEST_F(Listening, ANewBedKeepsTheVoiceAndThePlayingPosition)
{
    writeTakes();
    sound::write(recordings + "/Musik/Thema.wav", sound::tone(2));
    ASSERT_TRUE(listen());
    model.spaceBar();
    advance(3);
    // The time of the last write shows below that a new bed is mixed in without assembling the
    // voice again.
    const QDateTime written = QFileInfo(Fassung::voiceFile(recordings)).lastModified();

    const MusicBed bed{"Thema.wav", 0.8F};
    ASSERT_TRUE(succeeded(bed.save(OwnFolders{}, recordings)));
    fassung.refresh(model);
    EXPECT_EQ(fassung.bed(), bed);
    EXPECT_THAT(fassung.musicFiles(), ElementsAre("Thema.wav"));
    ASSERT_TRUE(finished());
    advance(1);
    EXPECT_TRUE(model.playing());
    // Three seconds before the new bed and one after it make 4, so swapping the sound neither
    // restarts nor pauses playing.
    EXPECT_NEAR(model.clock.time(), 4, 0.001);
    EXPECT_EQ(QFileInfo(Fassung::voiceFile(recordings)).lastModified(), written);
}

TEST_F(Listening, GivesWayToRecordingEditingAndOtherProjects)
{
    ASSERT_TRUE(listen());
    model.toggleRecording();
    EXPECT_FALSE(model.listening());
    // Listening is not only ended by a recording, it also cannot be entered again until the
    // recording stops. Editing follows the same rule below.
    EXPECT_FALSE(listen());
    model.toggleRecording();

    ASSERT_TRUE(listen());
    model.beginEditing();
    EXPECT_FALSE(model.listening());
    EXPECT_FALSE(listen());
    model.endEditing();

    ASSERT_TRUE(listen());
    openProjectWith({}, "Anderes");
    EXPECT_FALSE(model.listening());
    EXPECT_THAT(fassung.rows(), IsEmpty());
}

TEST_F(Listening, CorrectsATextWithoutAssembling)
{
    ASSERT_TRUE(listen());
    // Surrounding spaces and the line break are trimmed before the text reaches the row and the
    // script file.
    fassung.setText("  Neu.\n", fassung.rows()[1], model);
    settle();
    EXPECT_THAT(fassung.status().toStdString(), StartsWith("Noch keine Aufnahme."));
    EXPECT_FALSE(fassung.working());
    EXPECT_EQ(fassung.rows()[1].text, "Neu.");
    EXPECT_EQ(Segment::load(model.fileURL())->at(1).text, "Neu.");

    folder.makeReadOnly("Projekt");
    fassung.setText("Anders.", fassung.rows()[1], model);
    EXPECT_EQ(fassung.status(), "Speichern fehlgeschlagen: Die Zugriffsrechte fehlen.");
    // When the script cannot be saved, the row keeps the stored text, so screen and file do not
    // drift apart.
    EXPECT_EQ(fassung.rows()[1].text, "Neu.");
}

TEST_F(Listening, FollowsTheScriptAndNeverCorrectsTheWrongSection)
{
    ASSERT_TRUE(listen());
    // A copy from before the script changes. Its index 0 then points at what used to be the second
    // section, so writing by index alone would correct the wrong text.
    const Fassung::Row outdated = fassung.rows()[0];
    const Script shortened = sampleScript().mid(1);
    ASSERT_TRUE(succeeded(writeJson(model.ownFolders(), model.fileURL(), listToJson(shortened))));
    ASSERT_TRUE(waitUntil([this] { return fassung.rows().size() == 2; }));

    fassung.setText("Neu.", outdated, model);
    EXPECT_EQ(fassung.status(), "„Anfang“ hat sich inzwischen geändert, der Text wurde nicht übernommen.");
    EXPECT_EQ(Segment::load(model.fileURL()), shortened);

    ASSERT_TRUE(attachFilm(media::writeFilm(folder / "Film.mp4")));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(fassung.hasPicture());
}

TEST_F(Listening, ListsFreeTakesAndLaysThemAtTheirFilmTimes)
{
    sound::write(recordings + "/Frei/a.wav", sound::clicks(2, {0.5}));
    const FreeTake take{.start = 7, .ende = 9, .teile = {{"a.wav", 7}}, .text = "Alt."};
    model.book = {{take}};
    ASSERT_TRUE(listen());
    model.mode = PrompterMode::frei;
    ASSERT_TRUE(finished());
    EXPECT_THAT(fassung.rows(),
                ElementsAre(FieldsAre(0, _, "Take 1", 7, 9, "Alt.", IsEmpty(), "a.wav", false, false, take.id)));
    EXPECT_EQ(fassung.status(), "");
    // The click lies 0.5 seconds into a file laid at 7, so it is heard at 7.5.
    EXPECT_THAT(sound::onsets(sound::read(Fassung::voiceFile(recordings))), ElementsAre(DoubleNear(7.5, 0.001)));

    fassung.setText("Neu.", fassung.rows()[0], model);
    // The book reaches the disk some time after setText returns, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return model.freeStore().load()->takes.value(0).text == "Neu."; }));
    // While listening in free mode the space bar plays the Fassung and must not start the
    // recorder.
    model.spaceBar();
    EXPECT_TRUE(fassung.player.isPlaying() && model.recorder.isOff());
}

TEST_F(Listening, TheVoicePlaysAlongOnlyWhileItIsWantedAndItsTakesExist)
{
    const auto sounds = [this] {
        // Time has to move first, since the voice only follows the film as the clock advances.
        advance(0.1);
        return model.voice.player().isPlaying();
    };
    writeTakes();
    fassung.refresh(model);
    ASSERT_TRUE(finished());
    model.togglePlay();
    ASSERT_TRUE(waitUntil(sounds));
    model.hearVoice = false;
    EXPECT_FALSE(model.voice.player().isPlaying());
    model.hearVoice = true;
    EXPECT_TRUE(sounds());

    model.mode = PrompterMode::frei;
    EXPECT_FALSE(sounds());
    model.mode = PrompterMode::lesen;
    for (const QString& take : Fassung::takeFiles(recordings))
        QFile::remove(take);
    fassung.refresh(model);
    ASSERT_TRUE(finished());
    // The film runs on although its takes are gone. Only the voice falls silent.
    EXPECT_TRUE(model.playing());
    EXPECT_FALSE(sounds());
}

} // namespace
} // namespace velisto

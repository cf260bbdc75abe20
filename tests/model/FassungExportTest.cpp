/*
 * Exports the assembled Fassung as a film or as a voice file and measures the result: onsets, tone
 * amplitudes, pixels and file bytes. The fixture attaches a film of 20 seconds, and each test
 * prepares takes, starts listening and scripts the path that the save panel will return. Film and
 * music carry tones of different pitch, so their volumes can be told apart in one mixed track.
 * Later tests cover targets that are also inputs, and assemblies that run while an export is open
 * or under way.
 */
#include "base/Paths.h"
#include "support/ListeningFixture.h"
#include "support/TestMedia.h"

namespace velisto {
namespace {

using namespace testing;

constexpr double filmHertz = 440;
constexpr double musicHertz = 1500;

class FassungExport : public ListeningFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(attachFilm(media::writeFilm(project + "/Film.mp4", {.seconds = 20, .size = {160, 90}})));
    }

    sound::Samples exportedSound()
    {
        // The path has to be scripted before the export asks for it. The same target is written
        // anew on every call, so a test can export repeatedly and compare.
        panels.paths = {folder / "Fassung.mp4"};
        fassung.exportFilm(model);
        EXPECT_TRUE(finished());
        EXPECT_EQ(fassung.status(), "Exportiert: Fassung.mp4");
        return media::soundOf(folder / "Fassung.mp4");
    }
};

TEST_F(FassungExport, TheFilmHasTheVoiceInTimeAndTheMusicDuckedUnderIt)
{
    sound::Samples voice = sound::clicks(17, {2, 7, 15.5});
    // Exact zeros become a faint level, so the ducking has to hold through the pauses between
    // clicks and not rely on digital silence.
    std::ranges::replace(voice, 0.0F, 0.001F); // A microphone is never quite silent.
    sound::write(recordings + '/' + olderTake, voice);
    sound::write(recordings + "/Musik/Thema.wav", sound::tone(3, musicHertz, 0.2F));
    ASSERT_TRUE(succeeded(MusicBed{"Thema.wav", 0.5F, 0.2F}.save(OwnFolders{}, recordings)));
    ASSERT_TRUE(listen());

    const sound::Samples heard = exportedSound();
    EXPECT_NEAR(media::durationOf(folder / "Fassung.mp4"), 20, 0.05);
    EXPECT_THAT(sound::onsets(heard, sound::defaultRate, 0.3F),
                ElementsAre(DoubleNear(2, 0.02), DoubleNear(7, 0.02), DoubleNear(15.5, 0.02)));
    // The bed plays at 0.5 and drops to 0.2 of that under the voice, so 0.5 * 0.2 = 0.1. The 0.3
    // at 0.8 and 10.2 seconds is the middle of a ramp between both levels, and 0.25 at 19 seconds
    // is half the open level, because the music fades towards the end of the film.
    const std::pair<double, double> musicGains[] = {{0.3, 0.5},  {0.8, 0.3}, {3, 0.1},  {5.5, 0.1},
                                                    {10.2, 0.3}, {11, 0.5},  {14, 0.1}, {19, 0.25}};
    for (const auto& [time, gain] : musicGains)
        EXPECT_NEAR(sound::amplitudeAt(sound::between(heard, time - 0.05, time + 0.05), musicHertz) / 0.2, gain, 0.02)
            << time;
    EXPECT_THAT(panels.revealed, ElementsAre(folder / "Fassung.mp4"));
    EXPECT_EQ(panels.requests.at(0).message, "Film mit deiner Stimme, so wie du ihn hier siehst.");
}

TEST_F(FassungExport, TheFilmsOwnSoundIsQuietUnderAVoiceAndGoneWhenMuted)
{
    // Dividing by the amplitude of the film's tone makes 1 mean unchanged, 0.25 ducked under a
    // voice and 0 muted.
    const auto filmVolume = [this] {
        EXPECT_TRUE(finished());
        return sound::amplitudeAt(sound::between(exportedSound(), 2, 3), filmHertz) / 0.25;
    };
    ASSERT_TRUE(listen());
    EXPECT_NEAR(filmVolume(), 1, 0.02);
    writeTakes();
    fassung.refresh(model);
    EXPECT_NEAR(filmVolume(), 0.25, 0.02);
    // No refresh follows, so the export itself has to read the switch.
    model.videoMuted = true;
    EXPECT_NEAR(filmVolume(), 0, 0.02);
}

TEST_F(FassungExport, TheHeadImageFollowsItsSwitchAndItsLayout)
{
    constexpr QRgb headColour = qRgb(30, 60, 220);
    writeTakes();
    const QString movie = media::writeFilm(recordings + "/Kamera 2025-03-14 10-00-00.mov", {.colour = headColour});
    const CameraTake sidecar{fileNameOf(movie), {{0, 0, 2}}, {{2025, 3, 14}, {10, 0, 9}}};
    ASSERT_TRUE(succeeded(sidecar.save(OwnFolders{}, movie)));
    const auto showsHead = [this] {
        EXPECT_TRUE(finished());
        exportedSound();
        const QImage picture = media::pictureOf(folder / "Fassung.mp4", 1);
        const QRectF head = model.camera.head().rect(picture.size());
        // A quarter of the height below the centre lies in the plain coloured half of the camera
        // picture. The distance of 30 leaves room for colour shifts from video encoding.
        const QPointF lowerHalf = head.center() + QPointF(0, head.height() / 4);
        return media::distance(picture.pixelColor(lowerHalf.toPoint()), headColour) < 30;
    };
    ASSERT_TRUE(listen());
    model.camera.head = HeadLayout{.corner = HeadCorner::obenLinks};
    EXPECT_TRUE(showsHead());
    EXPECT_EQ(panels.requests.last().message, "Film mit deiner Stimme und Kopfbild, so wie du ihn hier siehst.");

    // Switching the head off changes what is exported but not whether one is available.
    fassung.withHead = false;
    EXPECT_FALSE(showsHead());
    EXPECT_TRUE(fassung.hasHead());
}

TEST_F(FassungExport, NeverReplacesWhatItIsMadeOf)
{
    writeTakes();
    ASSERT_TRUE(listen());
    // Both inputs of the export, the film and the newer take, are offered as its target. Each
    // attempt must fail and leave the bytes as they were.
    for (const QString& input : {model.videoURL(), recordings + '/' + newerTake}) {
        const QByteArray before = contentsOf(input);
        panels.paths = {input};
        input.endsWith(".wav") ? fassung.exportVoice(model) : fassung.exportFilm(model);
        ASSERT_TRUE(finished());
        EXPECT_THAT(fassung.status().toStdString(), StartsWith("Export fehlgeschlagen: "));
        // Compared inside EXPECT_TRUE so that a failure does not print whole media files.
        EXPECT_TRUE(contentsOf(input) == before);
    }
    EXPECT_THAT(panels.revealed, IsEmpty());
}

TEST_F(FassungExport, WritesTheVoiceThatWasAskedForWhateverIsAssembledMeanwhile)
{
    writeTakes();
    ASSERT_TRUE(listen());
    // Read before the panel opens, because the choices made while it is open assemble the voice
    // file again, ending on the older take.
    const QByteArray asked = contentsOf(Fassung::voiceFile(recordings));
    panels.paths = {folder.write("Stimme.wav", "alt")};
    panels.whileOpen = [this] {
        for (const char* take : {olderTake, newerTake, olderTake}) {
            fassung.choose(take, fassung.rows()[0], model);
            ASSERT_TRUE(finished());
        }
    };
    fassung.exportVoice(model);
    ASSERT_TRUE(finished());
    EXPECT_EQ(fassung.status(), "Exportiert: Stimme.wav");
    EXPECT_EQ(panels.requests.at(0).proposedName, "Projekt Stimme.wav");
    EXPECT_TRUE(contentsOf(folder / "Stimme.wav") == asked);
}

TEST_F(FassungExport, AnAssemblyDoesNotEndItsWorking)
{
    writeTakes();
    ASSERT_TRUE(listen());
    panels.paths = {folder / "Fassung.mp4"};
    fassung.exportFilm(model);
    fassung.choose(olderTake, fassung.rows()[0], model);
    // If the end of the assembly also ended working(), this wait would return before the export
    // was revealed, and the count below would be 0.
    ASSERT_TRUE(waitUntil([this] { return !fassung.working(); }));
    EXPECT_TRUE(fassung.rows()[0].chosen);
    EXPECT_THAT(panels.revealed, SizeIs(1));
}

} // namespace
} // namespace velisto

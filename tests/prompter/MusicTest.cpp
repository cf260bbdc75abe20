/*
 * Covers background music from the order to the finished film: a piece is generated or imported,
 * chosen in the bar and mixed under the voice. Local servers stand in for the music service and
 * the language model, while files, keychain and file panels come from the fixture. Work runs in
 * the background, so the tests start it, wait for a state of the model and then read the view or
 * the project folder. Others end it halfway, switch the project or type in between.
 */
#include "prompter/PrompterView.h"
#include "support/LoopbackFal.h"
#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"
#include "support/TestMedia.h"
#include "support/Views.h"
#include "widgets/Slider.h"
#include "widgets/TextFields.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDialog>
#include <QPointer>
#include <QTest>

namespace velisto {

using testing::Contains;
using testing::ElementsAre;

namespace {

// Far away from the 220 Hz of the spoken take, so that the music can be measured by itself in the
// mix.
constexpr double musicHertz = 1000;

// A base class of its own, placed before ModelFixture, because the server must be running when its
// address is handed over. The members build on one another too: folder, sound file, server.
struct FalWithTone {
    const TestFolder files;
    const QString tone = media::writeSound(files / "Thema.wav", sound::tone(3, musicHertz, 0.5F));
    LoopbackFal fal{contentsOf(tone)};
};

} // namespace

/// The listening stage of a project with one take, whose only section lasts from 4 to 7 s.
class Music : public FalWithTone, public ModelFixture {
public:
    // Asking for the result every millisecond keeps the waiting short.
    Music()
        : ModelFixture(RealParts{.musicServices = {.fal = fal.url("/"), .falPollInterval = 1ms}})
    {
        openProjectWith({{"Mitte", 4, 7, "Die Kräne heben."}});
        // The take has to lie in the project before listening is switched on, which happens next.
        media::writeSound(folder / "Projekt/Aufnahmen/Take 2026-01-01 10-00-00.wav", sound::tone(8, 220, 0.1F));
        model.listening = true;
        showView(view, {1100, 760});
    }

    QDialog& openSheet()
    {
        click(view, "Musik erzeugen …");
        return *view.findChild<QDialog*>();
    }

    // False means that the wait ran out with the assembly still at work.
    bool isAssembled() const
    {
        return waitUntil([&] { return !model.fassung.working(); });
    }

    PrompterView view{model};
};

TEST_F(Music, AGeneratedPieceIsChosenInTheBarAndDuckedInTheExportedFilm)
{
    model.openVideo(media::writeFilm(folder / "film.mp4", {.seconds = 14, .hertz = 0}));
    ASSERT_TRUE(waitUntil([&] { return model.videoDuration() > 0; }));
    QDialog& sheet = openSheet();
    // Without a key nothing can be ordered. Once the key is stored its field disappears, and
    // Return in the next field sends the order.
    EXPECT_FALSE(named(sheet, "Erzeugen").isEnabled());
    QTest::keyClicks(&named(sheet, "API-Schlüssel"), "geheim");
    click(sheet, "Im Schlüsselbund speichern");
    EXPECT_FALSE(findNamed(sheet, "API-Schlüssel"));
    QTest::keyClick(&named(sheet, "Stimmung"), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return !model.fassung.bed().file.isEmpty(); }));
    // The piece is ordered in the length of the film, 14 s.
    EXPECT_EQ(fal.requests().first().json()["music_length_ms"], 14'000);
    // Joining the folder's entries also proves that there is only one file: a second one would
    // lengthen the text.
    EXPECT_EQ(named<QComboBox>(view, "Musik").currentText(), folder.entries("Projekt/Aufnahmen/Musik").join(' '));
    // On Linux a drop-down's own name is its entry: the caption gives it its title.
    const auto titles = QAccessible::queryAccessibleInterface(&named(view, "Musik"))->relations(QAccessible::Label);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.first().first->text(QAccessible::Name), "Musik");
    EXPECT_THAT(shownTexts(view), Contains("Fertig: " + model.fassung.bed().file));
    EXPECT_FALSE(model.typing());

    // The level in the pauses goes to its maximum, so the tone should come through there at its
    // full 0.5.
    QTest::keyClick(&named<Slider>(view, "Lautstärke der Musik in Pausen"), Qt::Key_End);
    ASSERT_TRUE(isAssembled());
    panels.paths = {folder / "fertig.mp4"};
    click(view, "Film exportieren …");
    ASSERT_TRUE(waitUntil([&] { return !panels.revealed.isEmpty(); }));

    const sound::Samples mix = media::soundOf(folder / "fertig.mp4");
    EXPECT_NEAR(sound::amplitudeAt(sound::between(mix, 1, 2), musicHertz), 0.5, 0.02);
    // These seconds lie inside the section from 4 to 7 s, where the music is lowered under the
    // voice. The windows before and after lie well outside it.
    EXPECT_NEAR(sound::amplitudeAt(sound::between(mix, 5, 6.5), musicHertz), 0.5 * MusicBed::defaultUnder, 0.01);
    // The tone lasts only 3 s but is still heard after 10, so it must have been repeated.
    EXPECT_NEAR(sound::amplitudeAt(sound::between(mix, 10, 11), musicHertz), 0.5, 0.02);
}

TEST_F(Music, APieceStaysWithTheProjectThatAskedForIt)
{
    secrets.secrets[Keychain::falAccount] = "geheim";
    model.fassung.generateMusic(model);
    // The project changes while the piece is still being made. It must end up in the folder of the
    // first one and leave no trace in the second.
    openProjectWith(sampleScript(), "Anderes");

    ASSERT_TRUE(waitUntil([&] { return !model.fassung.generating(); }));
    EXPECT_FALSE(MusicBed::load(folder / "Projekt/Aufnahmen").path(folder / "Projekt/Aufnahmen").isEmpty());
    EXPECT_FALSE(QFile::exists(folder / "Anderes/Aufnahmen/musik.json"));
}

TEST_F(Music, CancellingInMidDownloadSaysSoAndLeavesNoFile)
{
    secrets.secrets[Keychain::falAccount] = "geheim";
    // The file begins to arrive but does not finish. Waiting for its request makes sure that the
    // cancelling hits the download and not an earlier step.
    fal.files.on("/stueck.wav", LoopbackServer::Reply::stall(contentsOf(tone)));
    click(openSheet(), "Erzeugen");
    ASSERT_TRUE(waitUntil([&] { return !fal.files.requests().isEmpty(); }));

    click(view, "Abbrechen");
    EXPECT_THAT(shownTexts(view), Contains("Abgebrochen."));
    // The partial file may go a little later than the message appears, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return folder.entries("Projekt/Aufnahmen/Musik").isEmpty(); }));
}

TEST_F(Music, AnImportKeepsTheLevelsAndRefusesWhatIsNoSound)
{
    // Levels are stored, but no file is chosen yet; the import has to keep them and add only the
    // name.
    folder.write("Projekt/Aufnahmen/musik.json", R"({"volume": 0.75, "under": 0.25})");
    // The name is already taken, so the imported file becomes "Thema 2.wav" and this one stays
    // untouched.
    folder.write("Projekt/Aufnahmen/Musik/Thema.wav", contentsOf(tone));
    // The panel hands these out one after the other: a sound for the first click, a text posing as
    // one for the second.
    panels.paths = {tone, folder.write("Brief.mp3", "Liebe Grüße")};

    click(view, "Datei wählen …");
    ASSERT_TRUE(waitUntil([&] { return model.fassung.bed() == MusicBed{"Thema 2.wav", 0.75F, 0.25F}; }));
    ASSERT_TRUE(isAssembled());
    click(view, "Datei wählen …");
    ASSERT_TRUE(waitUntil([&] { return model.fassung.status().startsWith("Musik ließ sich nicht übernehmen: "); }));
    EXPECT_THAT(folder.entries("Projekt/Aufnahmen/Musik"), ElementsAre("Thema 2.wav", "Thema.wav"));
    // The refused file changes neither the folder nor the stored choice.
    EXPECT_EQ(MusicBed::load(model.recordingsFolder()).file, "Thema 2.wav");
}

TEST_F(Music, ASuggestionNeverOverwritesWhatWasTypedMeanwhile)
{
    LoopbackOllama ollama;
    ollama.on("/api/chat", LoopbackOllama::says(R"({"prompt": "calm piano"})"));
    model.ollamaURL = ollama.url().toString();
    model.ollamaModel = LoopbackOllama::model;
    QDialog& sheet = openSheet();

    click(sheet, "Aus dem Sprechertext vorschlagen");
    ASSERT_TRUE(waitUntil([&] { return named<TextArea>(sheet, "Stimmung").text() == "calm piano"; }));
    // The schema sent along must forbid other properties than those it names.
    EXPECT_EQ(ollama.requests("/api/chat").last().json().value("format")["additionalProperties"], false);

    model.musicBrief.suggest(model);
    // The prompt is written while the answer is on its way. The answer must then be dropped, so
    // the test waits for the end of the request before it compares.
    model.musicBrief.prompt = "lieber Harfe";
    ASSERT_TRUE(waitUntil([&] { return !model.musicBrief.suggesting(); }));
    EXPECT_EQ(model.musicBrief.prompt(), "lieber Harfe");
}

TEST_F(Music, EscapeEndsTheTypingAndClosesTheOpenListBeforeItClosesTheSheet)
{
    // The sheet deletes itself on closing. The guarded pointer then turns null, where a plain one
    // would dangle.
    const QPointer<QDialog> sheet = &openSheet();
    for (const QString field : {"Stimmung", "API-Schlüssel"}) {
        QWidget& typedInto = named(*sheet, field);
        typedInto.setFocus();
        ASSERT_EQ(sheet->focusWidget(), &typedInto);
        // The first Escape only takes the focus from the field; the sheet stays open.
        QTest::keyClick(&typedInto, Qt::Key_Escape);
        settle();
        ASSERT_TRUE(sheet && sheet->isVisible()) << field.toStdString();
        EXPECT_NE(sheet->focusWidget(), &typedInto) << field.toStdString();
    }

    auto& models = named<QComboBox>(*sheet, "Modell");
    models.showPopup();
    ASSERT_TRUE(waitUntil([&] { return models.view()->isVisible(); }));
    // The open list takes Escape for itself, and the sheet must not see it as well.
    QTest::keyClick(models.view(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !models.view()->isVisible(); }));
    settle();
    ASSERT_TRUE(sheet && sheet->isVisible());

    // With no field in use and no list open, Escape finally closes the sheet.
    QTest::keyClick(sheet.data(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !sheet; }));
    EXPECT_FALSE(model.fassung.generating());
    EXPECT_FALSE(model.typing());
}

TEST_F(Music, AKeyThatCouldNotBeStoredKeepsItsSection)
{
    secrets.refusesChanges = true;
    QDialog& sheet = openSheet();
    QTest::keyClicks(&named(sheet, "API-Schlüssel"), "geheim");
    click(sheet, "Im Schlüsselbund speichern");

    EXPECT_THAT(shownTexts(sheet), Contains("Der Schlüsselbund ist gesperrt."));
    // The typed key stays in its field after the failure, so it can be tried again without typing
    // it anew.
    EXPECT_EQ(named<TextField>(sheet, "API-Schlüssel").text(), "geheim");
    EXPECT_FALSE(named(sheet, "Erzeugen").isEnabled());
}

} // namespace velisto

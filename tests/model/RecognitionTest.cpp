/*
 * Checks which words a free take ends up with when the model changes while speech recognition is
 * still busy. Requests go through `transcribe` or `retranscribeAll` to `speech`, which finds its
 * words by file name and can be held in mid-recognition. A held test asks first, then changes the
 * takes, then lets go and waits, and only then compares the takes in memory or the saved book.
 */
#include "support/FreeTakes.h"

#include "recording/Take.h"
#include "support/Sound.h"

namespace velisto {

namespace {

using Status = FreeTake::Status;
using State = SpeechRecognizer::State;

class Recognition : public FreeTakesFixture {
protected:
    /// The recognition of these takes has been asked for, and that of the first one hangs until `letItEnd`.
    void beginRecognizing(const QList<QUuid>& ids)
    {
        // Has to be set before the request, or the recognition could be over before the test
        // changes the takes.
        speech.isHeld = true;
        for (const QUuid& id : ids)
            model.transcribe(id);
        // Stays at 1 however many takes were asked for, as the others queue behind the held one.
        ASSERT_TRUE(waitUntil([this] { return speech.recognitions == 1; }));
    }

    void letItEnd()
    {
        speech.isHeld = false;
        ASSERT_TRUE(waitUntil([this] { return speech.releases > 0; }));
        ASSERT_TRUE(recognitionsEnd());
    }

    const QUuid first = addTake(10, 14, "eins");
    const QUuid second = addTake(14, 18, "zwei");
};

} // namespace

TEST_F(Recognition, FillsInEveryTakeWithOneLoadOfTheModel)
{
    const TakeBook recognized = model.book();
    // Neither typed nor empty text survives: recognising all takes anew has to bring back the book
    // copied above.
    model.setTakeText(first, "vorher getippt");
    model.setTakeText(second, "");
    model.retranscribeAll();
    letItEnd();

    EXPECT_EQ(stored(), recognized);
    EXPECT_EQ(speech.releases, 1);
}

TEST_F(Recognition, AFailureMarksItsTakeAndTheOthersGoOn)
{
    const QUuid third = addTake(20, 21, "drei");
    speech.words.remove("eins.wav");
    model.book.edit([&](TakeBook& book) { book.find(second)->teile[0].datei = "../Frei/zwei.wav"; });
    model.retranscribeAll();
    ASSERT_TRUE(recognitionsEnd());

    EXPECT_EQ(take(first).fehler, "Spracherkennung fehlgeschlagen: Unverständlich.");
    EXPECT_EQ(take(second).status, Status::fehler);
    // The later failure replaces the earlier one in the notice, and the success of the third take
    // does not clear it.
    EXPECT_EQ(model.recorder.notice(), take(second).fehler);
    EXPECT_EQ(take(third).status, Status::fertig);
    EXPECT_EQ(stored(), model.book());
}

TEST_F(Recognition, KeepsTextThatWasTypedMeanwhile)
{
    beginRecognizing({first, second});
    model.setTakeText(first, "beim Erkennen getippt");
    model.setTakeText(second, "beim Warten getippt");
    letItEnd();

    // Three words were typed, yet the count is 0: the dropped result leaves none of its words
    // behind.
    EXPECT_EQ(take(first).accessibilityText(1), "Take 1, 0:10 bis 0:14, beim Erkennen getippt, 0 Wörter");
    EXPECT_EQ(take(second).text, "beim Warten getippt");
}

TEST_F(Recognition, ATakeThatWasMergedMeanwhileIsRecognisedWhole)
{
    model.setTakeText(first, "");
    beginRecognizing({first});
    // The result on its way covers 10 to 14 s alone, while the take now reaches to 18 s.
    model.mergeTakeWithNext(first);
    letItEnd();
    EXPECT_EQ(take(first).text, "eins zwei");
}

TEST_F(Recognition, MergingWithATakeThatIsBeingRecognisedLosesNeitherItsWordsNorTypedText)
{
    const QUuid third = addTake(20, 21, "drei");
    const QUuid fourth = addTake(21, 22, "vier");
    model.setTakeText(second, "");
    model.setTakeText(third, "getippt");
    model.setTakeText(fourth, "");
    beginRecognizing({second, fourth});
    model.mergeTakeWithNext(first);
    model.mergeTakeWithNext(third);
    letItEnd();

    EXPECT_EQ(take(first).text, "eins zwei");
    EXPECT_EQ(take(third).text, "getippt");
    EXPECT_EQ(take(third).status, Status::wartet);
}

TEST_F(Recognition, BothHalvesOfATakeThatWasCutApartMeanwhileGetTheirWords)
{
    // Word times count from the start of the take at 10 s. The new take lies from 11.5 to 12.5 s,
    // just where "mitten" was spoken (10 + 1.5 to 10 + 2.5), so that word goes, and "vorn" and
    // "hinten" stay with the halves on either side.
    speech.words["eins.wav"] = {{"vorn", 0, 1}, {"mitten", 1.5, 2.5}, {"hinten", 3, 4}};
    speech.words["neu.wav"] = {{"neu", 0, 1}};
    beginRecognizing({first});
    const sound::Samples samples = sound::tone(1);
    model.addFreeTake(sound::write(model.freeStore().folder + "/neu.wav", samples),
                      {.samples = SampleTape(samples), .sampleRate = sound::defaultRate, .firstAudio = 11.5});
    letItEnd();

    QStringList texts;
    for (const FreeTake& each : stored().takes)
        texts.append(each.text);
    EXPECT_THAT(texts, testing::ElementsAre("vorn", "neu", "hinten", "zwei"));
}

TEST_F(Recognition, ATakeThatComesBackAfterItsResultWasDroppedWaits)
{
    beginRecognizing({first});
    model.deleteTakeUndoably(first);
    letItEnd();
    model.takeUndo.undo();
    EXPECT_EQ(take(first).status, Status::wartet);
}

TEST_F(Recognition, AResultForABookThatWasClosedSavesNothing)
{
    const QByteArray before = contentsOf(model.freeStore().bookFile());
    beginRecognizing({first, second});
    openProjectWith({}, "Anderes");
    letItEnd();

    // The second take was still queued when its book was closed, so its recognition never starts.
    EXPECT_EQ(speech.recognitions, 1);
    EXPECT_FALSE(QFile::exists(model.freeStore().bookFile()));
    EXPECT_EQ(contentsOf(FreeStore::inside(project + "/Aufnahmen").bookFile()), before);
}

TEST_F(Recognition, WaitingTakesShareOneQuestionAndOneDownload)
{
    speech.currentState = State::downloadable;
    model.retranscribeAll();
    ASSERT_TRUE(recognitionsEnd());
    EXPECT_EQ(panels.alerts.size(), 1);
    EXPECT_EQ(stored().takes[1].fehler, "Sprachmodell nicht geladen – Text später mit „Alle neu erkennen“ holen.");

    speech.isHeld = true;
    panels.confirmations = {true};
    // A request made while the question is open has to join it instead of asking again.
    panels.whileOpen = [this] {
        model.transcribe(second);
        settle();
    };
    model.transcribe(first);
    ASSERT_TRUE(waitUntil([this] { return model.recorder.notice() == "Lade das deutsche Sprachmodell … 50 %"; }));
    model.retranscribeAll();
    letItEnd();

    EXPECT_EQ(panels.alerts.size(), 2);
    EXPECT_EQ(speech.downloads, 1);
    // Four requests, two for each take, end in one recognition per take.
    EXPECT_EQ(speech.recognitions, 2);
    EXPECT_EQ(take(second).fehler, std::nullopt);
}

TEST_F(Recognition, AMachineThatCannotRecogniseSaysSo)
{
    speech.currentState = State::unavailable;
    model.transcribe(first);
    ASSERT_TRUE(recognitionsEnd());
    EXPECT_EQ(take(first).fehler, "Deutsche Spracherkennung ohne Netz ist auf diesem Rechner nicht eingerichtet. "
                                  "Sie braucht einen Prozessor mit AVX2.");
    // No question is asked, since a download is offered only in the state `downloadable`.
    EXPECT_TRUE(panels.alerts.isEmpty());
}

} // namespace velisto

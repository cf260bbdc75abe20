/*
 * Supplies the fixed script, takes, editing session and version rows with which pages are staged.
 * The parts fit together: the editing session is built from segments() and refers to its ids, and
 * the rows are derived from the segments that the model holds at the time of the call. Hence the
 * model needs its script before fassungRows() is called.
 */
#include "snapshot/SnapshotSeed.h"

#include "model/PrompterModel.h"

namespace velisto::SnapshotSeed {

namespace {

// Gives the words an even rhythm instead of real recognition times. They count from 0 and do not
// include the start of the take.
FreeTake recognised(double start, double ende, const QString& text)
{
    constexpr double wordStep = 0.4;
    constexpr double wordLength = 0.35;
    FreeTake take{.start = start, .ende = ende, .text = text, .status = FreeTake::Status::fertig};
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // The size before appending is the index of the word: the third one starts at 0.4 * 2 =
        // 0.8 and ends at 1.15, which leaves a gap of 0.05 before the next.
        const double at = wordStep * static_cast<double>(take.woerter.size());
        take.woerter.append({word, at, at + wordLength});
    }
    return take;
}

} // namespace

Script segments()
{
    return {
        {"s01", 1, 6.5, "Noch vor Sonnenaufgang erwacht der Hafen aus dem kurzen Schlaf."},
        {"s02", 7, 13, "Die ersten Frachter legen an, und schwere Kräne heben Kiste um Kiste auf den taunassen Kai."},
        {"s03", 14, 19, "Schon mittags ist alles verladen und unterwegs in die ganze Region."},
        {"s04", 20, 25, "Erst am späten Abend liegt das Hafenbecken wieder still."},
    };
}

// The order matters to the staging, which selects the second take and hovers over the first. The
// texts differ from the script on purpose of showing deviations, and the last two takes show a
// running and a failed recognition.
TakeBook takes()
{
    return {{
        recognised(0.8, 6.2, "Noch vor Sonnenaufgang, äh, da erwacht der Hafen aus dem ganz kurzen Schlaf."),
        recognised(7, 12.9, "Die ersten Frachter legen an, und die Kräne heben Kiste für Kiste auf den breiten Kai."),
        {.start = 14.1, .ende = 18.7, .status = FreeTake::Status::laeuft},
        {.start = 20, .ende = 24.6, .status = FreeTake::Status::fehler, .fehler = "Das deutsche Sprachmodell fehlt."},
    }};
}

LektoratSession lektorat()
{
    LektoratSession session(LektoratSession::Source::script, LektoratSession::inputs(segments()), 14.5);
    // The keys are ids from segments(); "s04" is given no suggestion.
    session.fill({
        {"s01", {"Vor Sonnenaufgang erwacht der Hafen aus seiner Nachtruhe.", "Kürzer, bei gleichem Sinn."}},
        {"s02",
         {"Die ersten Frachter legen an, und schwere Kräne heben Kiste um Kiste sicher auf den Kai, damit jede "
          "Lieferung noch am selben Morgen eintrifft.",
          "Nennt den Nutzen, ist aber länger."}},
        {"s03", {"Schon mittags ist alles verladen und auf dem Weg in die ganze Stadt.", "Klarerer Schluss."}},
    });
    session.modelName = "qwen3.8:27b";
    // Comes after fill(), which brings the suggestion that is accepted here.
    session.accept("s01");
    session.done = session.total = session.items.size();
    return session;
}

QList<FassungModel::Row> fassungRows(const PrompterModel& model)
{
    const FassungModel::Option older{"Take 2026-11-16 10-02-40.wav", "16.11. 10:02:40"};
    const FassungModel::Option newer{"Take 2026-11-16 10-14-02.wav", "16.11. 10:14:02"};
    // Where there are two takes, the newer one stands first, and the first is the default pick.
    const QList<QList<FassungModel::Option>> options{{older}, {newer, older}, {newer, older}, {older}, {older}, {}};
    constexpr qsizetype rowWithChoice = 2;

    QList<FassungModel::Row> rows;
    // Stops at the shorter of the two lists, so a script of four segments uses the first four
    // entries and a longer one than this list gets no further rows.
    for (qsizetype i = 0; i < std::min(model.segments().size(), options.size()); ++i) {
        const Segment& section = model.segments()[i];
        const QString key = Fassung::key(section, i);
        // Row 2 picks the older take although a newer one exists, and is marked as chosen. For a
        // row without options, value(0) yields an empty option instead of reading past the end.
        rows.append({.id = i,
                     .key = key,
                     .title = key,
                     .start = section.start,
                     .ende = section.ende,
                     .text = section.text,
                     .options = options[i],
                     .pick = i == rowWithChoice ? older.file : options[i].value(0).file,
                     .chosen = i == rowWithChoice});
    }
    return rows;
}

} // namespace velisto::SnapshotSeed

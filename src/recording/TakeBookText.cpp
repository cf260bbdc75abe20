/*
 * Turns takes and their recognised words into display text and into the sections of a script.
 * adopt stores the words in film time, setText drops or restores them when the text is edited, and
 * segments uses them to split long takes at sentence ends. That split builds its text from the
 * words, so words and text of a take have to agree.
 */
#include "recording/TakeBook.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/FormatTime.h"

#include <algorithm>

namespace velisto {

namespace {

constexpr QStringView closingMarks = u",.;:!?)…";
constexpr QStringView sentenceEnds = u".!?…";
constexpr double shortestSection = 0.5;

void appendSection(Script& sections, const QString& text, double from, double to)
{
    // Blank text returns before a number is drawn from the list's size, so s01, s02 and so on run
    // without gaps.
    if (text.trimmed().isEmpty())
        return;
    // The end is held half a second after the rounded start: 4.96 to 5.1 becomes 5.0 to 5.5.
    const double start = roundedToTenths(from);
    sections.append({.szene = QString::asprintf("s%02d", static_cast<int>(sections.size() + 1)),
                     .start = start,
                     .ende = std::max(roundedToTenths(to), start + shortestSection),
                     .text = text.trimmed()});
}

/// White space may change; the words may not.
bool sameWords(const QString& one, const QString& other)
{
    return one.simplified() == other.simplified();
}

// Word times are film times, so they fit only while the start, the end and the pieces are exactly
// the same.
bool sameAudio(const FreeTake& one, const FreeTake& other)
{
    return one.start == other.start && one.ende == other.ende && one.teile == other.teile;
}

bool endsSentence(const TimedWord& word)
{
    return !word.text.isEmpty() && sentenceEnds.contains(word.text.back());
}

// Needs at least one word. With a minChunk of 5 and a start at 0, a sentence ending at 3.0 runs on
// and one ending at 6.2 closes the section.
void appendSentences(Script& sections, const FreeTake& take, const QList<TimedWord>& words, double minChunk)
{
    double start = take.start;
    QList<TimedWord> chunk;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        chunk.append(words[i]);
        if (endsSentence(words[i]) && words[i].ende - start >= minChunk) {
            const double end = std::min(words[i].ende, take.ende);
            appendSection(sections, TakeBook::join(std::exchange(chunk, {})), start, end);
            // The pause is left out: after an end at 6.2 and a next word at 6.8, the section
            // starts at 6.8. Overlapping words cannot pull the start before the end.
            start = std::max(end, std::min(take.ende, words[i + 1].start));
        }
    }
    // The loop stops one word early so that words[i + 1] exists; the last word joins the closing
    // section.
    chunk.append(words.last());
    appendSection(sections, TakeBook::join(chunk), start, take.ende);
}

} // namespace

void FreeTake::adopt(const QList<Transcript>& transcripts, const QList<double>& durations)
{
    woerter.clear();
    for (const Span& span : audibleSpans(durations)) {
        const double filmStart = teile.at(span.piece).filmStart;
        for (const TimedWord& spoken : transcripts.at(span.piece).words) {
            const TimedWord word{spoken.text, spoken.start + filmStart, spoken.ende + filmStart};
            if (word.belongsTo(span.from, span.to))
                woerter.append(word);
        }
    }
    // The transcript's own text is kept if no word was dropped; otherwise it could still contain
    // words outside the audible spans.
    const bool isHeardWhole = transcripts.size() == 1 && transcripts.first().words.size() == woerter.size();
    text = isHeardWhole ? transcripts.first().text : TakeBook::join(woerter);
}

QString FreeTake::statusWord() const
{
    switch (status) {
    case Status::wartet:
        return "wartet auf Erkennung";
    case Status::laeuft:
        return "wird erkannt";
    case Status::fertig:
        return woerter.size() == 1 ? "1 Wort" : QString::number(woerter.size()) + " Wörter";
    case Status::fehler:
        break;
    }
    return "nicht erkannt";
}

QString FreeTake::accessibilityText(int number) const
{
    return "Take " + QString::number(number) + ", " + formatTime(start) + " bis " + formatTime(ende)
           + (text.isEmpty() ? "" : ", " + text) + ", " + statusWord();
}

void TakeBook::setText(const QUuid& id, const QString& text)
{
    FreeTake* take = find(id);
    if (!take)
        return;
    if (!sameWords(take->text, text)) {
        // An edited take has no words left, so a second edit does not overwrite what was heard:
        // "Guten Tag", "Guten Abend", "Guten Tag" ends with its words restored.
        if (!take->woerter.isEmpty())
            heard.insert(id, *take);
        take->woerter.clear();
        const auto heardAs = heard.constFind(id);
        if (heardAs != heard.cend() && sameWords(heardAs->text, text) && sameAudio(*heardAs, *take))
            take->woerter = heardAs->woerter;
    }
    take->text = text;
}

QString TakeBook::join(const QList<TimedWord>& words)
{
    QString text;
    for (const TimedWord& timed : words) {
        const QString word = trimmedBlanks(timed.text);
        if (word.isEmpty())
            continue;
        if (!text.isEmpty() && !closingMarks.contains(word.front()))
            text += ' ';
        text += word;
    }
    return text;
}

Script TakeBook::segments(double maxLength, double minChunk) const
{
    QList<FreeTake> inOrder = takes;
    std::ranges::stable_sort(inOrder, {}, &FreeTake::start);

    Script sections;
    for (const FreeTake& take : inOrder) {
        QList<TimedWord> words = take.woerter;
        // Words that merely touch the take's bounds are dropped too.
        words.removeIf([&](const TimedWord& word) { return word.start >= take.ende || word.ende <= take.start; });
        if (take.ende - take.start > maxLength && words.size() >= 2)
            appendSentences(sections, take, words, minChunk);
        else
            appendSection(sections, take.text, take.start, take.ende);
    }
    return sections;
}

} // namespace velisto

/*
 * Finds the difference between two texts as a longest common subsequence of their words. Both
 * texts are cut into normalised words, a table of common lengths is filled once from the back, and
 * a single walk from the front asks that table at each mismatch which side to step. The summary is
 * built from the runs this walk yields. Time and memory grow with the product of the two word
 * counts, hence the limit on the table.
 */
#include "ai/WordDiff.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace velisto::WordDiff {

namespace {

/// Enough for two texts of 2000 words. Longer ones are the same only up to their first difference.
constexpr qsizetype largestTable = 4'000'000;

QStringList wordsOf(const QString& text)
{
    // Composed form makes an "ä" written as one character equal to an "a" with a combining mark.
    return text.normalized(QString::NormalizationForm_C).simplified().split(' ', Qt::SkipEmptyParts);
}

/// The length of the longest common subsequence of `a` from `i` on and `b` from `j` on.
class CommonLengths {
public:
    CommonLengths(const QStringList& a, const QStringList& b)
        : m_columns(b.size() + 1)
    {
        // 2000 by 2000 words just fit. Without a table `at` gives 0 everywhere, so `diff` strikes
        // words of `a` until one equals the waiting word of `b`.
        if (a.size() * b.size() > largestTable)
            return;
        // One row and one column more than there are words stay zero, so `at(i + 1, j + 1)` needs
        // no bounds check at the end of a text.
        m_lengths.resize(index(a.size() + 1, 0));
        // Backwards, because each cell reads its neighbours below and to the right.
        for (qsizetype i = a.size() - 1; i >= 0; --i) {
            for (qsizetype j = b.size() - 1; j >= 0; --j)
                m_lengths[index(i, j)] = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }

    int at(qsizetype i, qsizetype j) const { return m_lengths.empty() ? 0 : m_lengths[index(i, j)]; }

private:
    size_t index(qsizetype i, qsizetype j) const { return static_cast<size_t>(i * m_columns + j); }

    qsizetype m_columns;
    std::vector<int> m_lengths;
};

void append(QList<Part>& parts, const QString& word, Kind kind)
{
    if (!parts.isEmpty() && parts.last().kind == kind)
        parts.last().text += ' ' + word;
    else
        parts.append({word, kind});
}

} // namespace

QList<Part> diff(const QString& before, const QString& after)
{
    const QStringList a = wordsOf(before);
    const QStringList b = wordsOf(after);
    const CommonLengths common(a, b);

    QList<Part> parts;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            append(parts, a[i++], Kind::same);
            ++j;
        } else if (common.at(i + 1, j) < common.at(i, j + 1)) {
            append(parts, b[j++], Kind::added);
        } else {
            // A tie lands here: "alt" against "neu" compares 0 with 0, so "alt" is removed before
            // "neu" is added.
            append(parts, a[i++], Kind::removed);
        }
    }
    while (i < a.size())
        append(parts, a[i++], Kind::removed);
    while (j < b.size())
        append(parts, b[j++], Kind::added);
    return parts;
}

QString summary(const QString& before, const QString& after)
{
    QStringList removed;
    QStringList added;
    for (const Part& part : diff(before, after)) {
        if (part.kind != Kind::same)
            (part.kind == Kind::removed ? removed : added).append(part.text);
    }
    QStringList phrases;
    if (!removed.isEmpty())
        phrases.append("Gestrichen: " + removed.join(", "));
    if (!added.isEmpty())
        phrases.append("Neu: " + added.join(", "));
    // Also reached when the texts differ only in white space.
    if (phrases.isEmpty())
        return "Keine Änderung";
    // A struck or new word may bring its own full stop.
    QString sentences;
    for (const QString& phrase : phrases) {
        // A struck "gut." gives "Gestrichen: gut. Neu: …" instead of two full stops in a row.
        if (!sentences.isEmpty())
            sentences += QStringView(u".!?…").contains(sentences.back()) ? " " : ". ";
        sentences += phrase;
    }
    return sentences;
}

} // namespace velisto::WordDiff

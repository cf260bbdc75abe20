/*
 * Counts, cuts, trims and decodes text without splitting what a reader sees as one character.
 */
#include "base/Text.h"

#include <QTextBoundaryFinder>

namespace velisto {

qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step ends behind one character and gives -1 after the last, so empty text counts zero.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString firstCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype i = 0; i < count; ++i) {
        if (finder.toNextBoundary() < 0)
            return text;
    }
    // The position counts UTF-16 units: an "e" with a separate accent is one character but takes
    // two.
    return text.left(finder.position());
}

QString trimmedBlanks(const QString& text)
{
    // The tab is a control character and not in the category of spaces, so it is named apart.
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    QStringView rest(text);
    while (!rest.isEmpty() && isBlank(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isBlank(rest.back()))
        rest.chop(1);
    return rest.toString();
}

QString textIfUtf8(const QByteArray& bytes)
{
    // Empty input gives the empty text too, so the result alone does not tell it from invalid
    // bytes.
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString();
}

} // namespace velisto

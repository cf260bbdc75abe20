#include "widgets/PlainText.h"

#include <QAction>
#include <QTextDocument>
#include <QWidget>

namespace velisto {

void setHelp(QWidget* widget, const QString& text)
{
    if (text == widget->accessibleDescription())
        return;
    widget->setAccessibleDescription(text);
    widget->setToolTip(plainToolTip(text));
}

void setPlainWindowTitle(QWidget* window, QString title)
{
    // Qt takes a single "[*]" as the place of a mark for unsaved changes.
    window->setWindowTitle(title.replace("[*]", "[*][*]"));
}

QString plainToolTip(const QString& text)
{
    // Only markup wraps, so long texts become markup too.
    constexpr int longestLine = 90;
    const bool asMarkup = text.size() > longestLine || Qt::mightBeRichText(text);
    return asMarkup ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString withoutMnemonics(QString title)
{
    return title.replace('&', "&&");
}

namespace {

struct Mnemonics {
    std::optional<QChar> own; ///< Already marked.
    QList<qsizetype> wordStarts;
    QList<qsizetype> others; ///< Places in the title where a mark could go.
};

Mnemonics mnemonicsOf(const QString& title)
{
    Mnemonics found;
    bool afterLetter = false;
    for (qsizetype at = 0; at < title.size(); ++at) {
        if (title[at] == '&' && at + 1 < title.size() && title[at + 1] != '&') {
            found.own = title[at + 1].toLower();
            return found;
        }
        const bool literal = title[at] == '&'; // "&&" stands for one "&".
        if (literal)
            ++at;
        const bool letter = !literal && title[at].isLetterOrNumber();
        if (letter)
            (afterLetter ? found.others : found.wordStarts).append(at);
        afterLetter = letter;
    }
    return found;
}

} // namespace

void giveMnemonics(const QList<QAction*>& items)
{
    QList<QChar> taken;
    for (const QAction* item : items) {
        if (const std::optional<QChar> own = mnemonicsOf(item->text()).own)
            taken.append(*own);
    }
    // First letters of words first, for all items, so that a later item keeps its initial where it can.
    for (const bool initials : {true, false}) {
        for (QAction* item : items) {
            const QString title = item->text();
            const Mnemonics places = mnemonicsOf(title);
            if (item->isSeparator() || places.own)
                continue;
            const QList<qsizetype> candidates = initials ? places.wordStarts : places.wordStarts + places.others;
            const auto free =
                std::ranges::find_if(candidates, [&](qsizetype at) { return !taken.contains(title[at].toLower()); });
            if (free == candidates.end())
                continue;
            taken.append(title[*free].toLower());
            item->setText(QString(title).insert(*free, '&'));
        }
    }
}

} // namespace velisto

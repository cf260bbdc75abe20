#include "widgets/PlainText.h"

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

} // namespace velisto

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

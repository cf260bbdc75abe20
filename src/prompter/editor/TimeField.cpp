#include "prompter/editor/TimeField.h"

#include "base/Numbers.h"

#include <QLocale>

namespace velisto {

namespace {

constexpr int fieldWidth = 64;

QString formatted(double seconds)
{
    QString text = QString::number(seconds, 'f', 1);
    if (text.endsWith(".0"))
        text.chop(2);
    return text.replace('.', QLocale().decimalPoint());
}

/// A point is a decimal point too: nobody who types "1.5" means fifteen.
std::optional<double> parsed(QString text)
{
    bool isNumber = false;
    const double seconds = roundedToTenths(text.replace(QLocale().decimalPoint(), ".").toDouble(&isNumber));
    return isNumber && std::isfinite(seconds) ? std::optional(seconds) : std::nullopt;
}

} // namespace

TimeField::TimeField(const QString& title)
    : TextField(title)
{
    setFixedWidth(fieldWidth);
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::editingFinished, this, &TimeField::commit);
    // A screen reader writes the whole text at once, with no typing and no leaving of the field.
    connect(this, &TextField::edited, this, [this] {
        if (!isModified())
            take();
    });
}

void TimeField::showSeconds(double seconds)
{
    m_seconds = seconds;
    if (!isModified())
        showText(formatted(seconds));
}

void TimeField::commit()
{
    // A time that was only looked at keeps the decimals that its file gave it.
    if (isModified())
        take();
}

void TimeField::take()
{
    m_seconds = parsed(text()).value_or(m_seconds);
    setModified(false);
    showText(formatted(m_seconds));
    emit committed(m_seconds);
}

} // namespace velisto

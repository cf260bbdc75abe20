#include "prompter/stage/StageNote.h"

#include "widgets/Layouts.h"
#include "widgets/Theme.h"

namespace velisto {

StageNote::StageNote(Kind kind)
    : m_kind(kind)
{
    const bool warns = kind == Kind::warning;
    m_label = new Label({}, {.font = Typo::callout(),
                             .tone = warns ? Palette::warning : Stage::text,
                             .fit = Fit::wrap,
                             .alignment = Qt::AlignVCenter | (warns ? Qt::AlignLeft : Qt::AlignHCenter)});
    QBoxLayout* line = padded(row({growing(m_label)}), Space::m, Space::s);
    if (warns)
        line->insertWidget(0, new IconView(Icon::warning, Palette::warning));
    m_box = new Card(line, Stage::panel, Palette::outline, Radius::panel);
    m_box->setParent(this);
    useStageScheme(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void StageNote::showText(const QString& text)
{
    if (text == m_label->text())
        return;
    m_label->setText(text);
    setVisible(!text.isEmpty());
    place();
}

void StageNote::setLift(int points)
{
    if (std::exchange(m_lift, points) != points)
        place();
}

void StageNote::place()
{
    // A layout would wrap the text long before the stage's width asks for it.
    const int decoration = m_box->sizeHint().width() - m_label->sizeHint().width();
    const int oneLine = m_label->fontMetrics().size(0, m_label->text()).width() + 2 + decoration;
    const int boxWidth = std::min(oneLine, width() - 2 * Space::l);
    const int boxHeight = m_box->heightForWidth(boxWidth);
    const int top = m_kind == Kind::warning ? Space::s : std::max(height() - Space::l - m_lift - boxHeight, 0);
    m_box->setGeometry((width() - boxWidth) / 2, top, boxWidth, boxHeight);
}

} // namespace velisto

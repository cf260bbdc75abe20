/*
 * Puts a text's length against its character budget on screen: `measure` takes one verdict and
 * sets the dot, the label, the accessible name and the help from it, so that they always agree.
 */
#include "prompter/lektorat/LengthIndicator.h"

#include "ai/CharBudget.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"
#include "widgets/Shapes.h"

namespace velisto {

namespace {

struct Verdict {
    Tone tone;
    const char* word;
    const char* help;
};

Verdict verdictOf(LengthLight light)
{
    switch (light) {
    case LengthLight::ok:
        return {Palette::ok, "passt", "Passt ins Zeitfenster."};
    case LengthLight::caution:
        return {Palette::caution, "knapp", "Knapp: bis 15 % über dem Budget."};
    case LengthLight::tooLong:
        return {Palette::tooLong, "zu lang", "Zu lang für das Zeitfenster."};
    }
    // Each light returns above. A new one needs its own case, or the code runs into undefined
    // behaviour here.
    Q_UNREACHABLE();
}

} // namespace

LengthIndicator::LengthIndicator()
    : m_dot(new Dot(Palette::ok))
    , m_label(new Label({}, {.font = Typo::counter(), .tone = Palette::secondary}))
{
    setLayout(row({m_dot, growing(m_label)}, Space::xs));
}

void LengthIndicator::measure(const QString& text, int budget)
{
    const Verdict verdict = verdictOf(CharBudget::light(text, budget));
    const QString count = QString::number(CharBudget::count(text));
    // Shared by label and accessible name: count 90, budget 100 and the light `ok` give "90/100
    // Zeichen, passt" and "Länge 90 von 100 Zeichen, passt".
    const QString rest = QString::number(budget) + " Zeichen, " + verdict.word;
    m_dot->setFill(verdict.tone);
    m_label->setText(count + "/" + rest);
    setAccessibleName("Länge " + count + " von " + rest);
    setHelp(this, verdict.help);
}

} // namespace velisto

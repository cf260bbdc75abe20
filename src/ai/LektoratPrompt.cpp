/*
 * Builds the content of one request: the system text around the style rules, the user text with
 * the whole script and then the batch, the schema of the answer and a bound on its length.
 * frameTimes() picks the moments for stills, and the number of stills per section comes back into
 * user(), which numbers them. The functions keep no state, but the key names in the prompt, in
 * schema() and in LektoratParser::parse() have to agree.
 */
#include "ai/LektoratPrompt.h"

#include "ai/CharBudget.h"
#include "base/Text.h"
#include "core/FormatTime.h"

#include <QJsonArray>

namespace velisto::LektoratPrompt {

namespace {

constexpr const char* head =
    "Du bist Lektor für Sprechertexte, die zu einem Video eingesprochen werden. Der Text wurde frei gesprochen oder vom Sprecher selbst geschrieben.\n"
    "\n"
    "Aufgabe je Abschnitt:\n"
    "- Gesprochenes Deutsch glätten: Füllwörter, Versprecher und Wiederholungen streichen, Satzbau verbessern.\n"
    "- Ton und Ich-Perspektive des Sprechers behalten. Nichts dazuerfinden, keine neuen Fakten, keine Namen ergänzen.\n"
    "- Der Text muss in sein Zeitfenster passen: höchstens das angegebene Zeichenbudget. Lieber kürzen als verlängern.\n"
    "- Wenn Standbilder dabei sind: Der Text darf sich auf das Bild beziehen, aber nichts behaupten, was nicht zu sehen ist.\n"
    "- Inhaltswörter nie streichen: Zeiten, Orte, Namen und Funktionsnamen (etwa „morgens“, „Schlaf-Timer“, „Hörbücher“) bleiben.\n"
    "- Keine Synonyme nur aus Geschmack. Ist ein Abschnitt sauber und hält das Budget, gib ihn unverändert zurück und schreib das als Begründung.\n"
    "- Liegt ein sauberer Abschnitt nur wenige Zeichen über dem Budget, lieber unverändert lassen als Sinn opfern.\n"
    "\n"
    "Stilregeln:\n";

// This also describes the shape in words because a server may not support a schema:
// OllamaClient::complete() then repeats its request without one, and these lines are all that asks
// for the format.
constexpr const char* tail = "\n\nAntworte nur mit JSON: "
                             R"({"abschnitte":[{"szene":"…","text":"neuer Text","begruendung":"ein kurzer Satz"}]})"
                             " mit genau den angefragten Abschnitten in derselben Reihenfolge.";

constexpr double twoStillsFrom = 3;
constexpr double threeStillsFrom = 6;

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString contextLine(const LektoratInput& section)
{
    return "[" + section.id + " " + formatTime(section.start, true) + "–" + formatTime(section.ende, true) + "] "
           + section.text + "\n";
}

// `first` counts from 1. With 4 and a count of 3 the line names images 4–6, with a count of 1 just
// image 4. Without stills it is empty, and the entry has no such line.
QString stillsLine(qsizetype first, qsizetype count)
{
    if (count <= 0)
        return {};
    const QString last = count > 1 ? "–" + QString::number(first + count - 1) : QString();
    return "  standbilder: Bild " + QString::number(first) + last + " aus diesem Zeitfenster\n";
}

QString entry(const LektoratInput& section, double cps, const QString& stills)
{
    const int budget = CharBudget::forWindow(section.start, section.ende, cps);
    QString text = "\n- szene: " + section.id + "\n";
    // A window that ends before it starts is shown as 0.0 s, not as a negative length.
    text += "  zeitfenster: " + oneDecimal(std::max(0.0, section.ende - section.start)) + " s\n";
    text += "  zeichenbudget: höchstens " + QString::number(budget) + " Zeichen\n";
    return text + stills + "  text: " + section.text + "\n";
}

// In characters.
constexpr qsizetype jsonOfAnswer = 40;  // {"abschnitte":[ … ]}, with line breaks.
constexpr qsizetype jsonOfSection = 80; // {"szene":"","text":"","begruendung":""}, spread over indented lines.
// As long as real models write one: some quote the task at length, up to some 300 characters.
constexpr qsizetype reasoning = 320;
// A well-formed answer is never cut; a model that writes on still stops long before the engine's own bound.
constexpr double roomToSpare = 1.75;

// Each name in `required` must also be in `properties`: with further properties forbidden, no
// object could satisfy the schema otherwise.
QJsonObject strictObject(const QJsonArray& required, const QJsonObject& properties)
{
    return {{"type", "object"}, {"additionalProperties", false}, {"required", required}, {"properties", properties}};
}

} // namespace

QString builtInStyle()
{
    return "- Keine Konstruktionen nach dem Muster „nicht X, sondern Y“.\n"
           "- Keine rhetorischen Fragen, die sofort selbst beantwortet werden.\n"
           "- Kaum Gedankenstriche; lieber Punkt oder Komma.\n"
           "- Keine aufgeblasenen Wörter, keine Werbefloskeln.\n"
           "- Kurze, klare Sätze, wie man sie spricht.";
}

QString system(const QString& style)
{
    // The head ends with the heading of the style rules and a line break, and the tail starts with
    // a blank line, so `style` needs no line breaks around it.
    return head + style + tail;
}

QString user(const QList<LektoratInput>& all, const QList<LektoratInput>& batch, double cps,
             const QList<qsizetype>& imageCounts)
{
    QString text = "Ganzes Skript zum Zusammenhang (nicht alles bearbeiten):\n";
    for (const LektoratInput& section : all)
        text += contextLine(section);
    text += "\nSprechtempo: etwa " + oneDecimal(cps) + " Zeichen pro Sekunde.\n\nBitte diese Abschnitte lektorieren:\n";

    // The images travel as one flat list for the whole batch, so the numbers run on across
    // sections. Counts of 3, 0 and 2 give images 1–3, no line, and images 4–5. value() yields 0
    // beyond the end of a shorter list.
    qsizetype nextStill = 1;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        text += entry(batch[i], cps, stillsLine(nextStill, imageCounts.value(i)));
        nextStill += imageCounts.value(i);
    }
    return text;
}

qsizetype longestAnswer(const QList<LektoratInput>& batch, double cps)
{
    // For one section with an id of 3 characters, a budget of 100 and a text of 120, this adds up
    // to 40 + 80 + 3 + 120 + 320 = 563, and with the spare room to 985.
    qsizetype longest = jsonOfAnswer;
    for (const LektoratInput& section : batch) {
        // The prompt allows a clean text to come back unchanged although it is over its budget, so
        // the budget alone would be too small a bound.
        const qsizetype text =
            std::max<qsizetype>(CharBudget::forWindow(section.start, section.ende, cps), characterCount(section.text));
        longest += jsonOfSection + characterCount(section.id) + text + reasoning;
    }
    return static_cast<qsizetype>(static_cast<double>(longest) * roomToSpare);
}

QJsonObject schema()
{
    const QJsonObject text{{"type", "string"}};
    const QJsonObject section =
        strictObject({"szene", "text", "begruendung"}, {{"szene", text}, {"text", text}, {"begruendung", text}});
    return strictObject({"abschnitte"}, {{"abschnitte", QJsonObject{{"type", "array"}, {"items", section}}}});
}

QList<double> frameTimes(double start, double ende)
{
    // The shares keep the stills off the edges of the window, in ascending order. From 10 to 20
    // they fall at 12, 15 and 18; from 10 to 14 at 11.2 and 12.8. An empty or reversed window
    // gives its start.
    const double window = ende - start;
    const auto at = [&](double share) { return start + share * window; };
    if (window >= threeStillsFrom)
        return {at(0.2), at(0.5), at(0.8)};
    if (window >= twoStillsFrom)
        return {at(0.3), at(0.7)};
    return {window > 0 ? at(0.5) : start};
}

} // namespace velisto::LektoratPrompt

/*
 * Shows one notice at a time. Marks beside it settle how it ends: by the timer, by the speaker's
 * next action or by the arrival of a promised text. show resets these marks, so the methods that
 * build on it set theirs after calling it.
 */
#include "recording/NoticeLine.h"

#include <chrono>
#include <utility>

namespace velisto {

namespace {

constexpr std::chrono::seconds noticeDuration{6};

} // namespace

NoticeLine::NoticeLine(Property<QString>& text)
    : m_text(text)
{
    m_clear.setSingleShot(true);
    m_clear.callOnTimeout([this] {
        m_explanation.clear();
        m_text = QString();
    });
}

void NoticeLine::show(const QString& text)
{
    m_isFailure = false;
    m_awaitsText.clear();
    m_waits = false;
    m_explanation.clear();
    m_text = text;
    m_clear.start(noticeDuration);
}

void NoticeLine::showFailure(const QString& text)
{
    show(text);
    m_isFailure = true;
}

void NoticeLine::showSuccess(const QString& text)
{
    if (m_isFailure && !m_text().isEmpty())
        return;
    // Kept aside and put back because show clears it: after explanation A, the successes B and C
    // read "A B" and then "A C".
    const QString explanation = m_explanation;
    show(explanation.isEmpty() ? text : explanation + ' ' + text);
    m_explanation = explanation;
}

void NoticeLine::explain(const QString& text)
{
    show(text);
    m_explanation = text;
}

void NoticeLine::showUntilNextAction(const QString& text)
{
    showFailure(text);
    m_clear.stop();
    m_waits = true;
}

void NoticeLine::speakerActed()
{
    ++m_actions;
    if (std::exchange(m_waits, false))
        m_text = QString();
}

void NoticeLine::textArrived(const QString& fileName)
{
    if (m_awaitsText.isEmpty() || m_awaitsText != fileName)
        return;
    m_clear.stop();
    m_awaitsText.clear();
    m_text = QString();
}

} // namespace velisto

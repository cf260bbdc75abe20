#pragma once

#include "base/Observable.h"

#include <QTimer>

namespace velisto {

/// The line under the recording controls, in which the recorder and every part that speaks in the recording context
/// tell the speaker what has happened. A notice clears itself after six seconds, unless it waits for the speaker.
/// Main thread only.
class NoticeLine {
public:
    /// Shows its notices in `text`.
    explicit NoticeLine(Property<QString>& text);

    void show(const QString& text);
    /// Take and movie are finished side by side and report in any order, so a success never replaces a failure that is
    /// still showing, unless a run has been started since.
    void showFailure(const QString& text);
    void showSuccess(const QString& text);
    /// What a step of the speaker has done. The notices that follow it stand after it on the same line, so that neither
    /// replaces the other before it has been read.
    void explain(const QString& text);
    /// Stays until the speaker next starts the film, seeks or records.
    void showUntilNextAction(const QString& text);
    /// The speaker has started the film, sought or started a recording.
    void speakerActed();
    /// How often the speaker has acted, so that a late notice can tell whether the speaker has gone on.
    quint64 actions() const { return m_actions; }
    /// A run has been started: a success may replace the failure of an earlier one.
    void runStarted() { m_isFailure = false; }

    /// The notice that is showing promises the text of the free take in `fileName`.
    void promiseText(const QString& fileName) { m_awaitsText = fileName; }
    /// That text has been recognised, so the notice that promises it is over.
    void textArrived(const QString& fileName);

    /// False for a notice that waits for the speaker.
    bool clearsItself() const { return m_clear.isActive(); }

private:
    Property<QString>& m_text;
    QTimer m_clear;
    bool m_isFailure = false;
    QString m_awaitsText; ///< The file of the free take whose notice says that its text is being recognised.
    bool m_waits = false;
    QString m_explanation; ///< Of the notice that is showing.
    quint64 m_actions = 0;
};

} // namespace velisto

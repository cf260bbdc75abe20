#pragma once

#include "base/Job.h"
#include "base/Result.h"
#include "platform/desktop/Panels.h"

namespace velisto {

/// The way that every export runs: a save panel, the work on a worker with its progress in steps of ten percent, and
/// at the end "Exportiert: …" with the file shown in the file manager, or "Export fehlgeschlagen: …".
class Exporter {
public:
    /// Shows one line in place of the one before.
    using Report = std::function<void(const QString& line)>;

    /// Takes the share that is done, from 0 to 1, on any thread.
    using Progress = std::function<void(double fraction)>;

    /// Runs on a worker. It refuses a target that it reads from, and after a failure the old target is untouched.
    using Render = std::function<Result<void>(const QString& target, const Progress&, const std::stop_token&)>;

    struct Offer {
        QString projectFolder; ///< Gives the file its name and the panel its folder. May be empty.
        QString suffix;        ///< Follows that name, as in " Stimme.wav".
        FileKind kind = {};
        QString message;
    };

    Exporter(Panels& panels, Report report);

    /// Nothing when the user cancels. The event loop runs meanwhile.
    std::optional<QString> chooseTarget(const Offer& offer) const;

    /// An export that is started while another runs follows it.
    void start(const QString& target, Render render);

    /// Already false when the last export's result is reported.
    bool isRunning() const { return m_job.isRunning(); }

private:
    void showProgress(double fraction);
    void showResult(const QString& target, const Result<void>& result);

    Panels& m_panels;
    Report m_report;
    int m_percentShown = 0;
    Job m_job{Job::Policy::queued};
};

} // namespace velisto

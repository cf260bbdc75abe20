/*
 * Runs each render as a queued job and turns its progress and result into lines for the report
 * callback. The percentage shown last is remembered between progress calls, so the lines only go
 * up within one export. As the exports run one after another, a single count serves them all.
 */
#include "model/Exporter.h"

#include "base/Numbers.h"
#include "base/Paths.h"

namespace velisto {

Exporter::Exporter(Panels& panels, Report report)
    : m_panels(panels)
    , m_report(std::move(report))
{}

std::optional<QString> Exporter::chooseTarget(const Offer& offer) const
{
    const QString name = offer.projectFolder.isEmpty() ? "Film" : fileNameOf(standardized(offer.projectFolder));
    return m_panels.chooseTarget({.message = offer.message,
                                  .proposedName = name + offer.suffix,
                                  .startFolder = offer.projectFolder,
                                  .kinds = {offer.kind}});
}

void Exporter::start(const QString& target, Render render)
{
    const Progress progress = m_job.relay([this](double fraction) { showProgress(fraction); });
    m_job.start([=, render = std::move(render)](const std::stop_token& stop) { return render(target, progress, stop); },
                [this, target](const Result<void>& result) { showResult(target, result); });
    m_report("Export läuft …");
}

void Exporter::showProgress(double fraction)
{
    const int percent = saturated<int>(clamped(fraction, 0, 1) * 10) * 10;
    // A share of 0.4 gives 40, and further calls within that step add no line. Nor does 0, since
    // the count starts there.
    if (percent <= m_percentShown)
        return;
    m_percentShown = percent;
    m_report("Export läuft … " + QString::number(percent) + " %");
}

void Exporter::showResult(const QString& target, const Result<void>& result)
{
    // Without this the next export would show no progress until it had passed the last one's
    // percentage.
    m_percentShown = 0;
    if (!result) {
        m_report("Export fehlgeschlagen: " + result.error().description);
        return;
    }
    m_report("Exportiert: " + fileNameOf(target));
    m_panels.reveal(target);
}

} // namespace velisto

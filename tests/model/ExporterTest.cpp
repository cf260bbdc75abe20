/*
 * Runs an Exporter against scripted panels and collects the lines it reports, to check proposed
 * names, progress and which files get revealed. The exporter is built from the panels and its
 * callback writes into lines, so both are declared before it.
 */
#include "model/Exporter.h"

#include "support/ScriptedPanels.h"
#include "support/Support.h"

namespace velisto {
namespace {

using testing::ElementsAre;

class Exports : public testing::Test {
protected:
    ScriptedPanels panels;
    QStringList lines;
    Exporter exporter{panels, [this](const QString& line) { lines.append(line); }};
};

TEST_F(Exports, AreNamedAfterTheProject)
{
    // No path is scripted, so each choice returns false while its request is still recorded.
    EXPECT_FALSE(exporter.chooseTarget({"/Filme/Trailer.v2", " Stimme.wav"}));
    EXPECT_FALSE(exporter.chooseTarget({"", " Fassung.mp4"}));
    EXPECT_EQ(panels.requests.at(0).proposedName, "Trailer.v2 Stimme.wav");
    EXPECT_EQ(panels.requests.at(0).startFolder, "/Filme/Trailer.v2");
    EXPECT_EQ(panels.requests.at(1).proposedName, "Film Fassung.mp4");
}

TEST_F(Exports, ReportProgressInStepsOfTenAndRevealOnlyWhatSucceeded)
{
    exporter.start("/a.mp4", [](const QString&, const Exporter::Progress& progress, const std::stop_token&) {
        // Only a newly reached higher step makes a line: 0.05 gives none, 0.19 gives 10 %, 0.2
        // gives 20 %, the step back to 0.15 gives none and 1.0 gives 100 %.
        for (const double fraction : {0.05, 0.19, 0.2, 0.15, 1.0})
            progress(fraction);
        return Result<void>();
    });
    exporter.start("/b.mp4", [](const QString&, const Exporter::Progress& progress, const std::stop_token&) {
        progress(0.5);
        return Result<void>(fail("Kein Platz."));
    });
    ASSERT_TRUE(waitUntil([this] { return !exporter.isRunning(); }));
    EXPECT_THAT(lines, ElementsAre("Export läuft …", "Export läuft …", "Export läuft … 10 %", "Export läuft … 20 %",
                                   "Export läuft … 100 %", "Exportiert: a.mp4", "Export läuft … 50 %",
                                   "Export fehlgeschlagen: Kein Platz."));
    EXPECT_THAT(panels.revealed, ElementsAre("/a.mp4"));
}

} // namespace
} // namespace velisto

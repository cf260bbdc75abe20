/*
 * Measures how long the event loop is held up and how much peak memory grows while a huge list of
 * models arrives with the AI settings tab open. listing() takes one measurement on its own server,
 * rig and tab; the benchmark feeds it first a list of distinct names, then a denser one close to
 * the size limit of an answer.
 */
#include "bench/Bench.h"

#include "settings/AISettingsView.h"
#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"
#include "support/Views.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

namespace velisto::bench {
namespace {

struct Listing {
    double longestGap; ///< Of a frame's timer, in ms.
    double peakGrowth; ///< In MB.
};

/// Tab KI in front while the server answers the list of models with `reply`.
Listing listing(const LoopbackServer::Reply& reply)
{
    LoopbackOllama server;
    server.on("/api/tags", reply);
    ModelRig rig;
    rig.model.ollamaURL = server.url().toString();
    AISettingsView tab(rig.model);
    showView(tab, {600, 900});
    // Emptied so that the wait below ends on a list that arrived after this point.
    rig.model.ollamaModels = QStringList();
    // The caller has built the reply by now, so building it isn't counted. The peak only rises, so
    // the second listing counts just what exceeds the first.
    const double before = megabytes(QCoreApplication::applicationPid(), "VmHWM");

    QTimer tick;
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    tick.callOnTimeout([&] { longest = std::max(longest, sinceLast.restart()); });
    tick.start(1000 / 60);
    sinceLast.start();
    rig.model.refreshOllamaModels();
    if (!waitUntil([&] { return !rig.model.ollamaModels().isEmpty(); }, 60s))
        qFatal("No list arrived.");
    // The longest gap is read only after this, so one that shows while settling still counts.
    settle();
    return {static_cast<double>(longest), megabytes(QCoreApplication::applicationPid(), "VmHWM") - before};
}

const Benchmark models("ollama-list", [] {
    QJsonArray names;
    for (int i = 0; i < 450'000; ++i)
        names.append(QJsonObject{{"name", QString("modell-%1:7b").arg(i, 6, 10, QChar('0'))}});
    const Listing many = listing(LoopbackServer::Reply::json({{"models", names}}));
    reportAtMost("longest wait of a frame's timer while 450,000 models are listed", many.longestGap, 100, "ms");
    reportAtMost("peak memory added meanwhile", many.peakGrowth, 300, "MB");

    // Just within the bound of an answer: 1.29 million entries of one letter.
    const Listing dense = listing(LoopbackServer::Reply::text(
        R"({"models":[)" + QByteArray(R"({"name":"x"},)").repeated(1'290'000) + R"({"name":"y"}]})"));
    // An entry takes 13 bytes with its comma, so the answer has about 16.77 million bytes, just
    // under 16 MiB (16,777,216).
    reportAtMost("longest wait of a frame's timer while a dense list of 16 MB is read", dense.longestGap, 100, "ms");
    reportAtMost("peak memory added meanwhile", dense.peakGrowth, 300, "MB");
});

} // namespace
} // namespace velisto::bench

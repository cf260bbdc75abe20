#pragma once

#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"

namespace velisto {

/// A model with a script, whose language model is a loopback Ollama.
class LektoratRig : public ModelRig {
public:
    explicit LektoratRig(const Script& script = sampleScript())
        : project(openProjectWith(script))
    {
        model.ollamaURL = server.url().toString();
        model.ollamaModel = LoopbackOllama::model;
    }

    /// Starts a run and waits for its end.
    void runLektorat()
    {
        model.startLektorat();
        ASSERT_TRUE(model.lektorat());
        ASSERT_TRUE(waitUntil([this] { return !model.lektoratRunning(); }));
    }

    LoopbackOllama server;
    const QString project;
};

class LektoratFixture : public testing::Test, public LektoratRig {
public:
    using LektoratRig::LektoratRig;
};

/// Sections "s1", "s2" … of ten seconds, with texts of different lengths.
inline Script numberedScript(int count)
{
    Script script;
    for (int i = 0; i < count; ++i) {
        const QString text = QString("Die Kräne heben, was die Nacht gebracht hat. ").repeated(1 + i % 4).trimmed();
        script.append({"s" + QString::number(i + 1), i * 10.0, i * 10.0 + 9, text, {}});
    }
    return script;
}

} // namespace velisto

#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"

namespace velisto {
namespace {

class AISettings : public ModelFixture {
protected:
    QString checked()
    {
        model.checkAI();
        EXPECT_EQ(model.aiCheck(), "Prüfe …");
        EXPECT_TRUE(waitUntil([&] { return model.aiCheck() != "Prüfe …"; }));
        return model.aiCheck();
    }

    LoopbackOllama server;
};

TEST_F(AISettings, TheCheckNamesWhatIsMissingUntilAllIsThere)
{
    EXPECT_EQ(checked(), "✗ Kein Ollama-Modell gewählt (Einstellungen → KI).");
    model.ollamaModel = LoopbackOllama::model;
    for (const char* address : {"", "localhost", "http://a b"}) {
        model.ollamaURL = address;
        EXPECT_EQ(checked(), "✗ Ungültige Ollama-Adresse.") << address;
    }
    model.ollamaURL = server.url().toString();
    EXPECT_EQ(checked(), "✓ Ollama erreichbar, „lektor:7b“ ist da (nur Text).");

    model.aiProvider = AIProvider::claude;
    EXPECT_EQ(checked(), "✗ " + AIError::noKey().description);
    model.aiProvider = AIProvider::apple;
    EXPECT_TRUE(checked().startsWith("✗ Das Systemmodell ist nicht bereit ("));
}

TEST_F(AISettings, RefreshingChoosesAnInstalledModelAndAFailureEmptiesTheList)
{
    model.ollamaURL = server.url().toString();
    model.ollamaModel = "gelöscht";
    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return !model.ollamaModels().isEmpty(); }));
    EXPECT_EQ(store.read<QString>("ai.ollamaModel"), LoopbackOllama::model);

    model.ollamaURL = "localhost";
    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return model.ollamaModels().isEmpty(); }));
    EXPECT_EQ(model.aiCheck(), "Ollama nicht erreichbar unter localhost.");
    EXPECT_EQ(model.ollamaModel(), LoopbackOllama::model);
}

} // namespace
} // namespace velisto

/*
 * Checks the AI settings of the model against a small Ollama server on the same machine. Two
 * requests share the line aiCheck: checkAI reports on the chosen provider, and refreshOllamaModels
 * fetches the list of models and uses the line for its failures. Both answer later, so the tests
 * wait for the line or the list to change. A line must vanish as soon as the setting it speaks of
 * changes.
 */
#include "support/LoopbackOllama.h"
#include "support/ModelFixture.h"

namespace velisto {
namespace {

class AISettings : public ModelFixture {
protected:
    // checkAI sets the waiting text before it returns, so a line left by an earlier check cannot
    // be taken for the new result. The wait ends with whatever replaces that text.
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
    // The missing model is named before the address is looked at, so it has to be set before the
    // cases below can show the address message.
    EXPECT_EQ(checked(), "✗ Kein Ollama-Modell gewählt (Einstellungen → KI).");
    model.ollamaModel = LoopbackOllama::model;
    // Empty, without a scheme, and with a space in the host: none of these is an address that
    // could be asked.
    for (const char* address : {"", "localhost", "http://a b"}) {
        model.ollamaURL = address;
        EXPECT_EQ(checked(), "✗ Ungültige Ollama-Adresse.") << address;
    }
    model.ollamaURL = server.url().toString();
    EXPECT_EQ(checked(), "✓ Ollama erreichbar, „lektor:7b“ ist da (nur Text).");

    model.aiProvider = AIProvider::claude;
    EXPECT_EQ(checked(), "✗ " + AIError::noKey().description);
    model.aiProvider = AIProvider::apple;
    // The reason in the brackets depends on the system the test runs on, so only the beginning is
    // compared.
    EXPECT_TRUE(checked().startsWith("✗ Das Systemmodell ist nicht bereit ("));
}

TEST_F(AISettings, RefreshingListsTheModelsButLeavesTheChoiceAloneAndAFailureEmptiesTheList)
{
    model.ollamaURL = server.url().toString();
    for (const QString& chosen : {QString("gelöscht"), QString()}) {
        model.ollamaModel = chosen;
        // Emptied so that the wait below ends with this round's answer and not with the list of
        // the round before.
        model.ollamaModels = QStringList();
        model.refreshOllamaModels();
        ASSERT_TRUE(waitUntil([&] { return !model.ollamaModels().isEmpty(); }));
        EXPECT_EQ(model.ollamaModels(), QStringList(LoopbackOllama::model));
        // Neither a name that the server does not list nor an empty one is replaced by the model
        // that it does offer, in the model or in the store.
        EXPECT_EQ(model.ollamaModel(), chosen);
        EXPECT_EQ(store.read<QString>("ai.ollamaModel"), chosen);
    }

    model.ollamaModel = LoopbackOllama::model;
    model.ollamaURL = "localhost";
    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return model.ollamaModels().isEmpty(); }));
    EXPECT_EQ(model.aiCheck(), "Ollama nicht erreichbar unter localhost.");
    EXPECT_EQ(model.ollamaModel(), LoopbackOllama::model);
}

TEST(AISettingsStored, ANameThatNoModelHasIsForgottenAtTheStart)
{
    ModelRig earlier;
    // About 15.7 million characters. It must be in the store before the model is built, because
    // the name is judged when it is read; hence a rig of its own and not the fixture, whose model
    // exists already.
    earlier.store.write("ai.ollamaModel", QString(15 << 20, 'm'));
    EXPECT_EQ(PrompterModel(earlier.store, earlier.platform()).ollamaModel(), "");
    // The store is cleaned as well, so the next start does not meet the name again.
    EXPECT_EQ(earlier.store.read<QString>("ai.ollamaModel"), "");
}

TEST_F(AISettings, AWebPageAtTheAddressIsCalledAnotherServerAtOnce)
{
    server.on("/api/tags", LoopbackServer::Reply::text("<!DOCTYPE html><html><body>Willkommen</body></html>"));
    model.ollamaURL = server.url().toString();
    model.ollamaModel = LoopbackOllama::model;
    QStringList lines;
    // Keeps the texts the line passes through, so that a "nicht erreichbar" shown only for a
    // moment is found too.
    observe({&model}, &model, [&] { lines.append(model.aiCheck()); });
    const QString otherServer = "✗ " + OllamaClient::notOllama(server.url()).description;

    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return lines.contains(otherServer); }));
    // The check must come to the same verdict as the refresh, in the same words.
    EXPECT_EQ(checked(), otherServer);
    EXPECT_FALSE(lines.join('\n').contains("nicht erreichbar")) << lines.join('\n').toStdString();
    EXPECT_TRUE(model.ollamaModels().isEmpty());

    // Once Ollama answers there, the line goes.
    server.on("/api/tags", LoopbackServer::Reply::json({{"models", QJsonArray{QJsonObject{{"name", "a"}}}}}));
    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return !model.ollamaModels().isEmpty(); }));
    EXPECT_EQ(model.aiCheck(), "");
}

TEST_F(AISettings, TheCheckLineGoesWhenWhatItSpeaksOfChanges)
{
    // Sets everything anew, since each case leaves one of these settings changed.
    const auto useOllama = [&] {
        model.aiProvider = AIProvider::ollama;
        model.ollamaURL = server.url().toString();
        model.ollamaModel = LoopbackOllama::model;
    };
    const auto useClaude = [&] { model.aiProvider = AIProvider::claude; };
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> change;
    };
    // The address case only adds a slash and still reaches the same server: what counts is that
    // the setting changed, not whether the answer would.
    const Case cases[] = {
        {"provider", useOllama, [&] { model.aiProvider = AIProvider::claude; }},
        {"address", useOllama, [&] { model.ollamaURL = server.url().toString() + "/"; }},
        {"Ollama model", useOllama, [&] { model.ollamaModel = "anderes:1b"; }},
        {"Claude model", useClaude, [&] { model.claudeModel = "claude-anderes"; }},
    };
    for (const Case& each : cases) {
        each.setUp();
        // Makes sure that there is a line to lose. For Claude the complaint about the missing key
        // serves as well as a success.
        ASSERT_FALSE(checked().isEmpty()) << each.what;
        each.change();
        EXPECT_EQ(model.aiCheck(), "") << each.what;
    }

    // A check that still runs is forgotten with the setting it was made for.
    useOllama();
    model.checkAI();
    // Changed before the answer is in: the waiting text has to go at once, without the result
    // being awaited.
    model.aiProvider = AIProvider::claude;
    EXPECT_EQ(model.aiCheck(), "");
}

TEST_F(AISettings, AnUnreachableAddressIsNoLongerNamedOnceAnotherIsTyped)
{
    // A local port on which no server is expected, so the connection is refused quickly and
    // without a network.
    const QString closed = "http://127.0.0.1:9";
    model.ollamaURL = closed;
    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return !model.aiCheck().isEmpty(); }));
    EXPECT_EQ(model.aiCheck(), "Ollama nicht erreichbar unter " + closed + ".");

    model.ollamaURL = server.url().toString();
    EXPECT_EQ(model.aiCheck(), "");
    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return !model.ollamaModels().isEmpty(); }));
    EXPECT_EQ(model.aiCheck(), "");

    // The same address, answering again after a failure.
    model.aiCheck = "Ollama nicht erreichbar unter " + server.url().toString() + ".";
    model.ollamaModels = QStringList();
    model.refreshOllamaModels();
    ASSERT_TRUE(waitUntil([&] { return !model.ollamaModels().isEmpty(); }));
    EXPECT_EQ(model.aiCheck(), "");
}

} // namespace
} // namespace velisto

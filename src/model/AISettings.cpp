/*
 * Turns the AI settings into a client and keeps the Ollama model list and the line about the last
 * check up to date. Listing and checking run as separate jobs, so either can be cancelled alone.
 * Both write to `aiCheck`, which is why a listing that succeeds clears only the failure messages
 * that a listing can have put there and leaves any other result standing.
 */
#include "model/PrompterModel.h"

#include "ai/AppleClient.h"

namespace velisto {

namespace {

QUrl addressOf(const QString& typed)
{
    return {typed.trimmed(), QUrl::StrictMode};
}

// Also the prefix by which a later listing recognises this message and clears it, so the message
// must go on starting with it.
constexpr auto unreachable = "Ollama nicht erreichbar unter ";

QString checkLine(const Error& failure)
{
    return "✗ " + failure.description;
}

QString checkLine(const Result<QString>& outcome)
{
    return outcome ? "✓ " + *outcome : checkLine(outcome.error());
}

} // namespace

Result<std::shared_ptr<const AIClient>> PrompterModel::aiClient() const
{
    if (aiProvider() == AIProvider::apple)
        return std::make_shared<AppleClient>();
    if (aiProvider() == AIProvider::claude)
        return std::make_shared<ClaudeClient>(keychain.read(Keychain::anthropicAccount), claudeModel());

    const QUrl base = addressOf(ollamaURL());
    // A bare word such as "rechner" is a valid relative URL, so it takes the scheme check to turn
    // it away.
    if (!base.isValid() || base.scheme().isEmpty())
        return fail(AIError::unavailable("Ungültige Ollama-Adresse."));
    if (ollamaModel().isEmpty())
        return fail(AIError::unavailable("Kein Ollama-Modell gewählt (Einstellungen → KI)."));
    return std::make_shared<OllamaClient>(base, ollamaModel());
}

void PrompterModel::refreshOllamaModels()
{
    const QUrl base = addressOf(ollamaURL());
    if (!base.isValid())
        return;
    // The list only offers names: the chosen model stays the user's choice, whatever the server lists.
    const auto adopt = [this, base, typed = ollamaURL()](const Result<QStringList>& names) {
        ollamaModels = names.value_or(QStringList());
        if (!names && names.error() == OllamaClient::notOllama(base))
            aiCheck = checkLine(names.error());
        else if (!names)
            aiCheck = unreachable + typed + ".";
        else if (aiCheck().startsWith(unreachable) || aiCheck() == checkLine(OllamaClient::notOllama(base)))
            aiCheck = QString(); // The server answers now.
    };
    m_ollamaListing.start([base](const std::stop_token& stop) { return OllamaClient::models(base, stop); }, adopt);
}

void PrompterModel::forgetAICheck()
{
    m_aiCheck.cancel();
    aiCheck = QString();
}

void PrompterModel::addressChanged()
{
    // A list from the old address must not arrive as the new one's.
    m_ollamaListing.cancel();
    forgetAICheck();
}

void PrompterModel::checkAI()
{
    aiCheck = "Prüfe …";
    // The client is made here, before the job starts, so the worker does not read the settings. If
    // none could be made, its error becomes the outcome of the check.
    const auto check = [client = aiClient()](const std::stop_token& stop) -> Result<QString> {
        return client ? (*client)->check(stop) : fail(client.error());
    };
    m_aiCheck.start(check, [this](const Result<QString>& outcome) { aiCheck = checkLine(outcome); });
}

} // namespace velisto

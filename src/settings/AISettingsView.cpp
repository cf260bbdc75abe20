#include "settings/AISettingsView.h"

#include "ai/AppleClient.h"
#include "ai/ClaudeClient.h"
#include "ai/LektoratPrompt.h"
#include "core/Snapshot.h"
#include "model/PrompterModel.h"
#include "music/MusicModel.h"
#include "platform/desktop/Wording.h"
#include "widgets/Bindings.h"
#include "widgets/Button.h"
#include "widgets/KeyEntry.h"

#include <QShowEvent>

namespace velisto {

namespace {

Label* remark(const QString& text, const QFont& font = Typo::footnote())
{
    return new Label(text, {.font = font, .tone = Palette::secondary, .fit = Fit::wrap});
}

Tone toneOfCheck(const QString& line)
{
    if (line.startsWith("✓"))
        return Palette::ok;
    return line.startsWith("✗") ? Palette::warning : Palette::secondary;
}

} // namespace

AISettingsView::AISettingsView(PrompterModel& model)
    : m_model(model)
{
    addProvider();
    const std::pair<AIProvider, FormSection*> setUps[] = {
        {AIProvider::ollama, addOllama()}, {AIProvider::apple, addSystemModel()}, {AIProvider::claude, addClaude()}};
    addCheck();
    addMusicKeys();
    addStyle();

    observe({&model}, this, [setUps, &model] {
        for (const auto& [provider, section] : setUps)
            section->setVisible(provider == model.aiProvider());
    });
}

void AISettingsView::showEvent(QShowEvent* event)
{
    if (event->spontaneous() || Snapshot::folder())
        return;
    for (KeyEntry* key : std::as_const(m_keys))
        key->lookUp();
    if (m_model.aiProvider() == AIProvider::ollama && m_model.ollamaModels().isEmpty())
        m_model.refreshOllamaModels();
}

void AISettingsView::addProvider()
{
    auto* privacy = new IconLabel(Icon::locked, {}, {.font = Typo::callout(), .fit = Fit::wrap});
    FormSection* section = addSection("Anbieter");
    section->addControl(bound(new Picker("KI", Picker::entriesOf<AIProvider>(providerTitle)), m_model.aiProvider));
    section->addRow(privacy);

    observe({&m_model}, this, [this, privacy] {
        const bool leavesTheHouse = m_model.aiProvider() == AIProvider::claude;
        privacy->setText(privacyNote(m_model.aiProvider()));
        privacy->setIcon(leavesTheHouse ? Icon::warning : Icon::locked);
        privacy->setTone(leavesTheHouse ? Palette::warning : Palette::ok);
    });
}

FormSection* AISettingsView::addOllama()
{
    Picker* models = bound(new Picker("Modell"), m_model.ollamaModel);
    FormSection* section = addSection("Ollama");
    section->addControl(bound(new TextField("Adresse"), m_model.ollamaURL));
    section->addControl(models);
    section->addRow(row({new Button("Modelle neu laden", {}, [this] { m_model.refreshOllamaModels(); }), Stretch{}}));
    section->addRow(remark("Kein Schlüssel nötig. Modelle mit Bildfähigkeit (z. B. qwen3.8:27b) bekommen Standbilder "
                           "aus dem Video."));

    observe({&m_model}, this, [this, models] {
        // The choice shows, also where the list lacks it.
        const QString chosen = m_model.ollamaModel();
        QList<Picker::Entry> entries = Picker::entriesOf(m_model.ollamaModels());
        if (!m_model.ollamaModels().contains(chosen))
            entries.prepend({chosen.isEmpty() ? "–" : chosen, chosen});
        models->setEntries(entries);
    });
    return section;
}

FormSection* AISettingsView::addSystemModel()
{
    Label* readiness = remark({}, Typo::callout());
    FormSection* section = addSection(localWording("Apple Intelligence"));
    section->addRow(readiness);

    observe({&m_model}, this, [this, readiness] {
        if (m_model.aiProvider() == AIProvider::apple) {
            readiness->setText(AppleClient::availability().value_or(
                "Bereit. Nur Text, kleiner Kontext – das Lektorat läuft in kleinen Paketen."));
        }
    });
    return section;
}

FormSection* AISettingsView::addClaude()
{
    FormSection* section = addSection("Claude");
    auto* key = new KeyEntry(section, m_model.keychain, Keychain::anthropicAccount,
                             {.title = "API-Schlüssel",
                              .hint = "sk-ant-…",
                              .storedHint = "gespeichert – zum Ändern neu eintragen",
                              .confirmation = "gespeichert"});
    key->onSaved = [this] { m_model.forgetAICheck(); };
    m_keys.append(key);
    const QStringList models(ClaudeClient::models.begin(), ClaudeClient::models.end());
    section->addControl(bound(new Picker("Modell", Picker::entriesOf(models)), m_model.claudeModel));
    section->addRow(remark("Der Schlüssel liegt nur im Schlüsselbund. Text und Standbilder gehen an Anthropic."));
    return section;
}

void AISettingsView::addCheck()
{
    Label* outcome = remark({}, Typo::callout());
    addSection()->addRow(
        row({new Button("Verbindung prüfen", {}, [this] { m_model.checkAI(); }), growing(outcome)}, Space::m));

    observe({&m_model}, this, [this, outcome] {
        outcome->setText(m_model.aiCheck());
        outcome->setTone(toneOfCheck(m_model.aiCheck()));
    });
}

void AISettingsView::addMusicKeys()
{
    FormSection* section = addSection(
        "Musik", localWording("Musik erzeugst du beim Abhören (⌘3), über fal (mehrere Modelle) oder direkt bei "
                              "ElevenLabs (nur mit bezahltem Abo). Die Schlüssel liegen nur im Schlüsselbund."));
    for (const MusicProvider provider : allCases<MusicProvider>()) {
        m_keys.append(new KeyEntry(section, m_model.keychain, accountOf(provider),
                                   {.title = labelOf(provider) + "-Schlüssel",
                                    .hint = keyHintOf(provider),
                                    .storedHint = "gespeichert, zum Ändern neu eintragen"}));
    }
}

void AISettingsView::addStyle()
{
    constexpr int fewestLines = 7;
    constexpr int mostLines = 14;
    const QString title = "Stilvorgabe fürs Lektorat";
    TextArea* rules = bound(new TextArea(title, fewestLines, mostLines), m_model.aiStyle);
    rules->setFont(Typo::callout());
    auto* reset =
        new Button("Auf Orrins Regeln zurücksetzen", {}, [this] { m_model.aiStyle = LektoratPrompt::builtInStyle(); });
    FormSection* section = addSection(title);
    section->addRow(padded(row({rules}), 0, Space::xs));
    section->addRow(row({reset, Stretch{}}));

    observe({&m_model}, this,
            [this, reset] { reset->setEnabled(m_model.aiStyle() != LektoratPrompt::builtInStyle()); });
}

} // namespace velisto

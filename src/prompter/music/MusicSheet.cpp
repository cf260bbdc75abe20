/*
 * Shows a modal form for one generation of music and starts it when accepted. The fields are bound
 * to the model's brief, which outlasts the sheet, so entries are there again at the next opening.
 * Observers of the brief, the model and the key entries decide what is visible and whether the
 * sheet can be accepted. `present` marks the model as typing and `done` takes that back, whichever
 * way the sheet closes. The height follows the content up to the room on the screen.
 */
#include "prompter/music/MusicSheet.h"

#include "base/Text.h"
#include "model/PrompterModel.h"
#include "widgets/Bindings.h"
#include "widgets/Button.h"
#include "widgets/ControlKeys.h"
#include "widgets/Form.h"
#include "widgets/KeyEntry.h"
#include "widgets/PlainText.h"

#include <QKeyEvent>
#include <QScrollArea>

namespace velisto {

namespace {

constexpr int sheetWidth = 460;

QList<Picker::Entry> falModels()
{
    QList<Picker::Entry> entries = Picker::entriesOf<MusicModel>(labelOf);
    // The enum value serves as the index, which relies on the entries standing in enum order
    // counted from 0. Were `custom` 4, the divider would go to place 4 and push `custom` to 5,
    // right below it.
    entries.insert(static_cast<qsizetype>(MusicModel::custom), Picker::Entry::divider());
    return entries;
}

QString footerFor(MusicProvider provider)
{
    if (provider == MusicProvider::fal) {
        return "Alle Modelle laufen bei fal, mit deinem fal-Schlüssel und über dein fal-Konto. Kürzere Stücke laufen in "
               "Schleife unter dem Film. Jeder Vorschlag bleibt in „Aufnahmen/Musik“ liegen.";
    }
    return "Direkt bei ElevenLabs, mit deinem ElevenLabs-Schlüssel. Die Musik-API gibt es nur mit bezahltem Abo, "
           "abgerechnet wird über dein Guthaben dort. Jeder Vorschlag bleibt in „Aufnahmen/Musik“ liegen.";
}

} // namespace

void MusicSheet::present(PrompterModel& model, QWidget* window)
{
    // `open` returns at once, so the sheet lives on the heap and is deleted on closing.
    auto* sheet = new MusicSheet(model, window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Turns off the menu items for Space and the arrow keys while the sheet is open; `done` has to
    // undo it.
    model.typing = true;
    sheet->open();
}

MusicSheet::MusicSheet(PrompterModel& model, QWidget* window)
    : QDialog(window)
    , m_model(model)
    , m_brief(model.musicBrief)
    , m_form(new Form)
    , m_choices(new FormSection)
    , m_create(new Button("Erzeugen", {.role = ButtonRole::prominent}, [this] { accept(); }))
{
    setWindowTitle("Musik erzeugen");
    m_form->addSection(m_choices);
    addDescription();
    addService();
    addKeys(m_form);

    auto* cancel = new Button("Abbrechen", {}, [this] { reject(); });
    m_buttons = new Surface(padded(row({Stretch{}, cancel, m_create}), Space::l), Palette::bar);
    QScrollArea* choices = scrolling(m_form);
    choices->installEventFilter(this);
    setLayout(column({choices, new Hairline, m_buttons}, 0));
    // In a dialog Qt lets push buttons become the default as they get the focus. That is switched
    // off for all, so Return stays with the button for creating. The loop must follow `setLayout`,
    // which makes the buttons children of the sheet.
    for (Button* button : findChildren<Button*>())
        button->setAutoDefault(false);
    m_create->setDefault(true);

    // The brief outlives the sheet, so an error from an earlier opening is cleared before it could
    // be shown.
    m_brief.suggestError = {};
    // Needs `addKeys` to have run: for a missing provider the map would make a null entry here.
    observe({&m_brief, m_keys[MusicProvider::fal].entry, m_keys[MusicProvider::elevenlabs].entry}, this,
            [this] { refresh(); });
    fitHeight();
}

bool MusicSheet::event(QEvent* event)
{
    // Sent when the sheet's own layout has changed, for instance when rows appear or vanish.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QDialog::event(event);
}

bool MusicSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The scrolling choices do not pass on that their content has changed its height.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QDialog::eventFilter(watched, event);
}

void MusicSheet::keyPressEvent(QKeyEvent* event)
{
    // The key stops here only if `endEditing` reports that it ended something; otherwise the
    // dialog handles it and closes.
    if (event->matches(QKeySequence::Cancel) && endEditing(*this))
        return;
    QDialog::keyPressEvent(event);
}

void MusicSheet::fitHeight()
{
    // The form's height at the fixed width, one pixel for the hairline and the buttons. With a
    // form of 500 and buttons of 60 that is 561; if the screen has room for 480, the sheet gets
    // 480 and the choices scroll.
    const int content = m_form->layout()->totalHeightForWidth(sheetWidth) + 1 + m_buttons->sizeHint().height();
    setFixedSize(sheetWidth, std::min(content, roomOnScreen(*this)));
}

void MusicSheet::done(int result)
{
    // Accepting, cancelling and closing the window all end here. Qt deletes the sheet later from
    // the event loop, so the members can still be read below. The generation is given the model
    // and not the sheet, and does not depend on the sheet staying open.
    QDialog::done(result);
    m_model.typing = false;
    if (result == Accepted)
        m_model.fassung.generateMusic(m_model);
}

void MusicSheet::addDescription()
{
    auto* mood = new TextArea("Stimmung", 3, 6, "ruhig, Klavier, leicht optimistisch");
    mood->setSubmitsOnReturn(true);
    // Return in the text clicks the button for creating. Qt ignores a click on a disabled button,
    // so an incomplete brief is not sent this way.
    connect(mood, &TextArea::submitted, m_create, &Button::click);
    connect(mood, &TextArea::cancelled, mood, [this] { endEditing(*this); });
    m_choices->addRow(padded(column({new Label("Stimmung"), bound(mood, m_brief.prompt)}), 0, Space::xs));

    auto* suggest = new Button("Aus dem Sprechertext vorschlagen", {}, [this] { m_brief.suggest(m_model); });
    auto* spinner = new Spinner;
    auto* failure = new Label({}, {.font = Typo::callout(), .tone = Palette::warning, .fit = Fit::wrap});
    m_choices->addRow(column({row({suggest, spinner, Stretch{}}), failure}));

    // Watches the brief for the progress of the suggestion and the model for the text it is drawn
    // from. Text of nothing but blanks counts as none. The widgets are captured as copied
    // pointers, since the locals end with this function.
    observe({&m_brief, &m_model}, this, [=, this] {
        suggest->setEnabled(!m_brief.suggesting() && !trimmedBlanks(MusicBrief::spokenText(m_model)).isEmpty());
        setHelp(suggest, "Die KI aus Einstellungen > KI liest den Sprechertext und schlägt eine passende Stimmung vor. "
                             + privacyNote(m_model.aiProvider()));
        spinner->setVisible(m_brief.suggesting());
        failure->showText(m_brief.suggestError());
    });
}

void MusicSheet::addService()
{
    m_choices->addControl(
        bound(new SegmentedControl("Anbieter", {{labelOf(MusicProvider::fal)}, {labelOf(MusicProvider::elevenlabs)}}),
              m_brief.provider));
    // Each provider's model has its own property, so switching the provider back and forth loses
    // neither choice.
    QWidget* falModel = m_choices->addControl(bound(new Picker("Modell", falModels()), m_brief.choice));
    QWidget* elevenModel = m_choices->addControl(
        bound(new Picker("Modell", Picker::entriesOf<ElevenLabsMusic::Model>(labelOf)), m_brief.elevenModel));

    auto* endpoint = new TextField("Modell-ID", "z. B. fal-ai/ace-step/prompt-to-audio");
    setHelp(endpoint, "ID oder Adresse der Modellseite bei fal. Geschickt wird nur die Beschreibung als „prompt“.");
    QWidget* endpointRow = m_choices->addControl(bound(endpoint, m_brief.customEndpoint));

    auto* length = new Label({}, {.tone = Palette::secondary});
    auto* cost = new Label({}, {.tone = Palette::secondary});
    m_choices->addRow("Länge", length);
    m_choices->addRow("Kosten", cost);

    observe({&m_brief, &m_model}, this, [=, this] {
        const bool atFal = m_brief.provider() == MusicProvider::fal;
        // The choice made for fal stays stored while the other provider is selected. Taking
        // `maker` from the provider first keeps a stored `custom` from showing the row for the
        // model's ID there.
        const MusicModel maker = atFal ? m_brief.choice() : MusicModel::elevenlabs;
        falModel->setVisible(atFal);
        elevenModel->setVisible(!atFal);
        endpointRow->setVisible(maker == MusicModel::custom);
        length->setText(MusicModels::lengthNote(maker, m_model.musicLength()));
        cost->setText(atFal ? MusicModels::costNote(maker, m_model.musicLength()) : "über dein ElevenLabs-Abo");
        m_choices->setFooter(footerFor(m_brief.provider()));
    });
}

void MusicSheet::addKeys(Form* form)
{
    // Every provider gets a section, whether or not its key is stored; `refresh` decides which one
    // is seen.
    for (const MusicProvider provider : allCases<MusicProvider>()) {
        FormSection* section = form->addSection(labelOf(provider) + "-Schlüssel");
        auto* entry = new KeyEntry(section, m_model.keychain, accountOf(provider),
                                   {.title = "API-Schlüssel", .hint = keyHintOf(provider)});
        entry->lookUp();
        m_keys[provider] = {section, entry};
    }
}

void MusicSheet::refresh()
{
    // At most one section shows: that of the chosen provider, and only as long as its key is not
    // stored.
    for (const auto& [provider, key] : m_keys.asKeyValueRange())
        key.section->setVisible(provider == m_brief.provider() && !key.entry->stored());
    m_create->setEnabled(m_keys[m_brief.provider()].entry->stored() && m_brief.isComplete());
}

} // namespace velisto

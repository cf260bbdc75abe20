#include "widgets/KeyEntry.h"

#include "ai/Keychain.h"
#include "widgets/Button.h"
#include "widgets/Form.h"
#include "widgets/Label.h"
#include "widgets/TextFields.h"

namespace velisto {

KeyEntry::KeyEntry(FormSection* section, Keychain& keychain, QString account, Wording wording)
    : Observable(section)
    , m_keychain(keychain)
    , m_account(std::move(account))
    , m_wording(std::move(wording))
    , m_key(new TextField(m_wording.title))
    , m_save(new Button("Im Schlüsselbund speichern", {}, [this] { save(m_key->text().trimmed()); }))
    , m_delete(new Button("Schlüssel löschen", {.role = ButtonRole::destructive}, [this] { save({}); }))
    , m_confirmation(new Label({}, {.font = Typo::callout(), .tone = Palette::ok}))
    , m_failure(new Label({}, {.font = Typo::callout(), .tone = Palette::warning, .fit = Fit::wrap}))
{
    m_key->setEchoMode(QLineEdit::Password);
    section->addControl(m_key);
    // Both hints are shown whole, also where they are longer than a field of the form usually is: the field's round
    // ends and Qt's own margin of 2 on each side come on top of the text.
    const QFontMetrics metrics(m_key->font());
    const int hints =
        std::max(metrics.horizontalAdvance(m_wording.hint), metrics.horizontalAdvance(m_wording.storedHint));
    m_key->setFixedWidth(std::max(m_key->minimumWidth(), hints + 2 * Radius::control + 2 * 2 + 1));
    section->addRow(column({row({m_save, m_delete, m_confirmation, Stretch{}}), m_failure}));
    m_failure->hide();

    connect(m_key, &TextField::textChanged, this, &KeyEntry::refresh);
    observe({this}, this, [this] { refresh(); });
}

void KeyEntry::lookUp()
{
    stored = !m_keychain.read(m_account).isEmpty();
}

void KeyEntry::save(const QString& key)
{
    const Result<void> saved = m_keychain.save(key, m_account);
    m_failure->showText(saved ? QString() : saved.error().description);
    m_confirmation->showText(saved && !key.isEmpty() ? m_wording.confirmation : QString());
    if (!saved)
        return;
    stored = !key.isEmpty();
    if (stored())
        m_key->setText({}); // Unlike `clear`, it leaves no undo step that holds the key.
    if (onSaved)
        onSaved();
}

void KeyEntry::refresh()
{
    m_key->setPlaceholderText(stored() ? m_wording.storedHint : m_wording.hint);
    m_save->setEnabled(!m_key->text().trimmed().isEmpty());
    m_delete->setVisible(stored());
}

} // namespace velisto

#include "settings/OBSSettings.h"

#include "model/PrompterModel.h"
#include "obs/OBSStatus.h"
#include "widgets/Bindings.h"
#include "widgets/Button.h"
#include "widgets/Toggle.h"

#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace velisto {

namespace {

TextField* portField(Setting<int>& port)
{
    auto* field = new TextField("Port");
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), field));
    field->setText(QString::number(port()));
    QObject::connect(field, &TextField::edited, field, [&port](const QString& digits) { port = digits.toInt(); });
    return field;
}

} // namespace

OBSSettings::OBSSettings(PrompterModel& model)
    : m_model(model)
    , m_password(new TextField("Passwort"))
    , m_connect(new Button({}, {}, [this] { connectToOBS(); }))
    , m_disconnect(new Button("Trennen", {}, [&model] { model.obs.disconnect(); }))
    , m_status(new IconLabel(Icon::circle, {}, {.font = Typo::callout(), .fit = Fit::wrap}))
    , m_keyringFailure(
          new IconLabel(Icon::warning, {}, {.font = Typo::callout(), .tone = Palette::warning, .fit = Fit::wrap}))
    , m_source(new Picker("Medienquelle"))
    , m_reread(new Button("Quellen neu einlesen", {}, [&model] { model.obs.refreshInputs(); }))
{
    addConnection();
    addFilm();
    observe({&model.obs}, this, [this] { refresh(); });
}

void OBSSettings::addConnection()
{
    m_password->setEchoMode(QLineEdit::Password);
    FormSection* section = addSection("Verbindung (obs-websocket 5)");
    section->addControl(bound(new Toggle("Text folgt der OBS-Medienquelle"), m_model.linkOBS));
    section->addControl(bound(new TextField("Adresse"), m_model.obs.host));
    section->addControl(portField(m_model.obs.port));
    section->addControl(m_password);
    section->addControl(bound(new Toggle("Beim Start automatisch verbinden"), m_model.obs.autoConnect));
    section->addRow(row({m_connect, m_disconnect, Stretch{}}));
    section->addFooter(m_status);
    section->addFooter(m_keyringFailure);
    m_keyringFailure->hide();
}

void OBSSettings::addFilm()
{
    FormSection* section =
        addSection("Film", "Ist ein Video im Prompter geladen, gilt dessen Zeit und OBS wird nicht benutzt.");
    section->addControl(bound(m_source, m_model.obs.mediaInput));
    section->addRow(row({m_reread, Stretch{}}));
    section->addControl(bound(new Toggle("Beim Start von vorn auch die OBS-Aufnahme starten"), m_model.startRecording));
}

void OBSSettings::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !m_password->isModified())
        m_password->setText(m_model.keychain.read(Keychain::obsAccount));
}

void OBSSettings::connectToOBS()
{
    // The field is also empty when the keyring could not be read, and that must not delete the password.
    if (m_password->isModified()) {
        const Result<void> saved = m_model.keychain.save(m_password->text(), Keychain::obsAccount);
        m_password->setModified(!saved);
        m_keyringFailure->showText(saved ? QString() : saved.error().description);
    }
    m_model.obs.connect(m_model.obs.host(), m_model.obs.port(), m_password->text());
}

void OBSSettings::refresh()
{
    const OBSClient& obs = m_model.obs;
    m_connect->setTitle(obs.isConnected() ? "Neu verbinden" : "Verbinden");
    m_disconnect->setVisible(obs.isConnected());
    m_status->setText(statusText(obs.state()));
    m_status->setIcon(obs.isConnected() ? Icon::done : Icon::circle);
    m_status->setTone(obs.isConnected() ? Palette::ok : Palette::secondary);

    m_source->setEntries(
        Picker::entriesOf(obs.inputs(), Picker::Entry{"Keine Medienquelle gefunden", obs.mediaInput()}));
    m_source->setEnabled(obs.isConnected());
    m_reread->setEnabled(obs.isConnected());
}

} // namespace velisto

#include "settings/CameraSettings.h"

#include "model/DisplayChoices.h"
#include "platform/desktop/Wording.h"
#include "recording/CameraRecorder.h"
#include "widgets/Bindings.h"
#include "widgets/Toggle.h"

namespace velisto {

namespace {

constexpr auto ownPlace = "eigene";

QList<Picker::Entry> places(bool withOwnPlace)
{
    QList<Picker::Entry> entries{{"Unten rechts", rawValue(HeadCorner::untenRechts)},
                                 {"Unten links", rawValue(HeadCorner::untenLinks)},
                                 {"Oben rechts", rawValue(HeadCorner::obenRechts)},
                                 {"Oben links", rawValue(HeadCorner::obenLinks)}};
    if (withOwnPlace)
        entries << Picker::Entry::divider() << Picker::Entry{"Eigene Stelle", ownPlace};
    return entries;
}

} // namespace

CameraSettings::CameraSettings(CameraRecorder& camera)
    : FormSection("Kopfbild",
                  localWording("„Tonaufnahme starten“ nimmt dann auch dein Bild auf. Beim Abhören (⌘3) und im Export "
                               "liegt es in dieser Form über dem Film. Im Videostreifen kannst du es an jede Stelle "
                               "ziehen und am Griff unten rechts größer oder kleiner machen. Freigestellt rechnet den "
                               "Hintergrund beim Export heraus."))
    , m_camera(camera)
    , m_device(new Picker("Kamera"))
    , m_shape(new Picker("Form", {{"Kreis", QVariant::fromValue(HeadShape::kreis)},
                                  {"Hochformat", QVariant::fromValue(HeadShape::hochformat)},
                                  {"Freigestellt", QVariant::fromValue(HeadShape::freigestellt)}}))
    , m_place(new Picker("Stelle"))
    , m_size(new Slider("Größe des Kopfbilds", HeadLayout::smallestSize, HeadLayout::largestSize))
    , m_percent(new Label({}, {.font = Typo::clock(), .tone = Palette::secondary}))
{
    addControl(bound(new Toggle("Kamera mitnehmen"), camera.enabled));
    addControl(bound(m_device, camera.deviceID));
    addControl(m_shape);
    addControl(m_place);
    addSlider("Größe", m_size, m_percent);

    connect(m_shape, &Picker::chosen, this, [&camera](const QVariant& shape) {
        camera.head.edit([&](HeadLayout& head) { head.shape = shape.value<HeadShape>(); });
    });
    connect(m_place, &Picker::chosen, this, [&camera](const QVariant& place) {
        if (const auto corner = fromRawValue<HeadCorner>(place.toString()))
            camera.head = {.shape = camera.head().shape, .corner = *corner, .size = camera.head().size};
    });
    connect(m_size, &Slider::moved, this, &CameraSettings::showSize);
    connect(m_size, &Slider::committed, this,
            [&camera](double size) { camera.head.edit([size](HeadLayout& head) { head.size = size; }); });
    observe({&camera}, this, [this] { refresh(); });
}

void CameraSettings::refresh()
{
    QList<Picker::Entry> devices{{"Standardkamera", QString()}};
    for (const CameraDevice& device : m_camera.devices())
        devices.append({device.name, device.id});
    m_device->setEntries(devices);

    const HeadLayout& head = m_camera.head();
    const bool hasOwnPlace = head.x && head.y;
    m_shape->setValue(QVariant::fromValue(head.shape));
    m_place->setEntries(places(hasOwnPlace));
    m_place->setValue(hasOwnPlace ? ownPlace : rawValue(head.corner));
    m_size->setNumber(head.size);
    showSize();
    setEnabled(m_camera.state() != CameraRecorder::State::recording);
}

void CameraSettings::showSize()
{
    m_percent->setText(DisplayChoices::percent(m_size->number()));
}

} // namespace velisto

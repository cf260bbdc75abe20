/*
 * Builds the form for the script's type, the tempo of the own clock and the behaviour of the
 * window. Most controls are bound to the model in both name and value, while the opacity is
 * written by a signal and read back by the observer. Window settings that the desktop does not
 * support stay visible but are disabled, with their reasons gathered in the section's footer.
 */
#include "settings/StageSettings.h"

#include "base/Numbers.h"
#include "model/DisplayChoices.h"
#include "model/PrompterModel.h"
#include "platform/desktop/WindowHints.h"
#include "widgets/Bindings.h"
#include "widgets/PlainText.h"
#include "widgets/Toggle.h"

namespace velisto {

namespace {

using namespace DisplayChoices;

/// Shown as it is, but out of reach, with the reason: as help, and below the section, where the keyboard and a screen
/// reader find it too.
void disableWithReason(FormSection* section, QWidget* row, QWidget* control, const QString& reason,
                       QStringList& reasons)
{
    row->setEnabled(false);
    setHelp(row, reason);
    setHelp(control, reason);
    reasons.append(reason);
    // The footer is replaced as a whole, so it is joined from the reasons gathered so far;
    // otherwise a second disabled row would wipe out the first one's reason.
    section->setFooter(reasons.join(' '));
}

// An entry shows the rounded text but carries the share itself, so the model receives the number
// and not its wording.
Picker* percentPicker(const QString& title, std::span<const double> shares)
{
    QList<Picker::Entry> entries;
    for (const double share : shares)
        entries.append({percent(share), share});
    return new Picker(title, entries);
}

} // namespace

StageSettings::StageSettings(PrompterModel& model)
{
    auto* size = new Slider("Schriftgröße", smallestFont, largestFont, fontStep);
    auto* points = new Label({}, {.font = Typo::clock(), .tone = Palette::secondary});
    FormSection* type = addSection("Schrift");
    type->addSlider("Schriftgröße", bound(size, model.fontSize), points);
    type->addControl(bound(new Toggle("Text spiegeln (für Teleprompter-Glas)"), model.mirror));

    Picker* tempo = bound(percentPicker("Tempo", rates), model.rate);
    addSection("Eigene Uhr", "Gilt nur ohne Video und ohne OBS. Während der Tonaufnahme steht das Tempo auf 100 %.")
        ->addControl(tempo);

    Picker* opacity = percentPicker("Deckkraft", opacities);
    // Not bound, because the model may hold an opacity that is not on offer. The observer then
    // selects the nearest one, while the model keeps its own value until something is chosen.
    connect(opacity, &Picker::chosen, this, [&model](const QVariant& share) { model.opacity = share.toDouble(); });
    FormSection* window = addSection("Fenster");
    Toggle* floating = bound(new Toggle("Schwebend über allen Fenstern"), model.floating);
    // Shared by the calls below, which run in the order of the rows, and so do the sentences in
    // the footer.
    QStringList reasons;
    QWidget* floatingRow = window->addControl(floating);
    if (!windowsCanFloat())
        disableWithReason(window, floatingRow, floating, whyNotFloating, reasons);
    QWidget* opacityRow = window->addControl(opacity);
    if (!windowsCanBeTranslucent())
        disableWithReason(window, opacityRow, opacity, whyNotTranslucent, reasons);
    Toggle* hidden = bound(new Toggle("Bei Bildschirmaufnahmen ausblenden"), model.hideFromCapture);
    disableWithReason(window, window->addControl(hidden), hidden, whyNotHiddenFromCapture, reasons);

    observe({&model}, this, [=, &model] {
        points->setText(QString::number(saturated<int>(model.fontSize())) + " pt");
        // Asks whether the recorder is off, not whether it is writing.
        tempo->setEnabled(model.recorder.isOff());
        opacity->setValue(nearestOpacity(model.opacity()));
    });
}

} // namespace velisto

#pragma once

#include "base/Observable.h"
#include "widgets/Picker.h"
#include "widgets/SegmentedControl.h"
#include "widgets/Slider.h"
#include "widgets/TextFields.h"

// Each keeps a control and a property in step both ways, and returns the control:
// `section->addControl(bound(new Toggle("Spiegeln"), model.mirror))`.
namespace velisto {

/// A `Toggle`, a check box, or a `Button` that stays down.
template <std::derived_from<QAbstractButton> Control>
Control* bound(Control* control, Property<bool>& property)
{
    control->setCheckable(true);
    observe({property.owner()}, control, [control, &property] { control->setChecked(property()); });
    QObject::connect(control, &QAbstractButton::clicked, control, [control, &property](bool on) {
        property = on;
        control->setChecked(property());
    });
    return control;
}

/// The segments are the cases of the enumeration, in their order.
template <typename Enum>
SegmentedControl* bound(SegmentedControl* control, Property<Enum>& property)
{
    observe({property.owner()}, control,
            [control, &property] { control->setCurrentIndex(static_cast<int>(property())); });
    QObject::connect(control, &SegmentedControl::chosen, control,
                     [&property](int index) { property = static_cast<Enum>(index); });
    return control;
}

/// The entries' values are `QVariant::fromValue` of the property's type.
template <typename T>
Picker* bound(Picker* control, Property<T>& property)
{
    observe({property.owner()}, control, [control, &property] { control->setValue(QVariant::fromValue(property())); });
    QObject::connect(control, &Picker::chosen, control,
                     [&property](const QVariant& value) { property = value.value<T>(); });
    return control;
}

/// The property follows while the knob is dragged.
inline Slider* bound(Slider* control, Property<double>& property)
{
    observe({property.owner()}, control, [control, &property] { control->setNumber(property()); });
    QObject::connect(control, &Slider::moved, control, [&property](double number) { property = number; });
    return control;
}

inline TextField* bound(TextField* control, Property<QString>& property)
{
    observe({property.owner()}, control, [control, &property] { control->showText(property()); });
    QObject::connect(control, &TextField::textEdited, control, [&property](const QString& text) { property = text; });
    return control;
}

inline TextArea* bound(TextArea* control, Property<QString>& property)
{
    observe({property.owner()}, control, [control, &property] { control->showText(property()); });
    QObject::connect(control, &TextArea::edited, control, [&property](const QString& text) { property = text; });
    return control;
}

} // namespace velisto

#pragma once

#include "base/Observable.h"
#include "widgets/Picker.h"
#include "widgets/SegmentedControl.h"
#include "widgets/Slider.h"
#include "widgets/TextFields.h"

#include <QSignalBlocker>

// Each keeps a control and a property in step both ways, and returns the control:
// `section->addControl(bound(new Toggle("Spiegeln"), model.mirror))`. Whichever way the user changes the control
// (pointer, keys, or a screen reader's action or value), the property is asked, and the control then shows what the
// property holds, also when it refused.
namespace velisto {

/// A `Toggle`, a check box, or a `Button` that stays down.
template <std::derived_from<QAbstractButton> Control>
Control* bound(Control* control, Property<bool>& property)
{
    control->setCheckable(true);
    const auto show = [control, &property] {
        const QSignalBlocker shown(control);
        control->setChecked(property());
    };
    observe({property.owner()}, control, show);
    // A screen reader's "Toggle" switches the control without a click.
    QObject::connect(control, &QAbstractButton::toggled, control, [show, &property](bool on) {
        property = on;
        show();
    });
    return control;
}

/// The segments are the cases of the enumeration, in their order.
template <typename Enum>
SegmentedControl* bound(SegmentedControl* control, Property<Enum>& property)
{
    observe({property.owner()}, control,
            [control, &property] { control->setCurrentIndex(static_cast<int>(property())); });
    QObject::connect(control, &SegmentedControl::chosen, control, [control, &property](int index) {
        property = static_cast<Enum>(index);
        control->setCurrentIndex(static_cast<int>(property()));
    });
    return control;
}

/// The entries' values are `QVariant::fromValue` of the property's type.
template <typename T>
Picker* bound(Picker* control, Property<T>& property)
{
    observe({property.owner()}, control, [control, &property] { control->setValue(QVariant::fromValue(property())); });
    QObject::connect(control, &Picker::chosen, control, [control, &property](const QVariant& value) {
        property = value.value<T>();
        control->setValue(QVariant::fromValue(property()));
    });
    return control;
}

/// The property follows while the knob is dragged.
inline Slider* bound(Slider* control, Property<double>& property)
{
    observe({property.owner()}, control, [control, &property] { control->setNumber(property()); });
    QObject::connect(control, &Slider::moved, control, [control, &property](double number) {
        property = number;
        control->setNumber(property());
    });
    return control;
}

inline TextField* bound(TextField* control, Property<QString>& property)
{
    observe({property.owner()}, control, [control, &property] { control->showText(property()); });
    QObject::connect(control, &TextField::edited, control, [&property](const QString& text) { property = text; });
    return control;
}

inline TextArea* bound(TextArea* control, Property<QString>& property)
{
    observe({property.owner()}, control, [control, &property] { control->showText(property()); });
    QObject::connect(control, &TextArea::edited, control, [&property](const QString& text) { property = text; });
    return control;
}

} // namespace velisto

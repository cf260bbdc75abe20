#include "widgets/AlertBox.h"

#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"

#include <QDialog>

namespace velisto {

namespace {

constexpr int alertWidth = 420;

ButtonRole roleOf(const QString& title, const Alert& alert)
{
    if (title != alert.buttons.first())
        return ButtonRole::normal;
    return alert.destructive ? ButtonRole::destructive : ButtonRole::prominent;
}

} // namespace

bool runAlert(const Alert& alert, QWidget* parent)
{
    QDialog box(parent);
    box.setWindowTitle(alert.message);

    QBoxLayout* buttons = row({Stretch{}});
    QBoxLayout* texts = column({new Label(alert.message, {.font = Typo::title3(QFont::DemiBold), .fit = Fit::wrap}),
                                new Label(alert.detail, {.tone = Palette::secondary, .fit = Fit::wrap})});
    auto* sign = alert.destructive ? new IconView(Icon::warning, Palette::warning, Space::xxl)
                                   : new IconView(Icon::info, Palette::accent, Space::xxl);
    box.setLayout(
        padded(column({row({{sign, Qt::AlignTop}, growing(texts)}, Space::l), buttons}, Space::xl), Space::xl));

    const QString preferred = alert.destructive ? alert.buttons.last() : alert.buttons.first();
    for (const QString& title : alert.buttons) {
        auto* button =
            new Button(title, {.role = roleOf(title, alert)}, [&, title] { box.done(title == alert.buttons.first()); });
        buttons->insertWidget(1, button);
        // Return presses the button that has the focus; a dialog would make the first such button its default.
        button->setAutoDefault(!alert.unasked);
        if (title == preferred && !alert.unasked)
            button->setFocus();
    }
    if (alert.unasked) {
        // The box itself holds the keyboard; Space and Return press nothing until Tab reaches a button.
        box.setFocusPolicy(Qt::StrongFocus);
        box.setFocus();
    }
    box.setFixedSize(alertWidth, box.heightForWidth(alertWidth));
    return box.exec() == QDialog::Accepted;
}

} // namespace velisto

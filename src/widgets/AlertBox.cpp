#include "widgets/AlertBox.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace velisto {

namespace {

constexpr int alertWidth = 400;

QLabel* paragraph(const QString& text, QFont::Weight weight)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

bool runAlert(const Alert& alert, QWidget* parent)
{
    QDialog box(parent);
    box.setWindowTitle(alert.message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* column = new QVBoxLayout(&box);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(8);
    column->addWidget(paragraph(alert.message, QFont::Bold));
    column->addWidget(paragraph(alert.detail, QFont::Normal));
    column->addSpacing(8);
    column->addLayout(buttons);

    const QString preferred = alert.destructive ? alert.buttons.last() : alert.buttons.first();
    for (const QString& title : alert.buttons) {
        auto* button = new QPushButton(title);
        buttons->insertWidget(1, button);
        QObject::connect(button, &QPushButton::clicked, &box,
                         title == alert.buttons.first() ? &QDialog::accept : &QDialog::reject);
        if (title == preferred) {
            button->setDefault(true);
            button->setFocus();
        }
    }
    box.setFixedSize(alertWidth, column->totalHeightForWidth(alertWidth));
    return box.exec() == QDialog::Accepted;
}

} // namespace velisto

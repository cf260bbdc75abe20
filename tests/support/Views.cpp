/*
 * Shows widgets and works them for tests, finding them by accessible name. Lookups and readings
 * settle before they look, and actions settle afterwards as well, so the next check sees what the
 * action led to.
 */
#include "support/Views.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace velisto {

void showView(QWidget& view, QSize size)
{
    view.resize(size);
    view.show();
    view.activateWindow();
    if (!QTest::qWaitForWindowActive(&view))
        throw std::runtime_error("The window did not become active");
    settle();
}

QWidget* findNamed(const QWidget& root, const QString& name, const QMetaObject& type)
{
    settle();
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // The type check also tells apart widgets of the same name, such as a control and its
        // label.
        if (widget->accessibleName() == name && widget->isVisibleTo(&root) && widget->metaObject()->inherits(&type))
            return widget;
    }
    return nullptr;
}

void click(QWidget& widget)
{
    settle();
    QTest::mouseClick(&widget, Qt::LeftButton);
    settle();
}

void click(const QWidget& root, const QString& name)
{
    click(named(root, name));
}

void choose(const QWidget& root, const QString& name, const QString& entry)
{
    auto& box = named<QComboBox>(root, name);
    const int index = box.findText(entry);
    // Checked here because setCurrentIndex would change a disabled box too.
    if (index < 0 || !box.isEnabled())
        throw std::runtime_error("Cannot choose " + entry.toStdString());
    box.setCurrentIndex(index);
    // Qt emits this signal only for a choice by the user, not for setCurrentIndex.
    emit box.activated(index);
    settle();
}

QStringList shownTexts(const QWidget& root)
{
    settle();
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&root) && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

QImage pictureOf(QWidget& view)
{
    settle();
    return view.grab().toImage();
}

} // namespace velisto

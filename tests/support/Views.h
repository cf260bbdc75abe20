#pragma once

#include "support/Support.h"

#include <QWidget>

#include <stdexcept>

// Tests use a view as its user does: by the names that a screen reader would say. Each function first lets the view
// catch up with the model.
namespace velisto {

/// Shows `view` off screen as the active window.
void showView(QWidget& view, QSize size = {900, 600});

/// The first visible widget in `root` with this accessible name, or null.
QWidget* findNamed(const QWidget& root, const QString& name, const QMetaObject& type = QWidget::staticMetaObject);

/// Throws when there is none.
template <typename Widget = QWidget>
Widget& named(const QWidget& root, const QString& name)
{
    if (QWidget* found = findNamed(root, name, Widget::staticMetaObject))
        return *static_cast<Widget*>(found);
    throw std::runtime_error("Nothing visible is named " + name.toStdString());
}

/// A real click, so a disabled control does not react.
void click(QWidget& widget);
void click(const QWidget& root, const QString& name);

/// Picks the entry of a combo box as the user would.
void choose(const QWidget& root, const QString& name, const QString& entry);

/// The texts of all visible labels.
QStringList shownTexts(const QWidget& root);

QImage pictureOf(QWidget& view);

} // namespace velisto

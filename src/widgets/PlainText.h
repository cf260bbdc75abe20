#pragma once

#include <QString>

class QWidget;

// Qt reads markup into tool tips and mnemonics into titles. Texts pass through here so that they show as they are.
namespace velisto {

/// The tool tip, which is also the accessible description.
void setHelp(QWidget* widget, const QString& text);

void setPlainWindowTitle(QWidget* window, QString title);

QString plainToolTip(const QString& text);

/// For the title of a menu item or one of Qt's buttons: "&" stays visible.
QString withoutMnemonics(QString title);

} // namespace velisto

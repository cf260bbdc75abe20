#pragma once

#include <QList>
#include <QString>

class QAction;
class QWidget;

// Qt reads markup into tool tips and mnemonics into titles. Texts pass through here so that they show as they are.
namespace velisto {

/// The tool tip, which is also the accessible description.
void setHelp(QWidget* widget, const QString& text);

void setPlainWindowTitle(QWidget* window, QString title);

QString plainToolTip(const QString& text);

/// For the title of a menu item or one of Qt's buttons: "&" stays visible.
QString withoutMnemonics(QString title);

/// Gives each item of one menu, or each title of a menu bar, a mnemonic of its own where it has none: the first
/// letter of a word that no other item uses, else any such letter. What the items read stays as it is.
void giveMnemonics(const QList<QAction*>& items);

} // namespace velisto

#pragma once

#include <QStringList>

/// What the program understands on its command line, beside the options of Qt, which Qt takes out itself.
namespace velisto::CommandLine {

/// "--help" or "-h" stands among `arguments`, other than as the value of an option. It needs no Qt, which would
/// want a display.
bool asksForHelp(const QStringList& arguments);

/// The first of Velisto's options that stands without its value, at the end or before another option of Velisto's;
/// empty when each has one. Like `asksForHelp`, it needs no Qt.
QString optionWithoutValue(const QStringList& arguments);

/// What that option's value is called in "--help", such as "ORDNER".
QString valueName(const QString& option);

/// The first argument that is not Velisto's, in what Qt has left of the command line; empty when all are.
QString unknownArgument(const QStringList& arguments);

/// The text of "--help".
QString help();

} // namespace velisto::CommandLine

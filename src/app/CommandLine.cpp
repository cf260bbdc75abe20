/*
 * Scans argument lists by hand, starting behind the program's name and stepping over the value of
 * an option that takes one. The scans for help and for missing values see the raw command line, so
 * they must know Qt's options too. The scan for unknown arguments expects a list from which Qt has
 * taken its own. The help text gets its page names from `rawValues`, so that the list follows the
 * pages.
 */
#include "app/CommandLine.h"

#include "snapshot/SnapshotSeed.h"

namespace velisto::CommandLine {

namespace {

const QStringList helpOptions{"--help", "-h"};
const QStringList optionsWithValue{"--snapshot", "--snapshot-seiten"};
// `valueName` pairs the two lists by position, so they must keep the same order and length.
const QStringList valueNames{"ORDNER", "LISTE"}; ///< Of `optionsWithValue`, as "--help" calls them.

/// Those of Qt's that take the next argument, so that a value of theirs is never taken for a request of help.
const QStringList qtOptionsWithValue{"platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                     "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
                                     "display",     "geometry",           "title",         "name",   "icon"};

constexpr qsizetype lineLength = 80;
// Must match the blanks set by hand in `help`, where descriptions begin after 28 characters.
constexpr qsizetype descriptionColumn = 28;

bool takesValue(const QString& argument)
{
    // Qt takes its options with one dash or two, so "-style" and "--style" both become "style". A
    // form such as "-style=Fusion" is in neither list, and the argument after it is not skipped.
    const QString bare = argument.startsWith("--") ? argument.mid(2) : argument.mid(1);
    return optionsWithValue.contains(argument) || (argument.startsWith('-') && qtOptionsWithValue.contains(bare));
}

/// The names of the pages, in lines under the descriptions.
QString pageList()
{
    QStringList names;
    for (const char* page : rawValues(Snapshot::Page{}))
        names.append(page);
    names.append("einstellungen");
    QStringList lines{QString(descriptionColumn, ' ')};
    for (const QString& name : std::as_const(names)) {
        // The last name is known by its address, which works only while the loop variable is a
        // reference into `names`.
        const QString entry = name + (&name == &names.last() ? "" : ",");
        // The 1 is the blank in front: after 70 characters an entry of 9 still fits, one of 10
        // starts a new line.
        if (lines.last().size() + entry.size() + 1 > lineLength)
            lines.append(QString(descriptionColumn, ' '));
        // A line that holds nothing but its indent gets no blank before its first entry.
        lines.last() += (lines.last().trimmed().isEmpty() ? "" : " ") + entry;
    }
    return lines.join('\n');
}

} // namespace

bool asksForHelp(const QStringList& arguments)
{
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (helpOptions.contains(arguments[index]))
            return true;
        // In "--snapshot --help" the second argument is skipped as a value, so this is no request
        // for help; `optionWithoutValue` then reports "--snapshot".
        if (takesValue(arguments[index]))
            ++index;
    }
    return false;
}

QString optionWithoutValue(const QStringList& arguments)
{
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (!takesValue(arguments[index]))
            continue;
        const bool ours = optionsWithValue.contains(arguments[index]);
        const QString value = arguments.value(index + 1);
        // Past the end `value` is empty, which counts as missing. A Qt option without its value is
        // not reported here, but its next argument is still skipped.
        if (ours && (value.isEmpty() || optionsWithValue.contains(value) || helpOptions.contains(value)))
            return arguments[index];
        ++index;
    }
    return {};
}

QString valueName(const QString& option)
{
    // An unknown option has index -1, for which `value` returns an empty string.
    return valueNames.value(optionsWithValue.indexOf(option));
}

QString unknownArgument(const QStringList& arguments)
{
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (!optionsWithValue.contains(arguments[index]))
            return arguments[index];
        // The value is skipped unseen, so a missing one has to be caught by `optionWithoutValue`
        // beforehand.
        ++index;
    }
    return {};
}

QString help()
{
    return "Aufruf: velisto [Option …]\n"
           "Velisto ist ein Teleprompter zum Besprechen eines fertigen Films.\n"
           "\n"
           "Optionen:\n"
           "  -h, --help                zeigt diese Hilfe und endet.\n"
           "  --snapshot ORDNER         Bildschirmfotos: stellt die Hauptansichten mit Beispieldaten\n"
           "                            nach, speichert sie hell und dunkel als PNG in ORDNER, dazu\n"
           "                            die Einstellungen und eine Liste der Menüs, und endet.\n"
           "                            Einstellungen und Schlüssel bleiben dabei unberührt.\n"
           "  --snapshot-seiten LISTE   nur diese Seiten der Bildschirmfotos, durch Kommas getrennt:\n"
           + pageList()
           + "\n\n"
             "Umgebung:\n"
             "  VL_SNAPSHOT_VIDEO=DATEI   ein Film für die Seite „lesen-video“ der Bildschirmfotos.\n"
             "\n"
             "Dazu versteht Velisto die Optionen von Qt, etwa -platform wayland oder -style Fusion.\n";
}

} // namespace velisto::CommandLine

/*
 * Parses the command line switches of the screenshot mode into two variables that the accessors
 * hand out by reference. configure() has to run before they are asked.
 */
#include "core/Snapshot.h"

namespace velisto::Snapshot {

namespace {

std::optional<QString> outputFolder;
std::optional<QSet<QString>> selectedPages;

std::optional<QString> valueAfter(const QStringList& arguments, const QString& option)
{
    // Takes the first occurrence; an option at the very end has no value and counts as not given.
    const qsizetype position = arguments.indexOf(option);
    if (position < 0 || position + 1 == arguments.size())
        return std::nullopt;
    return arguments[position + 1];
}

} // namespace

void configure(const QStringList& arguments)
{
    outputFolder = valueAfter(arguments, "--snapshot");
    selectedPages.reset();
    if (const auto list = valueAfter(arguments, "--snapshot-seiten")) {
        // Empty names are dropped, so "a,,b" selects two pages.
        const QStringList names = list->split(',', Qt::SkipEmptyParts);
        selectedPages.emplace(names.begin(), names.end());
    }
}

const std::optional<QString>& folder()
{
    return outputFolder;
}

const std::optional<QSet<QString>>& only()
{
    return selectedPages;
}

} // namespace velisto::Snapshot
